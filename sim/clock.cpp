#include "sim/clock.h"

#include <chrono>
#include <thread>

namespace sim {

uint64_t Clock::now() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return now_;
}

void Clock::schedule(uint64_t at, Action action) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    events_.emplace(std::make_pair(at, sequence_++), std::move(action));
}

void Clock::runDue() {
    for (;;) {
        Action action;
        {
            std::lock_guard<std::recursive_mutex> lock(mutex_);
            auto first = events_.begin();
            if (first == events_.end() || first->first.first > now_) return;
            action = std::move(first->second);
            events_.erase(first);
        }
        action();
    }
}

void Clock::sleep(uint32_t milliseconds) {
    uint64_t target;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        ++sleepCalls;
        target = now_ + milliseconds;
    }
    if (realTime) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    // Step through the events that fall due on the way, each at its own time.
    for (;;) {
        {
            std::lock_guard<std::recursive_mutex> lock(mutex_);
            auto first = events_.begin();
            if (first == events_.end() || first->first.first > target) {
                if (now_ < target) now_ = target;  // an action that slept may have gone further
                break;
            }
            if (first->first.first > now_) now_ = first->first.first;
        }
        runDue();
    }
    runDue();
}

}  // namespace sim
