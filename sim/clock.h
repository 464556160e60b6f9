// The simulated handheld's clock. Virtual by default: a sleep advances it at once and
// runs what falls due on the way, so a test of a seconds-long sequence takes no time and
// can assert the exact duration. A device folder may ask for real time instead.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

namespace sim {

class Clock {
public:
    using Action = std::function<void()>;

    uint64_t now() const;                   // milliseconds since the device started
    void sleep(uint32_t milliseconds);      // the platform's Sleep
    // Runs action once the clock reaches at (at once, from the next sleep, if it is past).
    void schedule(uint64_t at, Action action);
    void scheduleAfter(uint64_t delay, Action action) { schedule(now() + delay, std::move(action)); }

    bool realTime = false;
    uint64_t sleepCalls = 0;

private:
    void runDue();

    mutable std::recursive_mutex mutex_;
    uint64_t now_ = 0;
    uint64_t sequence_ = 0;
    std::multimap<std::pair<uint64_t, uint64_t>, Action> events_;  // (time, order) -> action
};

}  // namespace sim
