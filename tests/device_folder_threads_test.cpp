// Threads of one program on a device folder: what an export confirmed is in the folder before
// it returns, however many other threads are inside the library, whether the program is then
// killed or ends with them still inside; and a child forked while a thread held a lock of the
// library finds it free.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "devicefolder/device_folder.h"
#include "platform/platform.h"
#include "portable/profile_input.h"
#include "support/folder_contents.h"
#include "support/handheld.h"
#include "support/loaded_library.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::EndedWell;
using testsupport::LoadedLibrary;
using testsupport::StartProgram;
using testsupport::TempFolder;

std::set<std::string> SavedProfiles(const fs::path& dir) {
    const sim::Registry reg = testsupport::SavedRegistry(dir);
    std::set<std::string> names;
    const int count = int(reg.dword(testsupport::kConfigsKey, "NumConfigs").value_or(0));
    for (int n = 1; n <= count; ++n)
        names.insert(reg.string(sim::Utf16ToUtf8(portable::ProfileKey(n)), "ConfigName").value_or("?"));
    return names;
}

// Threads that call the library without pause, as an application's status display does,
// until the program ends.
void StartPollers(const LoadedLibrary& library, int count) {
    for (int i = 0; i < count; ++i)
        std::thread([&library, i] {
            for (;;) {
                uint32_t power = 0;
                CurrentApInfo ap{};
                if (i % 2 == 0) library.GetPower(&power);
                else library.GetCurrentAPInfo(&ap);
            }
        }).detach();
}

constexpr int kPollers = 4;

// A program of its own (tests/programs/threads_inside_at_the_end.c) adds ten profiles beside
// busy threads, then is killed or returns from main with them still inside the library.
TEST(FolderThreads, WhatAnExportConfirmedOutlastsTheProgramWhateverItsOtherThreadsDo) {
    const struct {
        const char* end;
        bool killed;
    } endings[] = {{"wait", true}, {"return", false}};
    for (const auto& ending : endings) {
        TempFolder temp;
        const fs::path dir = temp / "handheld";
        ASSERT_TRUE(devicefolder::DeviceFolder::Init(dir, nullptr));
        int output[2];
        ASSERT_EQ(::pipe(output), 0);
        const pid_t program = StartProgram([&] {
            ::setenv("ZN_WLAN_DEVICE", dir.c_str(), 1);
            ::dup2(output[1], 1);
            ::execl(ZNWLAN_THREADS_INSIDE_PROGRAM, ZNWLAN_THREADS_INSIDE_PROGRAM, std::to_string(kPollers).c_str(),
                    ending.end, static_cast<char*>(nullptr));
            std::abort();
        });
        ::close(output[1]);
        // A line "N RESULT" for each add, as its export returned.
        std::set<std::string> confirmed;
        std::string line;
        for (int lines = 0; lines < 10;) {
            char c = 0;
            if (::read(output[0], &c, 1) != 1) break;
            if (c != '\n') {
                line += c;
                continue;
            }
            if (line.size() == 3 && line.substr(1) == " 0") confirmed.insert("Confirmed" + line.substr(0, 1));
            line.clear();
            ++lines;
        }
        ::close(output[0]);
        if (ending.killed) ::kill(program, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(program, &status, 0), program);
        if (!ending.killed) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << ending.end << ": ended with " << (WIFSIGNALED(status) ? "signal " : "status ")
                << (WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
        }
        EXPECT_EQ(confirmed.size(), 10u) << ending.end;
        EXPECT_EQ(SavedProfiles(dir), confirmed) << ending.end;
    }
}

// What a save may add to registry.reg is counted from that save on: a program adding and
// deleting beside busy threads never runs out of room.
TEST(FolderThreads, AddsAndDeletesBesidePollersAllSucceed) {
    TempFolder temp;
    const fs::path dir = temp / "handheld";
    ASSERT_TRUE(devicefolder::DeviceFolder::Init(dir, nullptr));
    constexpr int kPairs = 300;  // the room ran out after about 80 with the pollers' hold
    testsupport::AsProgram([&] {
        ::setenv("ZN_WLAN_DEVICE", dir.c_str(), 1);
        const LoadedLibrary library = testsupport::LoadLibrary();
        ASSERT_EQ(library.Init(), 1);
        StartPollers(library, kPollers);
        const AddConfigInfo input = portable::DhcpInput(u"ZN-Office", ZNWLAN_SECURITY_OPEN, u"");
        int failed = 0;
        for (int pair = 0; pair < kPairs; ++pair) {
            failed += library.AddConfig(u"Pair", &input) != RADIO_SUCCESS;
            failed += library.DeleteConfig(u"Pair") != RADIO_SUCCESS;
        }
        EXPECT_EQ(failed, 0) << "of " << 2 * kPairs << " calls";
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);  // the pollers are still inside
    });
    EXPECT_EQ(SavedProfiles(dir), std::set<std::string>{});
}

// A thread of the parent holds something of the library's as the program forks. In the child
// that thread does not exist: what it held is free there (or, across programs, is waited for
// until the parent lets it go, as any program waits). What is held only for one step (a
// platform call in the device's kernel) the fork waits for, so that the child finds the
// device whole.
struct HeldAtFork {
    const char* what;
    std::function<void()> take, give;  // on the parent's holding thread
    std::function<bool()> inChild;     // must end, and say true
    bool oneStep = false;              // given back by the holder alone, soon
};

// Holds what a case takes on a thread of its own, from construction until let go.
class Holder {
public:
    explicit Holder(const HeldAtFork& held) : held_(held), thread_([this] { run(); }) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return taken_; });
    }
    void letGo() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            letGo_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

private:
    void run() {
        held_.take();
        std::unique_lock<std::mutex> lock(mutex_);
        taken_ = true;
        changed_.notify_all();
        if (held_.oneStep) {
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the step's length
            held_.give();
            lock.lock();
        }
        changed_.wait(lock, [&] { return letGo_; });
        lock.unlock();
        if (!held_.oneStep) held_.give();
    }
    const HeldAtFork& held_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool taken_ = false, letGo_ = false;
    std::thread thread_;
};

TEST(FolderThreads, AChildForkedWhileAThreadHoldsALockOfTheLibraryGoesOn) {
    TempFolder temp;
    std::string error;
    auto folder = devicefolder::DeviceFolder::Init(temp / "handheld", &error);
    ASSERT_TRUE(folder) << error;
    sim::UseDevice use(folder->device());
    testsupport::ResetLibraryForLoad();
    const platform::CriticalSection section = platform::NewCriticalSection();
    sim::Device inMemory;  // a program's own handheld
    const HeldAtFork cases[] = {
        {"a critical section", [&] { platform::EnterSection(section); }, [&] { platform::LeaveSection(section); },
         [&] {
             platform::EnterSection(section);
             platform::LeaveSection(section);
             return true;
         }},
        {"the kernel of a handheld in memory, in a platform call", [&] { inMemory.kernel.lock(); },
         [&] { inMemory.kernel.unlock(); },
         [&] {
             sim::SetCurrent(&inMemory);
             uint32_t power = 0;
             return ZNAPIWLAN_GetPower(&power) == 1;
         },
         true},
        {"the folder, in an export's span", [&] { ASSERT_TRUE(folder->enter(nullptr)); },
         [&] { ASSERT_TRUE(folder->leave(nullptr)); },
         [&] { return folder->enter(nullptr) && folder->leave(nullptr); }},
    };
    for (const HeldAtFork& held : cases) {
        Holder holder(held);
        const pid_t child = StartProgram([&] {
            ::alarm(20);  // a child that waits for a thread it does not have waits for ever
            EXPECT_TRUE(held.inChild()) << held.what;
        });
        holder.letGo();  // what spans programs, the child waits for until now
        EXPECT_TRUE(EndedWell(child)) << held.what;
    }
}

// The handheld a program has in memory is its own: a worker it forks that ends leaves it as
// it was.
TEST(FolderThreads, AForkedChildThatEndsLeavesItsParentsHandheldAlone) {
    testsupport::AsProgram([] {
        ::unsetenv("ZN_WLAN_DEVICE");
        const LoadedLibrary library = testsupport::LoadLibrary();
        ASSERT_EQ(library.Init(), 1);
        const AddConfigInfo input = portable::DhcpInput(u"ZN-Office", ZNWLAN_SECURITY_OPEN, u"");
        ASSERT_EQ(library.AddConfig(u"Desk", &input), RADIO_SUCCESS);
        ASSERT_EQ(library.ExportConfig(), RADIO_SUCCESS);
        const pid_t worker = StartProgram([] { std::exit(0); });
        EXPECT_TRUE(EndedWell(worker));
        EXPECT_EQ(library.ExportConfig(), RADIO_SUCCESS);
        const int32_t imported = library.ImportConfig();
        EXPECT_TRUE(imported == RADIO_SUCCESS || imported == RADIO_POWER_CYCLE_NEEDED) << imported;
    });
}

}  // namespace
