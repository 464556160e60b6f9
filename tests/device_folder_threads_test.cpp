// Threads of one program on a device folder: a child forked while a thread held a lock of the
// library finds it free.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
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

// A thread of the parent holds something of the library's as the program forks. In the child
// that thread does not exist: what it held is free there (or, across programs, is waited for
// until the parent lets it go, as any program waits).
struct HeldAtFork {
    const char* what;
    std::function<void()> take, give;  // on the parent's holding thread
    std::function<bool()> inChild;     // must end, and say true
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
        changed_.wait(lock, [&] { return letGo_; });
        held_.give();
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
         }},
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
