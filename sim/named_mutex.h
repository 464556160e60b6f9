// The device's named mutexes (CreateMutexW with a name): one per name for every thread of the
// device and, through the hooks a device folder sets, for every program on it.
#pragma once

#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>

#include "sim/fork_fresh.h"

namespace sim {

struct NamedMutex {
    std::u16string name;
    // Who holds it within this program. A forked child has it free: the parent's threads that
    // held it or waited for it are not there (the lock across programs, which the parent
    // still holds, is the hooks' to tell).
    struct Hold {
        std::mutex guard;                  // over the owner and the count
        std::condition_variable released;  // the count fell to 0
        std::thread::id owner;
        int count = 0;                     // the owner's waits not yet released
    };
    ForkFresh<Hold> hold;
};

class NamedMutexes {
public:
    // The same object for every open of one name (names compare with their letter case).
    NamedMutex* open(const std::u16string& name);

    // Set by a device folder, whose programs share the device's mutexes: taking waits for the
    // name's lock across programs, false when the folder's busy timeout ends the wait or the
    // lock cannot be had; tryTake does not wait. Unset: the device is one program's.
    struct AcrossPrograms {
        std::function<bool(const std::u16string& name)> take;
        std::function<bool(const std::u16string& name)> tryTake;
        std::function<void(const std::u16string& name)> release;
    };
    AcrossPrograms acrossPrograms;

    // Without waiting: the calling thread holds the mutex when it did already or when nobody
    // held it. False when a wait is needed.
    bool tryWait(NamedMutex& mutex);
    // Waits until the calling thread holds the mutex; false when the wait across programs
    // gave up. The caller runs this as a blocking call.
    bool wait(NamedMutex& mutex);
    // One wait released by the thread that holds the mutex; false when it does not hold it.
    bool release(NamedMutex& mutex);

private:
    ForkFreshMutex listGuard_;
    std::list<NamedMutex> mutexes_;  // a list: the objects stay where they are as it grows
};

}  // namespace sim
