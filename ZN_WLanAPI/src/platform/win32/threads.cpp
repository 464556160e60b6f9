// The interlocked operations and critical sections the core keeps its process-wide state
// with; Windows CE's coredll has the same calls as desktop Windows.
#include "platform/platform.h"
#include "platform/win32/windows_api.h"

namespace platform {

struct CriticalSectionObject {
    CRITICAL_SECTION section;
};

namespace {

// The core makes its few sections while the library's static objects are made, before any
// export can run, so they come from a fixed pool of plain storage that needs no constructor
// of its own. Should a later version of the core ask for more sections than the pool holds,
// the callers past its end share its last section: coarser, but still one holder at a time.
const long kPooledSections = 8;
CriticalSectionObject pool[kPooledSections];
volatile LONG sectionsTaken = 0;

// Windows CE declares the Interlocked functions over LPLONG, the desktop over volatile LONG*;
// a plain LONG* is what both take. The value is still read and changed through them alone.
LONG* Addend(volatile LONG* value) { return const_cast<LONG*>(value); }

}  // namespace

SharedLong AtomicIncrement(volatile SharedLong* value) { return ::InterlockedIncrement(Addend(value)); }

SharedLong AtomicExchange(volatile SharedLong* value, SharedLong newValue) {
    return ::InterlockedExchange(Addend(value), newValue);
}

SharedLong AtomicCompareExchange(volatile SharedLong* value, SharedLong newValue, SharedLong expected) {
    return ::InterlockedCompareExchange(Addend(value), newValue, expected);
}

CriticalSection NewCriticalSection() {
    const LONG index = ::InterlockedIncrement(Addend(&sectionsTaken)) - 1;
    if (index >= kPooledSections) return &pool[kPooledSections - 1];
    ::InitializeCriticalSection(&pool[index].section);
    return &pool[index];
}

void EnterSection(CriticalSection section) { ::EnterCriticalSection(&section->section); }

void LeaveSection(CriticalSection section) { ::LeaveCriticalSection(&section->section); }

}  // namespace platform
