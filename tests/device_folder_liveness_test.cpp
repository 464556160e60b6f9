// A folder that no stalled program can hang: an export gives the folder up in its blocking calls
// and takes it back with what others changed meanwhile, and a program that finds it held waits
// at most the busy timeout, then fails with one line naming the holder. A sleep on the virtual
// clock lasts no real time and blocks nobody: the export keeps the folder through it.
#include <fcntl.h>
#include <sys/inotify.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <functional>
#include <map>
#include <regex>
#include <string>

#include "ZN_WLanAPI.h"
#include "devicefolder/atomic_file.h"
#include "devicefolder/device_folder.h"
#include "devicefolder/holder_record.h"
#include "platform/platform.h"
#include "support/cli_process.h"
#include "support/folder_contents.h"
#include "support/handheld.h"
#include "support/hosted_folder.h"
#include "support/loaded_library.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using devicefolder::DeviceFolder;
using namespace testsupport;

// The environment of the programs a test starts, for the length of one scope.
class BusyTimeout {
public:
    explicit BusyTimeout(const char* milliseconds) { ::setenv("ZN_WLAN_BUSY_TIMEOUT", milliseconds, 1); }
    ~BusyTimeout() { ::unsetenv("ZN_WLAN_BUSY_TIMEOUT"); }
};

// What a stopped program holds.
void HoldTheFolder(DeviceFolder& folder) {
    std::string error;
    ASSERT_TRUE(folder.enter(&error)) << error;
}
// As when another program wrote the record last and this one took the folder from it
// without a wait or a change: the record is not the holder's.
void HoldTheFolderAfterAnotherProgramsRecord(DeviceFolder& folder) {
    const int lock = ::open((folder.dir() / "lock").c_str(), O_WRONLY);
    const std::string record = "         1         1000000000000\n";
    ASSERT_EQ(::pwrite(lock, record.data(), record.size(), 0), ssize_t(record.size()));
    ::close(lock);
    HoldTheFolder(folder);
}
void HoldTheProfileLock(DeviceFolder& folder) {
    sim::UseDevice use(folder.device());
    const std::vector<platform::WideChar> name = testsupport::S("ZN_WLanAPI profile changes");
    platform::MutexHandle mutex = 0;
    ASSERT_TRUE(platform::MutexOpen(name.data(), &mutex));
    ASSERT_TRUE(platform::MutexWait(mutex));
}

// A program stopped (by a debugger, by SIGSTOP) in the middle of an export: it holds the
// folder, or the device's profile lock.
class StoppedHolder {
public:
    explicit StoppedHolder(const fs::path& dir, void (*hold)(DeviceFolder&) = HoldTheFolder) {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        pid_ = StartProgram([&] {
            // A group of its own: stopped in the test's group, it would be sent SIGHUP and
            // SIGCONT by the kernel whenever a member of that group exits while the group has
            // no parent outside it (a test line run in the background).
            ::setpgid(0, 0);
            std::string error;
            auto folder = DeviceFolder::Open(dir, &error);
            ASSERT_TRUE(folder) << error;
            hold(*folder);
            char byte = 1;
            EXPECT_EQ(::write(ready[1], &byte, 1), 1);
            ::raise(SIGSTOP);
        });
        char byte = 0;
        EXPECT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        int status = 0;
        EXPECT_EQ(::waitpid(pid_, &status, WUNTRACED), pid_);
        EXPECT_TRUE(WIFSTOPPED(status));
    }
    ~StoppedHolder() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

std::string Escaped(const std::string& text) {
    return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\/-])"), R"(\$&)");
}

std::regex BusyLine(const std::string& prefix, const fs::path& dir, pid_t holder, const std::string& waited,
                    const std::string& held = "the device folder", const std::string& heldFor = R"(\d+\.\d)") {
    return std::regex(Escaped(prefix + dir.string()) + ": busy: process " + std::to_string(holder) + " has held " +
                      Escaped(held) + " for " + heldFor + " s; gave up after waiting " + waited +
                      R"( s \(ZN_WLAN_BUSY_TIMEOUT sets the wait in milliseconds\)\n)");
}

TEST_F(CliTest, AVerbBesideAStoppedHolderGivesUpAfterTheBusyTimeoutAndSaysWho) {
    ASSERT_EQ(on({"add", "Desk", "--ssid", "ZN-Office"}).exit, 0);
    const auto before = Snapshot(dir);
    {
        StoppedHolder holder(dir);
        const struct {
            const char* timeout;
            const char* waited;
        } timeouts[] = {{"300", R"(0\.[3-9])"}, {"0", R"(0\.\d)"}};
        for (const auto& t : timeouts) {
            BusyTimeout busy(t.timeout);
            for (const std::vector<std::string>& verb : {std::vector<std::string>{"list"}, {"power", "2"}}) {
                const Ran run = on(verb);
                EXPECT_EQ(run.exit, kExitUnwritten) << Show(run);
                EXPECT_TRUE(std::regex_match(run.err, BusyLine("zn-wlan " + verb[0] + ": ", dir, holder.pid(), t.waited)))
                    << Show(run);
            }
        }
        EXPECT_EQ(Snapshot(dir), before);
    }
    // Its holder gone, the folder is free again and held what it held.
    const Ran run = on({"list"});
    EXPECT_EQ(run.exit, 0) << Show(run);
    EXPECT_NE(run.out.find("Desk"), std::string::npos) << Show(run);
}

// The kernel says which program holds the folder, whatever the record says; the record says
// since when only when it is that program's.
TEST_F(CliTest, AVerbBesideAStoppedHolderNamesItWhenTheRecordIsAnotherProgramsToo) {
    StoppedHolder holder(dir, HoldTheFolderAfterAnotherProgramsRecord);
    BusyTimeout busy("300");
    const Ran run = on({"list"});
    EXPECT_EQ(run.exit, kExitUnwritten) << Show(run);
    EXPECT_TRUE(std::regex_match(run.err, BusyLine("zn-wlan list: ", dir, holder.pid(), R"(0\.[3-9])",
                                                   "the device folder", R"(at least 0\.[3-9])")))
        << Show(run);
}

// A program stopped while it holds the device's profile lock keeps every export that changes
// the profile list waiting: each gives up after the busy timeout, says who holds the lock and
// for how long, and zn-wlan exits 3 as for a held folder.
TEST_F(CliTest, AVerbBesideAStoppedHolderOfTheProfileLockIsBusyAndSaysWho) {
    ASSERT_EQ(on({"add", "Desk", "--ssid", "ZN-Office"}).exit, 0);
    ASSERT_EQ(on({"export"}).exit, 0);
    const auto before = Snapshot(dir);
    StoppedHolder holder(dir, HoldTheProfileLock);
    BusyTimeout busy("300");
    const std::vector<std::string> verbs[] = {{"status"}, {"add", "Lab", "--ssid", "ZN-Office"}, {"export"},
                                              {"delete", "Desk"}, {"import"}};
    for (const std::vector<std::string>& verb : verbs) {
        const Ran run = on(verb);
        EXPECT_EQ(run.exit, kExitUnwritten) << Show(run);
        EXPECT_TRUE(std::regex_match(run.err, BusyLine("zn-wlan " + verb[0] + ": ", dir, holder.pid(), R"(0\.[3-9])",
                                                       "the device's lock \"ZN_WLanAPI profile changes\"")))
            << Show(run);
    }
    EXPECT_EQ(Snapshot(dir), before);
}

// A lock whose taker has ended is held by a program that inherited it (a forked child): the
// line names no process for it, and says who took it; a taker that lives is named.
TEST(FolderLiveness, TheBusyLineNamesTheRecordedTakerOnlyWhileItLives) {
    TempFolder temp;
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ASSERT_GT(ended, 0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const struct {
        pid_t recorded;
        std::string who;
    } cases[] = {
        {ended, "another program (process " + std::to_string(ended) + ", which took it, has ended) has held"},
        {::getpid(), "process " + std::to_string(::getpid()) + " has held"},
    };
    for (const auto& c : cases) {
        const int fd = ::open((temp / "lock").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        char record[devicefolder::kHolderRecordBytes + 1];
        const int length = std::snprintf(record, sizeof record, "%10ld %20llu\n", long(c.recorded), 1ULL);
        ASSERT_EQ(::pwrite(fd, record, std::size_t(length), 0), length);
        const std::string line = devicefolder::BusyLine("DIR", "the lock", fd, 0, 0, std::chrono::milliseconds(300));
        ::close(fd);
        EXPECT_EQ(line.rfind("DIR: busy: " + c.who, 0), 0u) << line;
    }
}

TEST(FolderLiveness, AnExportBesideAStoppedHolderFailsWithItsResultAndOneLine) {
    const struct {
        void (*hold)(DeviceFolder&);
        const char* held;
    } holders[] = {{HoldTheFolder, "the device folder"},
                   {HoldTheProfileLock, "the device's lock \"ZN_WLanAPI profile changes\""}};
    for (const auto& h : holders) {
        TempFolder temp;
        const fs::path dir = temp / "handheld";
        ASSERT_TRUE(DeviceFolder::Init(dir, nullptr));
        StoppedHolder holder(dir, h.hold);
        const fs::path stderrFile = temp / "stderr";
        AsProgram([&] {
            const int err = ::open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(err, 2);
            ::setenv("ZN_WLAN_DEVICE", dir.c_str(), 1);
            ::setenv("ZN_WLAN_BUSY_TIMEOUT", "200", 1);
            const LoadedLibrary library = LoadLibrary();
            EXPECT_EQ(library.Init(), 0);
        });
        const std::string said = ReadBytes(stderrFile);
        EXPECT_TRUE(std::regex_match(said, BusyLine("libZN_WLanAPI: ", dir, holder.pid(), R"(0\.[2-9])", h.held)))
            << said;
    }
}

// The folder's lock is the handheld's kernel: while an export sleeps, other programs run, and
// what they change the sleeping export sees when it goes on.
TEST(FolderLiveness, ASleepInsideAnExportLetsOtherProgramsInAndCatchesUpWithThem) {
    TempFolder temp;
    const fs::path dir = temp / "handheld";
    std::string error;
    auto folder = DeviceFolder::Init(dir, &error);
    ASSERT_TRUE(folder) << error;
    sim::UseDevice use(folder->device());
    ::setenv("ZN_WLAN_BUSY_TIMEOUT", "0", 1);
    auto otherProgramSetsPower = [&](uint32_t power) {
        return EndedWell(StartProgram([&] {
            ::setenv("ZN_WLAN_DEVICE", dir.c_str(), 1);
            ::close(2);  // a refusal's line is not this test's
            const LoadedLibrary library = LoadLibrary();
            EXPECT_EQ(library.SetPower(power), 1);
        }));
    };
    ASSERT_TRUE(folder->enter(&error)) << error;
    EXPECT_FALSE(otherProgramSetsPower(5));  // held: a program with no busy timeout is refused at once
    const uint64_t before = folder->device().clock.now();
    bool ranMeanwhile = false;
    folder->blockingCall([&] {
        ranMeanwhile = otherProgramSetsPower(6);
        folder->device().clock.sleep(100);
    });
    EXPECT_TRUE(ranMeanwhile);
    EXPECT_EQ(folder->device().registry.dword("QARN\\WirelessPower", "WLANPower"), 6u);
    EXPECT_EQ(folder->device().clock.now(), before + 100);  // the clock never goes back
    EXPECT_EQ(ZNAPIWLAN_SetPower(7), 1);
    ASSERT_TRUE(folder->leave(&error)) << error;
    ::unsetenv("ZN_WLAN_BUSY_TIMEOUT");
    auto next = DeviceFolder::Open(dir, &error);
    ASSERT_TRUE(next) << error;
    EXPECT_EQ(next->device().registry.dword("QARN\\WirelessPower", "WLANPower"), 7u);
}

// The platform's Sleep is a blocking call only where it lasts real time.
TEST(FolderLiveness, OnlyARealTimeSleepIsABlockingCall) {
    struct CountingHost final : sim::Host {
        sim::Device handheld;
        int blockingCalls = 0;
        sim::Device& device() override { return handheld; }
        bool startExport() override { return true; }
        void finishExport() override {}
        void blockingCall(const std::function<void()>& wait) override {
            ++blockingCalls;
            wait();
        }
    } host;
    sim::SetHost(&host);
    ASSERT_TRUE(sim::StartExport());
    sim::Sleep(250);
    EXPECT_EQ(host.blockingCalls, 0);
    EXPECT_EQ(host.handheld.clock.now(), 250u);
    host.handheld.clock.realTime = true;
    sim::Sleep(1);
    EXPECT_EQ(host.blockingCalls, 1);
    sim::FinishExport();
    sim::SetHost(nullptr);
}

// An export that sleeps between its changes (a reconnect switches the radio off, waits, and on
// again) writes each file of the folder once, as it ends.
TEST(FolderLiveness, AnExportThatSleepsRewritesEachFileOnce) {
    testsupport::HostedFolder handheld;
    ASSERT_TRUE(handheld.ready());
    const fs::path& dir = handheld.dir();
    const uint64_t before = handheld.device().clock.now();

    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, dir.c_str(), IN_MOVED_TO), 0);
    EXPECT_EQ(ZNAPIWLAN_RadioReconnect(), RADIO_SUCCESS);
    EXPECT_GT(handheld.device().clock.now(), before);  // it slept
    std::map<std::string, int> rewrites;
    alignas(inotify_event) char events[8192];
    for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;)
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            if (event->len > 0) ++rewrites[event->name];
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    ::close(watch);
    handheld.close();
    EXPECT_EQ(rewrites, (std::map<std::string, int>{{"registry.reg", 1}, {"runtime.json", 1}}));
}

TEST(FolderLiveness, ASpanThatCannotTakeTheFolderBackAfterASleepKeepsNothingAndSaysWhy) {
    TempFolder temp;
    const fs::path dir = temp / "handheld";
    std::string error;
    ::setenv("ZN_WLAN_BUSY_TIMEOUT", "100", 1);  // read as the folder opens
    auto folder = DeviceFolder::Init(dir, &error);
    ASSERT_TRUE(folder) << error;
    sim::UseDevice use(folder->device());
    ASSERT_TRUE(folder->enter(&error)) << error;
    EXPECT_EQ(ZNAPIWLAN_SetPower(4), 1);
    std::unique_ptr<StoppedHolder> holder;
    folder->blockingCall([&] { holder = std::make_unique<StoppedHolder>(dir); });
    EXPECT_EQ(ZNAPIWLAN_SetPower(5), 1);
    devicefolder::FolderFault fault = devicefolder::FolderFault::None;
    EXPECT_FALSE(folder->leave(&error, &fault));
    EXPECT_EQ(fault, devicefolder::FolderFault::Busy);
    EXPECT_TRUE(std::regex_match(error + "\n", BusyLine("", dir, holder->pid(), R"(0\.[1-9])"))) << error;
    holder.reset();
    ::unsetenv("ZN_WLAN_BUSY_TIMEOUT");
    // What was saved before the sleep is the folder's; what came after is not.
    ASSERT_TRUE(folder->enter(&error)) << error;
    EXPECT_EQ(folder->device().registry.dword("QARN\\WirelessPower", "WLANPower"), 4u);
    ASSERT_TRUE(folder->leave(&error)) << error;
}

TEST(FolderLiveness, DebugLogMovesAsideOnceItPassesOneMebibyte) {
    TempFolder temp;
    const fs::path log = temp / "debug.log";
    const std::string line(1000, 'x');
    for (int i = 0; i < 2500; ++i) devicefolder::AppendLine(log, line);
    ASSERT_TRUE(fs::exists(temp / "debug.log.1"));
    EXPECT_LE(fs::file_size(log), devicefolder::kLargestDebugLog);
    EXPECT_LE(fs::file_size(temp / "debug.log.1"), devicefolder::kLargestDebugLog + line.size() + 1);
    EXPECT_GE(fs::file_size(temp / "debug.log.1"), devicefolder::kLargestDebugLog);
    EXPECT_FALSE(fs::exists(temp / "debug.log.2"));
}

}  // namespace
