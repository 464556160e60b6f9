// The simulated handheld's clock. Virtual by default: a sleep advances it at once and
// runs what falls due on the way, so a test of a seconds-long sequence takes no time and
// can assert the exact duration. A device folder may ask for real time instead.
//
// Several threads may use one device. The clock is then a discrete-event clock: the
// participating threads are those a Participant started, and the thread that started
// them while they run. Time moves only while every participant is asleep, straight to the
// earliest wake-up or scheduled action, so a thread sleeping 100 ms and one sleeping
// 250 ms wake at 100 and at 250, in that order. Participants run one at a time, as on the
// handheld's single processor: a new one starts, and a woken one goes on, once the one
// running sleeps or ends; those woken at the same time go on in the order they fell
// asleep. So the parts of the device need no locks of their own. A thread that is no
// participant takes part only while it sleeps; alone, it never waits for anybody.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "sim/fork_fresh.h"

namespace sim {

class Clock {
public:
    using Action = std::function<void()>;

    // A fork waits for the clock's lock, held only for a step, so that the child has the
    // clock's time and schedule whole.
    Clock();
    ~Clock();
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    uint64_t now() const;                   // milliseconds since the device started
    // Where a device brought back from a folder left its clock; only while nobody sleeps.
    void resumeAt(uint64_t milliseconds);
    void sleep(uint32_t milliseconds);      // the platform's Sleep
    // Runs action once the clock reaches at (at once, from the next sleep, if it is past).
    // It runs on the thread whose sleep reached that time, while every participant is
    // asleep; it may schedule more but must not sleep.
    void schedule(uint64_t at, Action action);
    void scheduleAfter(uint64_t delay, Action action) { schedule(now() + delay, std::move(action)); }

    // A thread of a test's own that takes part in the clock. It is registered before it
    // runs, so that no sleep of the starting thread can pass it by, and its body starts
    // once the starting thread sleeps. The starting thread takes part until the destructor
    // has waited for the thread; that wait counts as asleep.
    class Participant {
    public:
        Participant(Clock& clock, std::function<void()> body);
        ~Participant();
        Participant(const Participant&) = delete;
        Participant& operator=(const Participant&) = delete;

    private:
        Clock& clock_;
        std::thread thread_;
    };

    // Scheduled actions change the device as an interrupt would: under this lock, the one
    // that every platform call of the device holds.
    void runActionsUnder(ForkFreshMutex* lock) { actionLock_ = lock; }

    bool realTime = false;
    uint64_t sleepCalls = 0;

    // From a signal handler (it only sets a flag): every real-time sleep of the process, the
    // one under way included, ends within a few milliseconds from now on. Device time passes
    // as before, so what the device does is the same; only the wait for it is cut short, so
    // that a program that is told to end finishes its step and gets on with ending.
    static void CutRealTimeShort();

private:
    static constexpr uint64_t kIndefinitely = UINT64_MAX;

    struct Sleeper {
        std::thread::id thread;
        uint64_t wake;
        bool woken = false;
    };
    // Who sleeps, who takes part and whose turn it is, and the lock over the whole clock. A
    // forked child has them afresh: its only thread is the one that forked, and it keeps the
    // time and what is scheduled.
    struct Threads {
        std::mutex mutex;
        std::condition_variable changed;
        bool advancing = false;  // one thread at a time moves the clock and runs actions
        std::multiset<std::thread::id> participants;
        std::vector<Sleeper*> sleepers;  // in the order they fell asleep
        std::thread::id running;         // the participant whose turn it is; none: nobody's
        std::deque<std::thread::id> ready;  // participants waiting for their turn, in order
    };

    // All under threads_->mutex.
    bool participating(std::thread::id thread) const { return threads_->participants.count(thread) != 0; }
    bool everyParticipantAsleep() const;
    void advance(std::unique_lock<std::mutex>& lock);
    void handOff();                        // the turn, when nobody has it, to the next ready participant
    void release(std::thread::id thread);  // ends thread's turn, if it has it
    void takeTurn(std::unique_lock<std::mutex>& lock, std::thread::id thread);
    void leave(std::thread::id thread);

    ForkFresh<Threads> threads_;
    ForkFreshMutex* actionLock_ = nullptr;
    uint64_t now_ = 0;
    uint64_t sequence_ = 0;
    std::multimap<std::pair<uint64_t, uint64_t>, Action> events_;  // (time, order) -> action
};

}  // namespace sim
