// The seam's interlocked calls and critical sections as the core relies on them, with the
// results of the Win32 calls they stand for.
#include <atomic>
#include <thread>

#include "portable/platform_test.h"

namespace {

class SharedValues : public portable::PlatformTest {};

TEST_F(SharedValues, InterlockedCallsReturnWhatWin32Returns) {
    volatile platform::SharedLong value = 41;
    EXPECT_EQ(platform::AtomicIncrement(&value), 42);  // the sum
    EXPECT_EQ(value, 42);
    EXPECT_EQ(platform::AtomicExchange(&value, -7), 42);  // the value replaced
    EXPECT_EQ(value, -7);
    // The value found is returned either way; the new one is stored only over the one expected.
    struct Case {
        platform::SharedLong before, expected, newValue, returned, after;
    };
    for (const Case& c : {Case{-7, -7, 5, -7, 5}, Case{5, 3, 9, 5, 5}, Case{5, 5, 5, 5, 5}}) {
        value = c.before;
        EXPECT_EQ(platform::AtomicCompareExchange(&value, c.newValue, c.expected), c.returned) << c.expected;
        EXPECT_EQ(value, c.after) << c.expected;
    }
    value = 0x7FFFFFFF;
    EXPECT_EQ(platform::AtomicIncrement(&value), platform::SharedLong(-0x7FFFFFFF - 1));  // wraps as a 32-bit LONG
}

TEST_F(SharedValues, TheThreadHoldingASectionMayEnterItAgain) {
    // Sections live as long as the process, as the core's does: kept where they stay reachable.
    static const platform::CriticalSection section = platform::NewCriticalSection();
    static const platform::CriticalSection other = platform::NewCriticalSection();
    ASSERT_NE(section, nullptr);
    EXPECT_NE(other, section);
    platform::EnterSection(section);
    platform::EnterSection(section);
    platform::LeaveSection(section);
    platform::LeaveSection(section);
    platform::EnterSection(section);  // free again after as many leaves as entries
    platform::LeaveSection(section);
}

// A named mutex as the profile lock relies on it: one lock for every open of its name, which
// the holding thread may take again, and which keeps another thread out until it has been
// released as often as it was taken.
TEST_F(SharedValues, ANamedMutexIsOneRecursiveLockForEveryOpenOfItsName) {
    platform::MutexHandle first = 0, second = 0;
    ASSERT_TRUE(platform::MutexOpen(portable::Seam(u"ZNWlanTest mutex"), &first));
    ASSERT_TRUE(platform::MutexOpen(portable::Seam(u"ZNWlanTest mutex"), &second));
    ASSERT_TRUE(platform::MutexWait(first));
    ASSERT_TRUE(platform::MutexWait(second));  // the same lock, held by this thread already
    std::atomic<int> stage{0};
    std::thread other([&] {
        platform::MutexHandle own = 0;
        ASSERT_TRUE(platform::MutexOpen(portable::Seam(u"ZNWlanTest mutex"), &own));
        ASSERT_TRUE(platform::MutexWait(own));
        stage = stage == 2 ? 3 : -1;  // only after both releases
        platform::MutexRelease(own);
    });
    stage = 1;
    platform::MutexRelease(first);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    stage = stage == 1 ? 2 : -1;  // the other thread is still kept out
    platform::MutexRelease(second);
    other.join();
    EXPECT_EQ(stage, 3);
}

}  // namespace
