// Each thread's message queue, and the window classes the library registers.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "sim/fork_fresh.h"
#include "sim/recent_log.h"

namespace sim {

struct Message {
    void* window = nullptr;  // null: a thread message, recorded when dispatched
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

class MessageQueues {
public:
    using Procedure = std::function<intptr_t(const Message&)>;

    void post(std::thread::id thread, const Message& message);
    void postToCurrentThread(const Message& message) { post(std::this_thread::get_id(), message); }
    // A window of a test's own: messages to it go to the procedure when dispatched.
    void setWindowProcedure(void* window, Procedure procedure);

    // PeekMessageW(PM_REMOVE) + TranslateMessage + DispatchMessageW for the calling thread.
    bool dispatchOne();

    std::size_t pending(std::thread::id thread) const;
    RecentLog<Message> dispatched;  // messages with no window procedure, in dispatch order
    uint64_t peeks = 0;

private:
    mutable ForkFreshMutex mutex_{ForkFreshMutex::OneStep};
    std::map<std::thread::id, std::deque<Message>> queues_;
    std::map<void*, Procedure> procedures_;
};

struct RegisteredClass {
    std::u16string name;
    uint32_t style;
    platform::WindowProcedure procedure;
    int classExtraBytes;
    int windowExtraBytes;
    void* instance;
};

class WindowClasses {
public:
    bool add(const platform::WindowClass& windowClass);  // false when the name is taken
    const RegisteredClass* find(std::u16string_view name) const;

    bool refuse = false;  // every registration fails
    std::vector<RegisteredClass> classes;
    std::size_t windows = 0;  // windows in existence: the library creates none

    // DefWindowProcW: every call it took, in order, and what it answers.
    RecentLog<Message> defaultProcedureCalls;
    intptr_t defaultProcedureResult = 0;
};

}  // namespace sim
