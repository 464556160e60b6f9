#include "sim/named_mutex.h"

#include <new>

namespace sim {

NamedMutex* NamedMutexes::open(const std::u16string& name) {
    std::lock_guard<std::mutex> lock(listGuard_);
    for (NamedMutex& mutex : mutexes_)
        if (mutex.name == name) return &mutex;
    mutexes_.emplace_back();
    mutexes_.back().name = name;
    return &mutexes_.back();
}

bool NamedMutexes::tryWait(NamedMutex& mutex) {
    std::lock_guard<std::mutex> lock(mutex.guard);
    const std::thread::id me = std::this_thread::get_id();
    if (mutex.count > 0 && mutex.owner == me) {
        ++mutex.count;
        return true;
    }
    if (mutex.count > 0 || (acrossPrograms.tryTake && !acrossPrograms.tryTake(mutex.name))) return false;
    mutex.owner = me;
    mutex.count = 1;
    return true;
}

// The thread is the owner within its program before it waits for the other programs: the
// other threads of this program queue behind it, and no two of them wait across programs.
bool NamedMutexes::wait(NamedMutex& mutex) {
    const std::thread::id me = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(mutex.guard);
    if (mutex.count > 0 && mutex.owner == me) {
        ++mutex.count;
        return true;
    }
    mutex.released.wait(lock, [&] { return mutex.count == 0; });
    mutex.owner = me;
    mutex.count = 1;
    if (!acrossPrograms.take) return true;
    lock.unlock();
    const bool taken = acrossPrograms.take(mutex.name);
    lock.lock();
    if (taken) return true;
    mutex.count = 0;
    mutex.owner = std::thread::id();
    mutex.released.notify_all();
    return false;
}

bool NamedMutexes::release(NamedMutex& mutex) {
    std::lock_guard<std::mutex> lock(mutex.guard);
    if (mutex.count == 0 || mutex.owner != std::this_thread::get_id()) return false;
    if (--mutex.count > 0) return true;
    if (acrossPrograms.release) acrossPrograms.release(mutex.name);
    mutex.owner = std::thread::id();
    mutex.released.notify_all();
    return true;
}

void NamedMutexes::afterFork() {
    new (&listGuard_) std::mutex();
    for (NamedMutex& mutex : mutexes_) {
        new (&mutex.guard) std::mutex();
        new (&mutex.released) std::condition_variable();
        mutex.owner = std::thread::id();
        mutex.count = 0;
    }
}

}  // namespace sim
