/*
 * A name leads to one object, whose hold records the owning thread and its depth; count 0 means
 * free. The hooks across programs are called only for the outermost hold: taken as the count
 * leaves 0, given back as it returns there.
 */
#include "sim/named_mutex.h"

namespace sim {

NamedMutex* NamedMutexes::open(const std::u16string& name) {
    std::lock_guard<ForkFreshMutex> lock(listGuard_);
    for (NamedMutex& mutex : mutexes_)
        if (mutex.name == name) return &mutex;
    mutexes_.emplace_back();
    mutexes_.back().name = name;
    return &mutexes_.back();
}

bool NamedMutexes::tryWait(NamedMutex& mutex) {
    NamedMutex::Hold& hold = *mutex.hold;
    std::lock_guard<std::mutex> lock(hold.guard);
    const std::thread::id me = std::this_thread::get_id();
    if (hold.count > 0 && hold.owner == me) {
        ++hold.count;
        return true;
    }
    // The other programs are asked only once the mutex is free in this one.
    if (hold.count > 0 || (acrossPrograms.tryTake && !acrossPrograms.tryTake(mutex.name))) return false;
    hold.owner = me;
    hold.count = 1;
    return true;
}

// The thread is the owner within its program before it waits for the other programs: the
// other threads of this program queue behind it, and no two of them wait across programs.
bool NamedMutexes::wait(NamedMutex& mutex) {
    NamedMutex::Hold& hold = *mutex.hold;
    const std::thread::id me = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(hold.guard);
    if (hold.count > 0 && hold.owner == me) {
        ++hold.count;
        return true;
    }
    // A release wakes every waiter; the first to get the guard takes the mutex, and the rest find
    // count 1 and sleep again.
    hold.released.wait(lock, [&] { return hold.count == 0; });
    hold.owner = me;
    hold.count = 1;
    if (!acrossPrograms.take) return true;
    // With the guard free, another thread's tryWait can answer false at once instead of blocking.
    lock.unlock();
    const bool taken = acrossPrograms.take(mutex.name);
    lock.lock();
    if (taken) return true;
    hold.count = 0;
    hold.owner = std::thread::id();
    hold.released.notify_all();
    return false;
}

bool NamedMutexes::release(NamedMutex& mutex) {
    NamedMutex::Hold& hold = *mutex.hold;
    std::lock_guard<std::mutex> lock(hold.guard);
    if (hold.count == 0 || hold.owner != std::this_thread::get_id()) return false;
    // Two waits need two releases: 2 to 1 keeps the mutex.
    if (--hold.count > 0) return true;
    // Given back under the guard, before a thread here can take it anew.
    if (acrossPrograms.release) acrossPrograms.release(mutex.name);
    hold.owner = std::thread::id();
    hold.released.notify_all();
    return true;
}

}  // namespace sim
