#include "sim/clock.h"

#include <algorithm>
#include <chrono>

namespace sim {

uint64_t Clock::now() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return now_;
}

void Clock::schedule(uint64_t at, Action action) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.emplace(std::make_pair(at, sequence_++), std::move(action));
}

void Clock::sleep(uint32_t milliseconds) {
    if (realTime) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    std::unique_lock<std::mutex> lock(mutex_);
    ++sleepCalls;
    Sleeper self{std::this_thread::get_id(), now_ + milliseconds};
    waitAsSleeper(lock, self);
}

void Clock::waitAsSleeper(std::unique_lock<std::mutex>& lock, Sleeper& self) {
    sleepers_.push_back(&self);
    changed_.notify_all();  // this may have been the last participant still awake
    while (!self.woken) {
        if (!advancing_ && everyParticipantAsleep()) advance(lock);
        else changed_.wait(lock);
    }
    sleepers_.erase(std::find(sleepers_.begin(), sleepers_.end(), &self));
}

bool Clock::everyParticipantAsleep() const {
    for (const auto& thread : participants_) {
        const bool asleep = std::any_of(sleepers_.begin(), sleepers_.end(), [&](const Sleeper* s) {
            return s->thread == thread && !s->woken;
        });
        if (!asleep) return false;
    }
    return true;
}

// One step: the earliest scheduled action, or else the earliest wake-up. An action due at
// the same time as a wake-up runs first, so a sleep to a time sees what happened at it.
void Clock::advance(std::unique_lock<std::mutex>& lock) {
    advancing_ = true;
    uint64_t wake = kIndefinitely;
    for (const Sleeper* s : sleepers_)
        if (!s->woken) wake = std::min(wake, s->wake);
    auto first = events_.begin();
    if (first != events_.end() && first->first.first <= wake) {
        now_ = std::max(now_, first->first.first);
        Action action = std::move(first->second);
        events_.erase(first);
        // Outside the lock: the action may read the clock or schedule more.
        lock.unlock();
        action();
        lock.lock();
    } else {
        now_ = std::max(now_, wake);
        for (Sleeper* s : sleepers_)
            if (s->wake <= now_) s->woken = true;
    }
    advancing_ = false;
    changed_.notify_all();
}

void Clock::leave(std::thread::id thread) {
    std::lock_guard<std::mutex> lock(mutex_);
    participants_.erase(participants_.find(thread));
    changed_.notify_all();
}

Clock::Participant::Participant(Clock& clock, std::function<void()> body) : clock_(clock) {
    std::lock_guard<std::mutex> lock(clock.mutex_);
    clock.participants_.insert(std::this_thread::get_id());
    // The new thread cannot sleep or leave before it is registered: both need the lock.
    thread_ = std::thread([&clock, body = std::move(body)] {
        body();
        clock.leave(std::this_thread::get_id());
    });
    clock.participants_.insert(thread_.get_id());
}

Clock::Participant::~Participant() {
    Sleeper waiting{std::this_thread::get_id(), kIndefinitely};
    {
        std::lock_guard<std::mutex> lock(clock_.mutex_);
        clock_.sleepers_.push_back(&waiting);
        clock_.changed_.notify_all();
    }
    thread_.join();
    std::lock_guard<std::mutex> lock(clock_.mutex_);
    clock_.sleepers_.erase(std::find(clock_.sleepers_.begin(), clock_.sleepers_.end(), &waiting));
    clock_.participants_.erase(clock_.participants_.find(std::this_thread::get_id()));
    clock_.changed_.notify_all();
}

}  // namespace sim
