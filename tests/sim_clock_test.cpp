// The simulated handheld's virtual clock, alone and with several threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim/clock.h"

namespace {

// What happened, in order, from whichever thread.
class Log {
public:
    // Entries read as name@time, so a call with "a" and 50 adds "a@50". The lock lets several
    // threads add, and the order of entries is the order in which they got it.
    void add(const std::string& who, uint64_t at) {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.push_back(who + "@" + std::to_string(at));
    }
    // Returns a copy made under the lock, so the caller can compare it without holding anything.
    std::vector<std::string> entries() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return entries_;
    }

private:
    // Mutable because entries() is const and still has to lock.
    mutable std::mutex mutex_;
    std::vector<std::string> entries_;
};

// schedule() takes a point on the clock and scheduleAfter() a distance from now. The actions are
// registered out of order but run by due time, and each one sees its own time in now(), not the
// 1000 the sleep ends at.
TEST(SimClock, ASleepRunsWhatFallsDueEachAtItsOwnTime) {
    sim::Clock clock;
    Log log;
    clock.schedule(300, [&] { log.add("c", clock.now()); });
    clock.schedule(100, [&] { log.add("b", clock.now()); });
    clock.scheduleAfter(50, [&] { log.add("a", clock.now()); });
    clock.sleep(1000);
    EXPECT_EQ(log.entries(), (std::vector<std::string>{"a@50", "b@100", "c@300"}));
    EXPECT_EQ(clock.now(), 1000u);
    // Running three actions on the way doesn't split the sleep: it counts once.
    EXPECT_EQ(clock.sleepCalls, 1u);
}

TEST(SimClock, AnActionDueAtTheWakeUpRunsBeforeTheSleepReturnsAndLaterOnesWait) {
    sim::Clock clock;
    Log log;
    clock.schedule(200, [&] { log.add("due", clock.now()); });
    clock.schedule(500, [&] { log.add("later", clock.now()); });
    clock.sleep(200);
    EXPECT_EQ(log.entries(), std::vector<std::string>{"due@200"});
    // Stops at 499, one short of the second action, and the next sleep of 1 reaches it.
    clock.sleep(299);
    EXPECT_EQ(log.entries().size(), 1u);
    clock.sleep(1);
    EXPECT_EQ(log.entries(), (std::vector<std::string>{"due@200", "later@500"}));
}

// An action registered for 50 when the clock shows 100 runs at 100, as time doesn't go back. What
// it schedules is measured from there, so it falls due at 200, within the later sleep from 100 to
// 600.
TEST(SimClock, APastActionRunsAtTheNextSleepAndActionsMayScheduleMore) {
    sim::Clock clock;
    Log log;
    clock.sleep(100);
    clock.schedule(50, [&] {
        log.add("past", clock.now());
        clock.scheduleAfter(100, [&] { log.add("next", clock.now()); });
    });
    EXPECT_TRUE(log.entries().empty());
    // Scheduling alone doesn't run an overdue action, but even a sleep of zero does.
    clock.sleep(0);
    EXPECT_EQ(log.entries(), std::vector<std::string>{"past@100"});
    clock.sleep(500);
    EXPECT_EQ(log.entries(), (std::vector<std::string>{"past@100", "next@200"}));
    EXPECT_EQ(clock.now(), 600u);
}

TEST(SimClock, TwoThreadsWakeInTheOrderOfTheirWakeUps) {
    sim::Clock clock;
    Log log;
    {
        // The block's end waits for the participant, so the log is complete when it is checked.
        // That wait also lets the clock go on from 100 to 250.
        sim::Clock::Participant other(clock, [&] {
            clock.sleep(250);
            log.add("other", clock.now());
        });
        clock.sleep(100);
        log.add("main", clock.now());
    }
    EXPECT_EQ(log.entries(), (std::vector<std::string>{"main@100", "other@250"}));
    EXPECT_EQ(clock.now(), 250u);
}

TEST(SimClock, ThreadsAndScheduledActionsInterleaveOnOneTimeline) {
    sim::Clock clock;
    Log log;
    clock.schedule(150, [&] { log.add("action", clock.now()); });
    {
        sim::Clock::Participant other(clock, [&] {
            for (uint32_t step : {250u, 100u}) {
                clock.sleep(step);
                log.add("other", clock.now());
            }
        });
        // The main thread wakes at 100, 200 and 300, the other at 250 and 350, with the action
        // between them at 150. The last wake-up comes after this loop, during the wait at the
        // block's end.
        for (int i = 0; i < 3; ++i) {
            clock.sleep(100);
            log.add("main", clock.now());
        }
    }
    EXPECT_EQ(log.entries(), (std::vector<std::string>{"main@100", "action@150", "main@200", "other@250",
                                                       "main@300", "other@350"}));
}

TEST(SimClock, ParticipantsTakeTurnsAndThoseWokenTogetherGoOnInTheOrderTheyFellAsleep) {
    sim::Clock clock;
    Log log;
    // Counts the threads currently in work() and keeps the peak, which must stay at 1 if
    // participants really take turns.
    std::atomic<int> inside{0}, most{0};
    // A stretch of work long enough for another thread to barge in, were it let.
    auto work = [&](const char* who) {
        const int now = ++inside;
        most.store(std::max(most.load(), now));
        for (int i = 0; i < 2000; ++i) std::this_thread::yield();
        log.add(who, clock.now());
        --inside;
    };
    {
        // Creating the participant doesn't give up the turn: main works first at 0, and the other
        // starts once main sleeps. Main fell asleep first, so it also goes first at 100 and 200.
        sim::Clock::Participant other(clock, [&] {
            for (int i = 0; i < 3; ++i) {
                work("other");
                clock.sleep(100);
            }
        });
        for (int i = 0; i < 3; ++i) {
            work("main");
            clock.sleep(100);
        }
    }
    EXPECT_EQ(most.load(), 1);
    EXPECT_EQ(log.entries(), (std::vector<std::string>{"main@0", "other@0", "main@100", "other@100", "main@200",
                                                       "other@200"}));
    // The last entries are at 200, but each thread still sleeps once more after them.
    EXPECT_EQ(clock.now(), 300u);
}

TEST(SimClock, WaitingForAParticipantCountsAsAsleepAndTheSurvivorGoesOnAlone) {
    sim::Clock clock;
    {
        sim::Clock::Participant other(clock, [&] { clock.sleep(250); });
    }
    EXPECT_EQ(clock.now(), 250u);
    // The finished participant must no longer be waited for, or this sleep would never return.
    clock.sleep(10);
    EXPECT_EQ(clock.now(), 260u);
}

TEST(SimClock, AThreadThatIsNoParticipantNeverWaitsForAnybody) {
    sim::Clock clock;
    // The main thread is blocked in join() and never sleeps on the clock, yet the loner's sleep
    // has to move the time by itself.
    std::thread loner([&] { clock.sleep(70); });
    loner.join();
    EXPECT_EQ(clock.now(), 70u);
}

}  // namespace
