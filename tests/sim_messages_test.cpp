// The simulated handheld's per-thread message queues, through the platform's dispatch call.
#include <future>
#include <thread>

#include "platform/platform.h"
#include "support/handheld.h"

namespace {

using SimMessages = testsupport::HandheldTest;

// Only its address is used, as a window handle that no other object shares.
int windowOfTheTest;

TEST_F(SimMessages, EachDispatchTakesOneMessageToItsProcedureOrIntoTheRecord) {
    std::vector<uintptr_t> seen;
    device.messages.setWindowProcedure(&windowOfTheTest, [&](const sim::Message& m) {
        seen.push_back(m.wParam);
        return intptr_t(0);
    });
    // Without a window there is no procedure to call, so this message ends up in the dispatched
    // record. The next one has a window and goes to its procedure instead, which leaves the record
    // at one entry.
    device.messages.postToCurrentThread({nullptr, 0x8001, 7, -1});
    device.messages.postToCurrentThread({&windowOfTheTest, 0x8002, 9, 0});
    EXPECT_EQ(device.messages.pending(std::this_thread::get_id()), 2u);

    ASSERT_TRUE(platform::DispatchOnePendingMessage());
    ASSERT_EQ(device.messages.dispatched.size(), 1u);
    EXPECT_EQ(device.messages.dispatched[0].message, 0x8001u);
    EXPECT_EQ(device.messages.dispatched[0].lParam, -1);
    EXPECT_TRUE(seen.empty());

    ASSERT_TRUE(platform::DispatchOnePendingMessage());
    EXPECT_EQ(seen, std::vector<uintptr_t>{9});
    EXPECT_EQ(device.messages.dispatched.size(), 1u);

    EXPECT_FALSE(platform::DispatchOnePendingMessage());
    // The call that found the queue empty counts as a peek too.
    EXPECT_EQ(device.messages.peeks, 3u);
}

TEST_F(SimMessages, AMessageWaitsInTheQueueOfTheThreadItWasPostedTo) {
    std::promise<void> posted;
    bool dispatchedThere = false;
    std::thread other([&] {
        // Holds the thread until the main thread has posted to it and found its own queue empty.
        // The thread must not dispatch earlier, or it could find nothing yet.
        posted.get_future().wait();
        dispatchedThere = platform::DispatchOnePendingMessage();
    });
    device.messages.post(other.get_id(), {nullptr, 0x8003, 0, 0});
    EXPECT_FALSE(platform::DispatchOnePendingMessage());
    posted.set_value();
    other.join();
    EXPECT_TRUE(dispatchedThere);
    // The record is shared by all threads, though the queues are not.
    ASSERT_EQ(device.messages.dispatched.size(), 1u);
    EXPECT_EQ(device.messages.dispatched[0].message, 0x8003u);
}

TEST_F(SimMessages, AWindowProcedureMayPostAndDispatchAgain) {
    // The procedure runs inside the outer dispatch, so the queue has to accept a post and a second
    // dispatch at that moment. The inner call takes 0x8005, which has no window and is the only
    // one recorded.
    device.messages.setWindowProcedure(&windowOfTheTest, [&](const sim::Message&) {
        device.messages.postToCurrentThread({nullptr, 0x8005, 0, 0});
        return intptr_t(platform::DispatchOnePendingMessage());
    });
    device.messages.postToCurrentThread({&windowOfTheTest, 0x8004, 0, 0});
    ASSERT_TRUE(platform::DispatchOnePendingMessage());
    ASSERT_EQ(device.messages.dispatched.size(), 1u);
    EXPECT_EQ(device.messages.dispatched[0].message, 0x8005u);
}

}  // namespace
