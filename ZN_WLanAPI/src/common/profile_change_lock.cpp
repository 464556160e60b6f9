#include "common/profile_change_lock.h"

#include "common/shared_state.h"
#include "common/wide_name.h"
#include "platform/platform.h"

namespace znwlan {
namespace {

// Every program of the device that loads the library opens this name, and so shares the lock.
const char kMutexName[] = "ZN_WLanAPI profile changes";

// The mutex is opened by the first export that needs it; the section keeps two threads from
// opening it twice.
const platform::CriticalSection openSection = platform::NewCriticalSection();
bool opened = false;
platform::MutexHandle mutex = 0;

bool OpenedMutex(platform::MutexHandle* handle) {
    SectionLock lock(openSection);
    if (!opened) opened = platform::MutexOpen(WideName(kMutexName), &mutex);
    *handle = mutex;
    return opened;
}

}  // namespace

ProfileChangeLock::ProfileChangeLock() : mutex_(0), held_(false) {}

bool ProfileChangeLock::take() {
    if (!held_) held_ = OpenedMutex(&mutex_) && platform::MutexWait(mutex_);
    return held_;
}

ProfileChangeLock::~ProfileChangeLock() {
    if (held_) platform::MutexRelease(mutex_);
}

}  // namespace znwlan
