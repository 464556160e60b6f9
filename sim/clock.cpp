#include "sim/clock.h"

#include <algorithm>
#include <chrono>

namespace sim {
namespace {

template <class T>
void EraseOne(std::vector<T*>& list, T* item) {
    list.erase(std::find(list.begin(), list.end(), item));
}

}  // namespace

uint64_t Clock::now() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return now_;
}

void Clock::resumeAt(uint64_t milliseconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    now_ = milliseconds;
}

void Clock::schedule(uint64_t at, Action action) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.emplace(std::make_pair(at, sequence_++), std::move(action));
}

void Clock::sleep(uint32_t milliseconds) {
    if (realTime) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    std::unique_lock<std::mutex> lock(mutex_);
    ++sleepCalls;
    const std::thread::id self = std::this_thread::get_id();
    Sleeper sleeper{self, now_ + milliseconds};
    sleepers_.push_back(&sleeper);
    release(self);
    for (;;) {
        if (sleeper.woken && (!participating(self) || running_ == self)) break;
        if (running_ == std::thread::id() && ready_.empty() && !advancing_ && everyParticipantAsleep()) advance(lock);
        else changed_.wait(lock);
    }
    EraseOne(sleepers_, &sleeper);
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
        // Outside the clock's lock: the action may read the clock or schedule more.
        lock.unlock();
        if (actionLock_ != nullptr) {
            std::lock_guard<std::mutex> kernel(*actionLock_);
            action();
        } else {
            action();
        }
        lock.lock();
    } else {
        now_ = std::max(now_, wake);
        for (Sleeper* s : sleepers_) {
            if (s->woken || s->wake > now_) continue;
            s->woken = true;
            if (participating(s->thread)) ready_.push_back(s->thread);
        }
    }
    advancing_ = false;
    handOff();
}

void Clock::handOff() {
    if (running_ == std::thread::id() && !advancing_ && !ready_.empty()) {
        running_ = ready_.front();
        ready_.pop_front();
    }
    changed_.notify_all();
}

void Clock::release(std::thread::id thread) {
    if (running_ == thread) running_ = std::thread::id();
    handOff();
}

void Clock::takeTurn(std::unique_lock<std::mutex>& lock, std::thread::id thread) {
    if (running_ == thread) return;
    ready_.push_back(thread);
    handOff();
    changed_.wait(lock, [&] { return running_ == thread; });
}

void Clock::leave(std::thread::id thread) {
    std::lock_guard<std::mutex> lock(mutex_);
    participants_.erase(participants_.find(thread));
    release(thread);
}

Clock::Participant::Participant(Clock& clock, std::function<void()> body) : clock_(clock) {
    std::unique_lock<std::mutex> lock(clock.mutex_);
    const std::thread::id starter = std::this_thread::get_id();
    clock.participants_.insert(starter);
    clock.takeTurn(lock, starter);
    // The new thread cannot run, sleep or leave before it is registered: all need the lock.
    thread_ = std::thread([&clock, body = std::move(body)] {
        const std::thread::id self = std::this_thread::get_id();
        {
            std::unique_lock<std::mutex> turn(clock.mutex_);
            clock.changed_.wait(turn, [&] { return clock.running_ == self; });
        }
        body();
        clock.leave(self);
    });
    clock.participants_.insert(thread_.get_id());
    clock.ready_.push_back(thread_.get_id());
}

Clock::Participant::~Participant() {
    const std::thread::id self = std::this_thread::get_id();
    Sleeper waiting{self, kIndefinitely};
    {
        std::lock_guard<std::mutex> lock(clock_.mutex_);
        clock_.sleepers_.push_back(&waiting);
        clock_.release(self);
    }
    thread_.join();
    std::unique_lock<std::mutex> lock(clock_.mutex_);
    EraseOne(clock_.sleepers_, &waiting);
    clock_.participants_.erase(clock_.participants_.find(self));
    if (clock_.participating(self)) clock_.takeTurn(lock, self);
    else clock_.changed_.notify_all();
}

}  // namespace sim
