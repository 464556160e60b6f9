// The core's process-wide state under threads that call at once (ThreadSanitizer runs these
// too): every client number given once, and a critical section that lets one thread in.
#include <algorithm>
#include <thread>
#include <vector>

#include "api/module_gate.h"
#include "platform/platform.h"
#include "support/handheld.h"

namespace {

using testsupport::HandheldTest;

constexpr int kThreads = 8;
constexpr int kRounds = 500;

TEST_F(HandheldTest, ClientNumbersFromThreadsAtOnceAreEachGivenOnce) {
    std::vector<std::vector<int32_t>> taken(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&taken, t] {
            for (int i = 0; i < kRounds; ++i) taken[t].push_back(znwlan::AdvanceClientNameCounter());
        });
    for (std::thread& thread : threads) thread.join();
    std::vector<int32_t> all;
    for (const std::vector<int32_t>& numbers : taken) all.insert(all.end(), numbers.begin(), numbers.end());
    std::sort(all.begin(), all.end());
    std::vector<int32_t> expected(kThreads * kRounds);
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = int32_t(i + 1);
    EXPECT_EQ(all, expected);
}

TEST(CriticalSectionTest, OneThreadAtATimeHoldsASection) {
    static const platform::CriticalSection section = platform::NewCriticalSection();  // for the process's life
    long unguarded = 0;  // changed only while the section is held, by entries two deep
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                platform::EnterSection(section);
                platform::EnterSection(section);
                const long seen = unguarded;
                unguarded = seen + 1;
                platform::LeaveSection(section);
                platform::LeaveSection(section);
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(unguarded, long(kThreads) * kRounds);
}

}  // namespace
