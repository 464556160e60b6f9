// The library's process-wide state is shared by every thread that calls it. These wrap the
// seam's interlocked operations and critical sections for the core's few pieces of it.
#pragma once

#include "platform/platform.h"

namespace znwlan {

// A 32-bit value whose every read and write is one interlocked step. An aggregate, so that a
// namespace-scope SharedValue x = {initial} holds its value before any code of the program
// runs, whatever order the static objects are made in.
struct SharedValue {
    volatile platform::SharedLong value;

    platform::SharedLong load() { return platform::AtomicCompareExchange(&value, 0, 0); }
    void store(platform::SharedLong newValue) { platform::AtomicExchange(&value, newValue); }
    // Adds one and returns the new value.
    platform::SharedLong increment() { return platform::AtomicIncrement(&value); }
};

// Holds a critical section for the life of one scope.
class SectionLock {
public:
    explicit SectionLock(platform::CriticalSection section) : section_(section) { platform::EnterSection(section_); }
    ~SectionLock() { platform::LeaveSection(section_); }

private:
    SectionLock(const SectionLock&);
    SectionLock& operator=(const SectionLock&);

    platform::CriticalSection section_;
};

}  // namespace znwlan
