#include "sim/clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace sim {
namespace {

// How often a real-time sleep looks whether it has been cut short.
constexpr auto kRealTimeSlice = std::chrono::milliseconds(10);

// Set from a signal handler: its loads and stores take no lock on the processors the host
// builds run on (on ARMv5, where the compiler cannot promise that, they are plain byte
// accesses between the kernel's barriers).
std::atomic<bool> realTimeCutShort{false};

void SleepRealTime(uint32_t milliseconds) {
    using std::chrono::steady_clock;
    const steady_clock::time_point end = steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!realTimeCutShort.load()) {
        const steady_clock::time_point now = steady_clock::now();
        if (now >= end) return;
        std::this_thread::sleep_until(std::min(end, now + kRealTimeSlice));
    }
}

template <class T>
void EraseOne(std::vector<T*>& list, T* item) {
    list.erase(std::find(list.begin(), list.end(), item));
}

}  // namespace

Clock::Clock() {
    TakeAcrossFork(this, [this] { threads_->mutex.lock(); }, [this] { threads_->mutex.unlock(); });
}

Clock::~Clock() { StopTakingAcrossFork(this); }

void Clock::CutRealTimeShort() { realTimeCutShort.store(true); }

uint64_t Clock::now() const {
    std::lock_guard<std::mutex> lock(threads_->mutex);
    return now_;
}

void Clock::resumeAt(uint64_t milliseconds) {
    std::lock_guard<std::mutex> lock(threads_->mutex);
    now_ = milliseconds;
}

void Clock::schedule(uint64_t at, Action action) {
    std::lock_guard<std::mutex> lock(threads_->mutex);
    events_.emplace(std::make_pair(at, sequence_++), std::move(action));
}

void Clock::sleep(uint32_t milliseconds) {
    if (realTime) SleepRealTime(milliseconds);
    Threads& threads = *threads_;
    std::unique_lock<std::mutex> lock(threads.mutex);
    ++sleepCalls;
    const std::thread::id self = std::this_thread::get_id();
    Sleeper sleeper{self, now_ + milliseconds};
    threads.sleepers.push_back(&sleeper);
    release(self);
    for (;;) {
        if (sleeper.woken && (!participating(self) || threads.running == self)) break;
        if (threads.running == std::thread::id() && threads.ready.empty() && !threads.advancing && everyParticipantAsleep())
            advance(lock);
        else
            threads.changed.wait(lock);
    }
    EraseOne(threads.sleepers, &sleeper);
}

bool Clock::everyParticipantAsleep() const {
    const Threads& threads = *threads_;
    for (const auto& thread : threads.participants) {
        const bool asleep = std::any_of(threads.sleepers.begin(), threads.sleepers.end(), [&](const Sleeper* s) {
            return s->thread == thread && !s->woken;
        });
        if (!asleep) return false;
    }
    return true;
}

// One step: the earliest scheduled action, or else the earliest wake-up. An action due at
// the same time as a wake-up runs first, so a sleep to a time sees what happened at it.
void Clock::advance(std::unique_lock<std::mutex>& lock) {
    threads_->advancing = true;
    uint64_t wake = kIndefinitely;
    for (const Sleeper* s : threads_->sleepers)
        if (!s->woken) wake = std::min(wake, s->wake);
    auto first = events_.begin();
    if (first != events_.end() && first->first.first <= wake) {
        now_ = std::max(now_, first->first.first);
        Action action = std::move(first->second);
        events_.erase(first);
        // Outside the clock's lock: the action may read the clock or schedule more.
        lock.unlock();
        if (actionLock_ != nullptr) {
            std::lock_guard<ForkFreshMutex> kernel(*actionLock_);
            action();
        } else {
            action();
        }
        lock.lock();
    } else {
        now_ = std::max(now_, wake);
        for (Sleeper* s : threads_->sleepers) {
            if (s->woken || s->wake > now_) continue;
            s->woken = true;
            if (participating(s->thread)) threads_->ready.push_back(s->thread);
        }
    }
    threads_->advancing = false;
    handOff();
}

void Clock::handOff() {
    if (threads_->running == std::thread::id() && !threads_->advancing && !threads_->ready.empty()) {
        threads_->running = threads_->ready.front();
        threads_->ready.pop_front();
    }
    threads_->changed.notify_all();
}

void Clock::release(std::thread::id thread) {
    if (threads_->running == thread) threads_->running = std::thread::id();
    handOff();
}

void Clock::takeTurn(std::unique_lock<std::mutex>& lock, std::thread::id thread) {
    if (threads_->running == thread) return;
    threads_->ready.push_back(thread);
    handOff();
    threads_->changed.wait(lock, [&] { return threads_->running == thread; });
}

void Clock::leave(std::thread::id thread) {
    std::lock_guard<std::mutex> lock(threads_->mutex);
    threads_->participants.erase(threads_->participants.find(thread));
    release(thread);
}

Clock::Participant::Participant(Clock& clock, std::function<void()> body) : clock_(clock) {
    std::unique_lock<std::mutex> lock(clock.threads_->mutex);
    const std::thread::id starter = std::this_thread::get_id();
    clock.threads_->participants.insert(starter);
    clock.takeTurn(lock, starter);
    // The new thread cannot run, sleep or leave before it is registered: all need the lock.
    thread_ = std::thread([&clock, body = std::move(body)] {
        const std::thread::id self = std::this_thread::get_id();
        {
            std::unique_lock<std::mutex> turn(clock.threads_->mutex);
            clock.threads_->changed.wait(turn, [&] { return clock.threads_->running == self; });
        }
        body();
        clock.leave(self);
    });
    clock.threads_->participants.insert(thread_.get_id());
    clock.threads_->ready.push_back(thread_.get_id());
}

Clock::Participant::~Participant() {
    const std::thread::id self = std::this_thread::get_id();
    Sleeper waiting{self, kIndefinitely};
    {
        std::lock_guard<std::mutex> lock(clock_.threads_->mutex);
        clock_.threads_->sleepers.push_back(&waiting);
        clock_.release(self);
    }
    thread_.join();
    std::unique_lock<std::mutex> lock(clock_.threads_->mutex);
    EraseOne(clock_.threads_->sleepers, &waiting);
    clock_.threads_->participants.erase(clock_.threads_->participants.find(self));
    if (clock_.participating(self)) clock_.takeTurn(lock, self);
    else clock_.threads_->changed.notify_all();
}

}  // namespace sim
