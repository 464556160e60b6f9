// A device folder as one handheld for every thread and program on it: programs that change
// it at once lose nothing, a program killed while it saves leaves it loadable and blocks
// nobody, a damaged folder fails the calls and not the caller, and the folder keeps its
// secrets to its owner.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <condition_variable>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "devicefolder/device_folder.h"
#include "devicefolder/reg_file.h"
#include "devicefolder/runtime_state.h"
#include "platform/platform.h"
#include "portable/profile_input.h"
#include "sim/stored_profile.h"
#include "support/handheld.h"
#include "support/hosted_folder.h"
#include "support/loaded_library.h"
#include "support/folder_contents.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using devicefolder::DeviceFolder;
using testsupport::AsProgram;
using testsupport::EndedWell;
using testsupport::LoadedLibrary;
using testsupport::LoadLibrary;
using testsupport::ReadBytes;
using testsupport::SavedRegistry;
using testsupport::Snapshot;
using testsupport::StartProgram;
using testsupport::TempFolder;
using testsupport::WriteBytes;

std::u16string W(const std::string& utf8) { return sim::Utf8ToUtf16(utf8); }

// Reads the profiles numbered 1 to NumConfigs. A missing count reads as no profiles, and a number
// without a name yields "?", so a gap in the numbering shows up as a mismatch in the caller's
// comparison instead of shortening the list.
std::vector<std::string> ProfileNames(const sim::Registry& reg) {
    std::vector<std::string> names;
    const int count = int(reg.dword(testsupport::kConfigsKey, "NumConfigs").value_or(0));
    for (int n = 1; n <= count; ++n)
        names.push_back(reg.string(sim::Utf16ToUtf8(portable::ProfileKey(n)), "ConfigName").value_or("?"));
    return names;
}

// The pair a killed save may leave must still fit: runtime.json has the state of the
// registry.reg beside it.
bool RuntimeFitsRegistry(const fs::path& dir) {
    devicefolder::RuntimeFile runtime;
    // A runtime.json that does not parse counts as not fitting, the same as one with no state for
    // the registry.
    if (!devicefolder::ParseRuntimeJson(ReadBytes(dir / "runtime.json"), runtime, nullptr)) return false;
    const std::string registry = ReadBytes(dir / "registry.reg");
    // The digest is taken over the exact bytes of registry.reg on disk, so the two files are
    // compared as they were saved and not as a program would hold them in memory.
    return runtime.stateFor(devicefolder::RegistryDigest(std::vector<uint8_t>(registry.begin(), registry.end()))) !=
           nullptr;
}

// Looks at the entries directly in the folder and does not descend into Nand.
std::vector<std::string> Temporaries(const fs::path& dir) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos)
            found.push_back(entry.path().filename().string());
    return found;
}

// Uses lstat, so a link reports its own mode and not that of its target. The mask keeps the
// setuid, setgid and sticky bits too, so a comparison with 0700 or 0600 also fails when one of
// those is set.
unsigned Mode(const fs::path& file) {
    struct stat info {};
    EXPECT_EQ(::lstat(file.c_str(), &info), 0) << file;
    return info.st_mode & 07777;
}

// Each program on the folder adds a profile to keep with its own static address and one to
// drop, activates the one it keeps and deletes the other.
void ChangeAsProgram(const LoadedLibrary& library, int program) {
    const std::u16string keep = W("Keep" + std::to_string(program)), drop = W("Drop" + std::to_string(program));
    // The program number is the third part of the address: program 3 gets Keep3 with 10.0.3.50.
    // ExpectEveryProgramsChange rebuilds the address from the profile's name, so the two patterns
    // must change together.
    const std::u16string ip = W("10.0." + std::to_string(program) + ".50");
    portable::StaticAddresses addresses = portable::kLagerAddresses;
    addresses.ip = ip.c_str();
    const AddConfigInfo keepInput = portable::StaticInput(u"ZN-Office", addresses);
    const AddConfigInfo dropInput = portable::DhcpInput(u"ZN-Guest", ZNWLAN_SECURITY_OPEN, u"");
    EXPECT_EQ(library.Init(), 1);
    EXPECT_EQ(library.AddConfig(keep.c_str(), &keepInput), RADIO_SUCCESS) << program;
    EXPECT_EQ(library.AddConfig(drop.c_str(), &dropInput), RADIO_SUCCESS) << program;
    // Either result counts as activated: the programs run in no fixed order, so none of them can
    // expect one particular answer of the two.
    const int32_t activated = library.ActiveConfig(keep.c_str());
    EXPECT_TRUE(activated == RADIO_SUCCESS || activated == RADIO_POWER_CYCLE_NEEDED) << activated;
    // Other programs may have added profiles after this one, so a delete can leave a gap in the
    // middle of the numbers. The final check reads 1 to NumConfigs and expects a kept profile at
    // each, so the gap has to close again, with the static settings moving along.
    EXPECT_EQ(library.DeleteConfig(drop.c_str()), RADIO_SUCCESS) << program;
}

// Call it after the programs have ended, with the count of different numbers given to
// ChangeAsProgram, which must run from 0 without gaps. Both lists are sorted as text because the
// order in which the programs finished decides the profile numbers; Keep10 comes before Keep2 on
// both sides.
void ExpectEveryProgramsChange(const fs::path& dir, int programs) {
    const sim::Registry reg = SavedRegistry(dir);
    std::vector<std::string> names = ProfileNames(reg);
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected;
    for (int i = 0; i < programs; ++i) expected.push_back("Keep" + std::to_string(i));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    // Each kept profile's static setting sits at the key of its number, whatever the order
    // the programs ran in.
    for (int n = 1; n <= int(names.size()); ++n) {
        const std::string key = sim::Utf16ToUtf8(portable::StaticKey(n));
        const std::string name = reg.string(sim::Utf16ToUtf8(portable::ProfileKey(n)), "ConfigName").value_or("");
        EXPECT_EQ(reg.string(key, "Profilename"), name) << n;
        // Dropping the four letters of "Keep" leaves the program number: Keep12 must have
        // 10.0.12.50. A static setting left under another profile's number fails here even when
        // its Profilename was updated.
        EXPECT_EQ(reg.string(key, "IPv4addr"), "10.0." + name.substr(4) + ".50") << name;
    }
    // Whichever program activated last decides the active profile, so just the range can be
    // checked. A missing value reads as 0 and fails the lower bound.
    const uint32_t active = reg.dword(testsupport::kConfigsKey, "ActiveConfig").value_or(0);
    EXPECT_GE(active, 1u);
    EXPECT_LE(active, uint32_t(programs));
    EXPECT_TRUE(RuntimeFitsRegistry(dir));
}

TEST(SharedFolder, ProgramsChangingOneFolderAtOnceLoseNothing) {
    TempFolder temp;
    const fs::path dir = temp / "handheld";
    ASSERT_TRUE(DeviceFolder::Init(dir, nullptr));
    // At the worst moment all eight have both their profiles in the folder, 16 in all, which stays
    // within the driver's 20, so no add may fail for lack of room.
    constexpr int kPrograms = 8;
    std::vector<pid_t> children;
    for (int i = 0; i < kPrograms; ++i) {
        children.push_back(StartProgram([&, i] {
            ::setenv("ZN_WLAN_DEVICE", dir.c_str(), 1);
            ChangeAsProgram(LoadLibrary(), i);
        }));
    }
    // All programs must have ended before the folder is read, or the check could see a state
    // between two of their saves.
    for (pid_t child : children) EXPECT_TRUE(EndedWell(child));
    ExpectEveryProgramsChange(dir, kPrograms);
}

// Removing the lock file while programs run takes nothing from them: what is locked is the
// folder itself, and the file only says who holds it.
TEST(SharedFolder, ALockFileRemovedWhileProgramsRunLosesNothing) {
    TempFolder temp;
    const fs::path dir = temp / "handheld";
    ASSERT_TRUE(DeviceFolder::Init(dir, nullptr));
    // Should all four programs be in their last round together, each has three profiles kept from
    // earlier, a new one and one to drop: 4 times 5 is exactly 20. More programs or rounds would
    // make AddConfig run out of room.
    constexpr int kPrograms = 4, kRounds = 4;  // the 16 kept and one to drop: within the driver's 20
    // Removed over and over from before the first program opens the folder: each program may
    // find a lock file of its own.
    const pid_t remover = StartProgram([&] {
        // The result of unlink is ignored, since on many passes there is no file to remove. The
        // loop has no end of its own; the test kills this process after the others have finished,
        // so removals go on during their whole run.
        for (;;) ::unlink((dir / "lock").c_str());
    });
    std::vector<pid_t> children;
    for (int i = 0; i < kPrograms; ++i) {
        children.push_back(StartProgram([&, i] {
            ::setenv("ZN_WLAN_DEVICE", dir.c_str(), 1);
            const LoadedLibrary library = LoadLibrary();
            // Gives each round a number of its own: program 2 in round 3 works as number 11.
            // Together the rounds cover 0 to 15, the numbers the final check expects for 16
            // programs.
            for (int round = 0; round < kRounds; ++round) ChangeAsProgram(library, i * kRounds + round);
        }));
    }
    for (pid_t child : children) EXPECT_TRUE(EndedWell(child));
    ::kill(remover, SIGKILL);
    ::waitpid(remover, nullptr, 0);
    ExpectEveryProgramsChange(dir, kPrograms * kRounds);
}

// As a Python application's worker processes do: forked after the library was loaded.
TEST(SharedFolder, ProcessesForkedWithTheLibraryLoadedKeepEachOtherOut) {
    TempFolder temp;
    const fs::path dir = temp / "handheld";
    ASSERT_TRUE(DeviceFolder::Init(dir, nullptr));
    constexpr int kWorkers = 6;
    AsProgram([&] {
        ::setenv("ZN_WLAN_DEVICE", dir.c_str(), 1);
        // Loaded and initialised before the forks, so the workers inherit what the library holds
        // in memory and the descriptors it has open. A lock on an inherited descriptor can be
        // shared between parent and children instead of excluding them, which is the case this
        // test is there to catch.
        const LoadedLibrary library = LoadLibrary();
        EXPECT_EQ(library.Init(), 1);
        std::vector<pid_t> workers;
        for (int i = 0; i < kWorkers; ++i) workers.push_back(StartProgram([&, i] { ChangeAsProgram(library, i); }));
        for (pid_t worker : workers) EXPECT_TRUE(EndedWell(worker));
        // The parent sees the workers' changes at its next export.
        int32_t count = -1;
        ConfigNameList names{};
        EXPECT_EQ(library.GetAllConfigName(&count, &names), RADIO_SUCCESS);
        EXPECT_EQ(count, kWorkers);
    });
    ExpectEveryProgramsChange(dir, kWorkers);
}

// A program whose threads call the library without pause keeps the folder only for a turn
// while another program waits: the other's exports go on within their busy timeout.
TEST(SharedFolder, ThreadsCallingWithoutPauseLetAnotherProgramIn) {
    TempFolder temp;
    const fs::path dir = temp / "handheld";
    ASSERT_TRUE(DeviceFolder::Init(dir, nullptr));
    ::setenv("ZN_WLAN_DEVICE", dir.c_str(), 1);
    // The busy program writes one byte here once its threads are started, and the read below
    // blocks until then. Without it the second program could finish before there was any
    // competition for the folder.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t busy = StartProgram([&] {
        const LoadedLibrary library = LoadLibrary();
        EXPECT_EQ(library.Init(), 1);
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i)
            threads.emplace_back([&] {
                uint32_t power = 0;
                for (;;) library.GetPower(&power);
            });
        char byte = 1;
        EXPECT_EQ(::write(ready[1], &byte, 1), 1);
        for (std::thread& thread : threads) thread.join();  // until killed
    });
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ::usleep(100 * 1000);  // the threads overlap, and keep the folder among themselves
    const pid_t other = StartProgram([&] {
        ::setenv("ZN_WLAN_BUSY_TIMEOUT", "2000", 1);
        const LoadedLibrary library = LoadLibrary();
        // The busy program just reads the power, so these five calls are the sole writers and the
        // last one decides what is saved: 5. A call that gave up waiting for its turn would not
        // return 1.
        for (uint32_t power = 1; power <= 5; ++power) EXPECT_EQ(library.SetPower(power), 1);
    });
    EXPECT_TRUE(EndedWell(other));
    ::kill(busy, SIGKILL);
    ::waitpid(busy, nullptr, 0);
    ::unsetenv("ZN_WLAN_DEVICE");
    EXPECT_EQ(SavedRegistry(dir).dword("QARN\\WirelessPower", "WLANPower"), 5u);
}

// A worker forked while another thread of its program holds the profile lock: in the worker
// that thread does not exist, so the worker's own exports wait for the lock as any program's
// do, for the parent to let it go, and then go on.
TEST(SharedFolder, AWorkerForkedWhileAThreadHoldsTheProfileLockGoesOnOnceTheParentLetsItGo) {
    testsupport::HostedFolder handheld;
    ASSERT_TRUE(handheld.ready());
    const fs::path& dir = handheld.dir();

    // The three variables below, guarded by this mutex, fix the order of events: the holder takes
    // the profile lock and sets held, the test forks the worker and looks at the folder, and then
    // letGo makes the holder release the lock.
    std::mutex step;
    std::condition_variable changed;
    bool held = false, letGo = false;
    std::thread holder([&] {
        // Opens the profile lock by its name, so this thread holds it from outside any export. The
        // name has to match the library's own exactly; with another name the worker would not be
        // held up and the check on NumConfigs would fail.
        const std::vector<platform::WideChar> name = testsupport::S("ZN_WLanAPI profile changes");
        platform::MutexHandle mutex = 0;
        ASSERT_TRUE(platform::MutexOpen(name.data(), &mutex));
        ASSERT_TRUE(platform::MutexWait(mutex));
        std::unique_lock<std::mutex> lock(step);
        held = true;
        changed.notify_all();
        // The wait gives up step while it sleeps, so the test can take it to see held and later to
        // set letGo. The profile lock itself stays held all this time.
        changed.wait(lock, [&] { return letGo; });
        platform::MutexRelease(mutex);
    });
    {
        std::unique_lock<std::mutex> lock(step);
        // The fork must come after held is set; a worker started earlier could take the profile
        // lock first and the test would show nothing.
        changed.wait(lock, [&] { return held; });
    }
    const pid_t worker = StartProgram([&] {
        ::alarm(20);  // a worker that waits for a thread of its parent's would wait for ever
        const AddConfigInfo input = portable::DhcpInput(u"ZN-Office", ZNWLAN_SECURITY_OPEN, u"");
        EXPECT_EQ(ZNAPIWLAN_AddConfig(u"Worker", &input), RADIO_SUCCESS);
    });
    ::usleep(200 * 1000);
    // The pause above gives the worker time to reach the lock. A profile count of zero, or none at
    // all, in the saved registry means that its AddConfig has not got through yet.
    EXPECT_EQ(SavedRegistry(dir).dword(std::string(sim::kDriverConfigsKey), "NumConfigs").value_or(0), 0u)
        << "the worker went on while the parent held the lock";
    {
        std::lock_guard<std::mutex> lock(step);
        letGo = true;
    }
    changed.notify_all();
    holder.join();
    EXPECT_TRUE(EndedWell(worker));
    // The folder is read after this process has closed its own handheld, so a close that wrote
    // back a state from before the worker's change would show up as a missing Worker.
    handheld.close();
    EXPECT_EQ(ProfileNames(SavedRegistry(dir)), std::vector<std::string>{"Worker"});
}

TEST(SharedFolder, ProgramKilledWhileItSavesLeavesAFolderThatLoadsAndBlocksNobody) {
    TempFolder temp;
    const fs::path dir = temp / "handheld";
    ASSERT_TRUE(DeviceFolder::Init(dir, nullptr));
    // The seed is fixed so that each run draws the same delays, from 0 to 19999 microseconds. Some
    // kills may come before the library is loaded and others in the middle of a save; where
    // exactly still depends on scheduling.
    std::mt19937 random(20261223);
    constexpr int kKills = 60;
    int temporariesLeft = 0;
    // The loop variable hides the function of the same name, which is why the call below is
    // written ::kill.
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = StartProgram([&] {
            ::setenv("ZN_WLAN_DEVICE", dir.c_str(), 1);
            const LoadedLibrary library = LoadLibrary();
            library.Init();
            const AddConfigInfo input = portable::DhcpInput(u"ZN-Office", ZNWLAN_SECURITY_OPEN, u"");
            // Changes the folder without pause so that a kill is likely to hit a save. The power
            // differs from one pass to the next, so the registry does too. The results are
            // ignored, since what matters is the state the kill leaves behind.
            for (uint32_t n = 0;; ++n) {
                library.AddConfig(u"Churn", &input);
                library.SetPower(n);
                library.DeleteConfig(u"Churn");
            }
        });
        // Must hold before the kill: with a failed fork's -1, kill would signal all processes this
        // user may signal, the test runner among them.
        ASSERT_GT(child, 0);
        ::usleep(useconds_t(random() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        // Reaping the child makes sure it is gone and writes nothing more before the folder is
        // examined.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Counted before Open, because Open removes the temporaries; the check after it expects
        // none.
        temporariesLeft += int(Temporaries(dir).size());

        std::string error;
        auto next = DeviceFolder::Open(dir, &error);  // would hang on a lock nobody released
        ASSERT_TRUE(next) << "after kill " << kill << ": " << error;
        EXPECT_TRUE(RuntimeFitsRegistry(dir)) << "after kill " << kill;
        EXPECT_EQ(Temporaries(dir), std::vector<std::string>{}) << "after kill " << kill;
    }
    // Put in the test report and not asserted, as it depends on timing. A value of 0 says that no
    // kill in this run left a half-written temporary, so the run tested less than it might.
    RecordProperty("temporariesLeftByKills", temporariesLeft);
}

// One way to damage a folder and the message it must lead to.
struct Damage {
    const char* what;
    // More than a file name: it is the text that must follow the folder's path at the start of the
    // message, including the position where that is known.
    const char* file;
    std::function<void(const fs::path&)> damage;
    // Text that must occur somewhere in the same message.
    const char* says;
};

TEST(SharedFolder, DamagedFolderFailsEveryExportNotTheProgramAndIsLeftAsItWas) {
    // Where a column is given for an unknown member or for nesting, it is one past the character
    // that broke the rule: the 17th '[' exceeds 16 levels and is reported at column 18, and the 1
    // in column 12 of the color line at column 13. The rows that resize a file to 17u << 20 make
    // it 17 MiB, one above the limit.
    const Damage damages[] = {
        {"a registry.reg cut in a value line", "registry.reg: line ",
         [](const fs::path& dir) {
             // The registry file is UTF-16, so "dword" is searched for with a zero byte between
             // the letters; the length 9 is needed because the literal would otherwise end at the
             // first zero. Cutting 12 bytes from there keeps the five letters and the one
             // character after them, and loses the value's digits.
             const std::string reg = ReadBytes(dir / "registry.reg");
             WriteBytes(dir / "registry.reg", reg.substr(0, reg.find(std::string("d\0w\0o\0r\0d", 9)) + 12));
         },
         "cut short"},
        {"a registry.reg larger than any handheld's", "registry.reg: ",
         [](const fs::path& dir) { fs::resize_file(dir / "registry.reg", 17u << 20); }, "larger than the 16 MiB"},
        {"a device.json with an unknown member", "device.json: line 3, column 13: ",
         [](const fs::path& dir) { WriteBytes(dir / "device.json", "{\n  \"clock\": \"virtual\",\n  \"color\": 1\n}\n"); },
         "unknown member"},
        {"a device.json larger than any handheld's", "device.json: ",
         [](const fs::path& dir) { fs::resize_file(dir / "device.json", 17u << 20); }, "larger than the 16 MiB"},
        {"a fifo in place of runtime.json", "runtime.json: ",
         [](const fs::path& dir) {
             // mkfifo fails on a path that exists, so the file goes first. A plain open of a fifo
             // for reading waits for a writer, so a library that did not check the file type would
             // hang here instead of failing.
             fs::remove(dir / "runtime.json");
             ::mkfifo((dir / "runtime.json").c_str(), 0600);
         },
         "a fifo (named pipe) where a file should be: refused"},
        {"a fifo in place of device.json", "device.json: ",
         [](const fs::path& dir) {
             fs::remove(dir / "device.json");
             ::mkfifo((dir / "device.json").c_str(), 0600);
         },
         "a fifo (named pipe) where a file should be: refused"},
        {"Nand a file", "Nand: ",
         [](const fs::path& dir) {
             fs::remove_all(dir / "Nand");
             WriteBytes(dir / "Nand", "");
         },
         "a file where a folder should be: refused"},
        {"Nand a dangling link", "Nand: ",
         [](const fs::path& dir) {
             fs::remove_all(dir / "Nand");
             // The target does not exist, so code that followed the link would find nothing there
             // and might take Nand for missing. The message must name the link itself.
             fs::create_symlink(dir / "gone", dir / "Nand");
         },
         "a link where a folder should be: refused, not followed"},
        {"a device.json of 16,000,001 '['", "device.json: line 1, column 18: ",
         [](const fs::path& dir) { WriteBytes(dir / "device.json", std::string(16000001, '[')); },
         "nested deeper than 16 levels"},
        {"a runtime.json of 16 MiB of nested arrays", "runtime.json: line 1, column ",
         [](const fs::path& dir) {
             // The loop stops 64 characters short of 16 MiB, which leaves room for the 18
             // characters put around the groups below. The file is thus refused for its nesting
             // and not for its size. The groups already start two levels down, inside the object
             // and the adapters array.
             std::string nested;
             while (nested.size() + 64 < (16u << 20)) nested += "[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]],";
             WriteBytes(dir / "runtime.json", "{\"adapters\": [" + nested + "[]]}");
         },
         "nested deeper than 16 levels"},
        {"a runtime.json of 16 MiB of values", "runtime.json: line 1, column ",
         [](const fs::path& dir) {
             // About eight million zeros in one flat array: below the size limit and one level
             // deep, so the limit on the number of values is the one that has to stop it.
             std::string values;
             while (values.size() + 16 < (16u << 20)) values += "0,";
             WriteBytes(dir / "runtime.json", "[" + values + "0]");
         },
         "more than 65536 values"},
        {"a runtime.json with an address that is not one", "runtime.json: line ",
         [](const fs::path& dir) {
             std::string runtime = ReadBytes(dir / "runtime.json");
             const std::size_t at = runtime.find("\"0.0.0.0\"");
             WriteBytes(dir / "runtime.json", runtime.replace(at, 9, "\"999.1.x.-1\""));
         },
         "expected an IPv4 address such as \"10.0.0.1\""},
        {"a runtime.json with a clock that would wrap", "runtime.json: line 3, column 34: ",
         [](const fs::path& dir) {
             std::string runtime = ReadBytes(dir / "runtime.json");
             // The 11 skips the quoted name, the colon and the space, so at is the first digit,
             // and the number is replaced up to the comma after it. The new value is 616 below 2
             // to the 64th: it fits 64 bits but would soon wrap, and it is far above the accepted
             // maximum of 2 to the 53rd.
             const std::size_t at = runtime.find("\"clockMs\": ") + 11;
             WriteBytes(dir / "runtime.json", runtime.replace(at, runtime.find(',', at) - at, "18446744073709551000"));
         },
         "expected a whole number from 0 to 9007199254740992"},
        {"a runtime.json cut short", "runtime.json: line ",
         [](const fs::path& dir) {
             const std::string runtime = ReadBytes(dir / "runtime.json");
             WriteBytes(dir / "runtime.json", runtime.substr(0, runtime.size() / 2));
         },
         "syntax error"},
    };
    for (const Damage& d : damages) {
        TempFolder temp;
        const fs::path dir = temp / "handheld";
        ASSERT_TRUE(DeviceFolder::Init(dir, nullptr));
        d.damage(dir);
        // Taken after the damage, since the damaged state is what has to survive. It is not const
        // because the expected log line is added to it below.
        auto before = Snapshot(dir);
        // Kept beside the folder and not in it, so that it does not appear in the snapshot.
        const fs::path stderrFile = temp / "stderr";
        AsProgram([&] {
            const int err = ::open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(err, 2);
            ::setenv("ZN_WLAN_DEVICE", dir.c_str(), 1);
            const LoadedLibrary library = LoadLibrary();
            EXPECT_EQ(library.Init(), 0) << d.what;
            // A marker value: a GetPower that fails must leave the caller's variable alone. The
            // count and index of -5 below serve the same purpose.
            uint32_t power = 77;
            EXPECT_EQ(library.GetPower(&power), 0) << d.what;
            EXPECT_EQ(power, 77u);
            EXPECT_EQ(library.SetPower(3), 0) << d.what;
            EXPECT_EQ(library.Close(), 1) << d.what;
            const AddConfigInfo input = portable::DhcpInput(u"ZN-Office", ZNWLAN_SECURITY_OPEN, u"");
            int32_t count = -5, index = -5;
            ConfigNameList names{};
            CurrentApInfo ap{};
            char16_t name[33] = {};
            // The calls in a braced list run from left to right, and all of them are made before
            // the first result is checked.
            const int32_t gated[] = {library.ActiveConfig(u"Office"), library.AddConfig(u"Office", &input),
                                     library.ConnectAP(u"ZN-Office", u"", 0), library.DeleteConfig(u"Office"),
                                     library.ExportConfig(), library.GetAllConfigName(&count, &names),
                                     library.GetCurrentAPInfo(&ap), library.GetCurrentConfig(&index, name),
                                     library.ImportConfig(), library.RadioDisable(), library.RadioEnable(),
                                     library.RadioReconnect()};
            for (int32_t result : gated) EXPECT_EQ(result, RADIO_FAIL) << d.what;
            EXPECT_EQ(count, -5);
            EXPECT_EQ(index, -5);
        });
        const std::string said = ReadBytes(stderrFile);
        const std::string expected = "libZN_WLanAPI: " + (dir / d.file).string();
        // Searching backwards from position 0 can match just at the start, so this asks whether
        // the output begins with the expected text.
        EXPECT_EQ(said.rfind(expected, 0), 0u) << d.what << ": " << said;
        EXPECT_NE(said.find(d.says), std::string::npos) << d.what << ": " << said;
        // The program made 16 calls on the damaged folder, yet one line is expected: the reason is
        // reported once and not again for each export.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << d.what << ": " << said;
        // Nothing in the folder changed but the line in the log.
        before["debug.log"] += said;
        EXPECT_EQ(Snapshot(dir), before) << d.what;
    }
}

TEST(SharedFolder, FolderAndItsFilesAreTheOwnersAloneWhateverTheUmask) {
    TempFolder temp;
    const fs::path dir = temp / "handheld";
    // The umask is changed in a program of its own, so the test process keeps its own. With a
    // umask of 0 nothing is taken from the modes the library asks for, so the modes checked below
    // are its own choice.
    AsProgram([&] {
        ::umask(0);
        ASSERT_TRUE(DeviceFolder::Init(dir, nullptr));
        ::chmod((dir / "registry.reg").c_str(), 0644);  // as an earlier version left it
        ::setenv("ZN_WLAN_DEVICE", dir.c_str(), 1);
        // registry.reg is readable by others at this point, so the 0600 expected for it below has
        // to come from the calls that follow.
        const LoadedLibrary library = LoadLibrary();
        EXPECT_EQ(library.Init(), 1);
        EXPECT_EQ(library.ConnectAP(u"ZN-Office", u"correct horse battery", ZNWLAN_SECURITY_PSK),
                  RADIO_POWER_CYCLE_NEEDED);
        EXPECT_EQ(library.ExportConfig(), RADIO_SUCCESS);
    });
    EXPECT_EQ(Mode(dir), 0700u);
    EXPECT_EQ(Mode(dir / "Nand"), 0700u);
    for (const char* file : {"registry.reg", "runtime.json", "device.json", "debug.log", "lock", "Nand/ZN_summit.cfg",
                             "Nand/ZN_staticIP.cfg"})
        EXPECT_EQ(Mode(dir / file), 0600u) << file;
}

TEST(SharedFolder, LinksPlantedInTheFolderAreNeitherFollowedNorRead) {
    TempFolder temp;
    const fs::path dir = temp / "handheld";
    ASSERT_TRUE(DeviceFolder::Init(dir, nullptr));
    WriteBytes(temp / "victim", "someone else's file");
    // The links stand at the temporary names beside the two exported files. An export that opened
    // those names plainly would write through them into victim.
    fs::create_symlink(temp / "victim", dir / "Nand" / "ZN_staticIP.cfg.new");
    fs::create_symlink(temp / "victim", dir / "Nand" / "ZN_summit.cfg.new");
    AsProgram([&] {
        ::setenv("ZN_WLAN_DEVICE", dir.c_str(), 1);
        const LoadedLibrary library = LoadLibrary();
        EXPECT_EQ(library.Init(), 1);
        EXPECT_EQ(library.ExportConfig(), RADIO_SUCCESS);
    });
    EXPECT_EQ(ReadBytes(temp / "victim"), "someone else's file");
    // Shows that the export did write its file despite the planted link, so the untouched victim
    // is not just the result of an export that did nothing.
    EXPECT_EQ(fs::file_size(dir / "Nand" / "ZN_staticIP.cfg"), 7860u);

    // A registry.reg that is a link to a file elsewhere is no device's.
    fs::rename(dir / "registry.reg", temp / "elsewhere.reg");
    // The registry behind the link is the intact one that was moved away, so Open can refuse it
    // for being a link and for nothing in its contents.
    fs::create_symlink(temp / "elsewhere.reg", dir / "registry.reg");
    std::string error;
    EXPECT_FALSE(DeviceFolder::Open(dir, &error));
    EXPECT_NE(error.find("a link"), std::string::npos) << error;
}

TEST(SharedFolder, TemporariesOfAKilledSaveGoWhenTheNextProgramOpensTheFolder) {
    TempFolder temp;
    const fs::path dir = temp / "handheld";
    ASSERT_TRUE(DeviceFolder::Init(dir, nullptr));
    // Taken before the leftovers are planted: equality at the end means that both are gone and
    // that opening changed nothing else.
    const auto before = Snapshot(dir);
    WriteBytes(dir / "registry.reg.tmp-4242-0", "half a registry");
    WriteBytes(dir / "runtime.json.tmp-4242-1", "{\"regis");
    ASSERT_TRUE(DeviceFolder::Open(dir, nullptr));
    EXPECT_EQ(Snapshot(dir), before);
}

// The radio's state lives in the folder: what one program's connect did, another sees.
TEST(SharedFolder, ARunningProgramSeesTheRadioAnotherProgramConnected) {
    TempFolder temp;
    const fs::path dir = temp / "handheld";
    ASSERT_TRUE(DeviceFolder::Init(dir, nullptr));
    AsProgram([&] {
        ::setenv("ZN_WLAN_DEVICE", dir.c_str(), 1);
        const LoadedLibrary library = LoadLibrary();
        EXPECT_EQ(library.Init(), 1);
        CurrentApInfo ap{};
        ASSERT_EQ(library.GetCurrentAPInfo(&ap), RADIO_SUCCESS);
        EXPECT_EQ(testsupport::U(reinterpret_cast<const char16_t*>(ap.statusText)), "NOT_ASSOCIATED");

        AsProgram([&] {
            // Another program: the first connect leaves the third-party configuration and asks
            // for a power cycle; the second one joins and rebinds.
            EXPECT_EQ(library.ConnectAP(u"ZN-Office", u"correct horse battery", ZNWLAN_SECURITY_PSK),
                      RADIO_POWER_CYCLE_NEEDED);
            EXPECT_EQ(library.ConnectAP(u"ZN-Office", u"correct horse battery", ZNWLAN_SECURITY_PSK), RADIO_SUCCESS);
        });

        // This program made no connect of its own and has already read NOT_ASSOCIATED once, so the
        // new status must come from the folder and not from what it remembers.
        ASSERT_EQ(library.GetCurrentAPInfo(&ap), RADIO_SUCCESS);
        EXPECT_EQ(testsupport::U(reinterpret_cast<const char16_t*>(ap.statusText)), "AUTHENTICATED");
        EXPECT_EQ(testsupport::U(reinterpret_cast<const char16_t*>(ap.profileName)), "ZN-Office");
        EXPECT_EQ(std::vector<uint8_t>(ap.apMac, ap.apMac + 6),
                  (std::vector<uint8_t>{0x00, 0x17, 0x9A, 0x10, 0x20, 0x30}));
        EXPECT_EQ(std::vector<uint8_t>(ap.clientIp, ap.clientIp + 4), (std::vector<uint8_t>{10, 0, 0, 17}));
    });
}

// Every export of the library, by several threads of one program at once. The exports'
// steps interleave as they may on the device (only each platform call is one step), so a
// thread may find a profile gone that another deleted: each result must be one the export
// can give, and nothing may be torn.
void CallEveryExportFromThreads(const LoadedLibrary& library) {
    constexpr int kThreads = 6;
    constexpr int kRounds = 12;
    ASSERT_EQ(library.Init(), 1);
    std::atomic<int> unexpected{0};
    // Shared by all threads, hence the atomic counter. It reports the export and its result at
    // once, without stopping the thread, so the other calls go on interleaving.
    auto expectOneOf = [&](int32_t result, std::initializer_list<int32_t> allowed, const char* what) {
        if (std::find(allowed.begin(), allowed.end(), result) != allowed.end()) return;
        ++unexpected;
        ADD_FAILURE() << what << " returned " << result;
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const std::u16string name = W("Thread" + std::to_string(t));
            const AddConfigInfo input = portable::StaticInput(u"ZN-Office", portable::kLagerAddresses);
            for (int round = 0; round < kRounds; ++round) {
                expectOneOf(library.AddConfig(name.c_str(), &input), {RADIO_SUCCESS, RADIO_FAIL, RADIO_BAD_NAME}, "AddConfig");
                expectOneOf(library.ActiveConfig(name.c_str()),
                            {RADIO_SUCCESS, RADIO_FAIL, RADIO_BAD_NAME, RADIO_POWER_CYCLE_NEEDED}, "ActiveConfig");
                expectOneOf(library.ConnectAP(u"ZN-Office", u"correct horse battery", ZNWLAN_SECURITY_PSK),
                            {RADIO_SUCCESS, RADIO_FAIL, RADIO_POWER_CYCLE_NEEDED, RADIO_BAD_NAME}, "ConnectAP");
                CurrentApInfo ap{};
                expectOneOf(library.GetCurrentAPInfo(&ap), {RADIO_SUCCESS}, "GetCurrentAPInfo");
                int32_t count = -1, index = -1;
                ConfigNameList names{};
                char16_t current[33] = {};
                expectOneOf(library.GetAllConfigName(&count, &names), {RADIO_SUCCESS}, "GetAllConfigName");
                // The driver holds at most 20 profiles, so a count outside 0 to 20 can not be a
                // real state, whatever the other threads are doing.
                if (count < 0 || count > 20) ADD_FAILURE() << "profile count " << count;
                expectOneOf(library.GetCurrentConfig(&index, current), {RADIO_SUCCESS}, "GetCurrentConfig");
                expectOneOf(library.RadioDisable(), {RADIO_SUCCESS, RADIO_FAIL}, "RadioDisable");
                expectOneOf(library.RadioEnable(), {RADIO_SUCCESS, RADIO_FAIL}, "RadioEnable");
                expectOneOf(library.RadioReconnect(), {RADIO_SUCCESS, RADIO_FAIL}, "RadioReconnect");
                // Two threads that export at once write the same temporaries; the one whose file
                // the other moved into place says it could not.
                expectOneOf(library.ExportConfig(), {RADIO_SUCCESS, RADIO_FAIL}, "ExportConfig");
                expectOneOf(library.ImportConfig(), {RADIO_SUCCESS, RADIO_FAIL, RADIO_BAD_CONFIG, RADIO_BAD_NAME},
                            "ImportConfig");
                expectOneOf(library.DeleteConfig(name.c_str()),
                            {RADIO_SUCCESS, RADIO_FAIL, RADIO_BAD_NAME, RADIO_DELETE_REFUSED}, "DeleteConfig");
                uint32_t power = 0;
                expectOneOf(library.SetPower(uint32_t(t)), {1}, "SetPower");
                expectOneOf(library.GetPower(&power), {1}, "GetPower");
                // The threads set their own numbers, 0 to 5, and each has set one before it reads.
                // Any of the six may come back, but 6 or more is a value nobody wrote.
                if (power >= uint32_t(kThreads)) ADD_FAILURE() << "power " << power;
                // Init and Close run while other threads are in the middle of their exports, and
                // the next round goes on after this thread's Close. Neither may upset the calls in
                // progress.
                expectOneOf(library.Init(), {1}, "Init");
                expectOneOf(library.Close(), {1}, "Close");
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(unexpected.load(), 0);
}

TEST(SharedFolder, ThreadsOfOneProgramCallEveryExportAtOnce) {
    TempFolder temp;
    const fs::path dir = temp / "handheld";
    ASSERT_TRUE(DeviceFolder::Init(dir, nullptr));
    AsProgram([&] {
        ::setenv("ZN_WLAN_DEVICE", dir.c_str(), 1);
        CallEveryExportFromThreads(LoadLibrary());
    });
    std::string error;
    // After all the interleaved saves the folder must still load, with a runtime state that
    // belongs to its registry.
    EXPECT_TRUE(DeviceFolder::Open(dir, &error)) << error;
    EXPECT_TRUE(RuntimeFitsRegistry(dir));
    // And on the handheld a program has in memory when it names no folder.
    AsProgram([&] {
        ::unsetenv("ZN_WLAN_DEVICE");
        CallEveryExportFromThreads(LoadLibrary());
    });
}

// A window procedure that calls the library while a reconnect waits is inside that export's
// span: it shares the hold of the lock instead of waiting for it.
TEST(SharedFolder, WindowProcedureCallingTheLibraryDuringAReconnectSharesTheLock) {
    testsupport::HostedFolder handheld;
    ASSERT_TRUE(handheld.ready());
    sim::Device& device = handheld.device();

    std::vector<int32_t> results;
    void* const window = reinterpret_cast<void*>(0x1234);
    // Runs on the thread that is inside RadioReconnect. If these calls waited for the lock as
    // another program's do, the thread would wait for itself and the test would hang.
    device.messages.setWindowProcedure(window, [&](const sim::Message&) {
        CurrentApInfo ap{};
        results.push_back(ZNAPIWLAN_GetCurrentAPInfo(&ap));
        results.push_back(ZNAPIWLAN_SetPower(8));
        // The profile lock as well, which the reconnect does not hold.
        const AddConfigInfo input = portable::DhcpInput(u"ZN-Office", ZNWLAN_SECURITY_OPEN, u"");
        results.push_back(ZNAPIWLAN_AddConfig(u"Desk", &input));
        return intptr_t(0);
    });
    // Posted before the reconnect starts, so the message is already in this thread's queue when
    // the reconnect waits and lets messages through.
    device.messages.postToCurrentThread({window, 0x8001, 0, 0});
    EXPECT_EQ(ZNAPIWLAN_RadioReconnect(), RADIO_SUCCESS);
    // Exactly three results show that the procedure ran once. The first and last are RADIO codes,
    // while SetPower reports success as 1.
    EXPECT_EQ(results, (std::vector<int32_t>{RADIO_SUCCESS, 1, RADIO_SUCCESS}));
    handheld.close();
    // What was changed inside the shared hold must have reached the folder too, not just the
    // memory of this process.
    EXPECT_EQ(SavedRegistry(handheld.dir()).dword("QARN\\WirelessPower", "WLANPower"), 8u);
    EXPECT_EQ(ProfileNames(SavedRegistry(handheld.dir())), std::vector<std::string>{"Desk"});
}

// A program that runs for days keeps what the driver and the network stack saw to a bounded
// history.
TEST(SharedFolder, HistoryOfRequestsStaysBoundedInALongRunningProgram) {
    // A handheld in memory with no folder behind it, so the thousands of calls below test the
    // history alone.
    sim::Device device;
    sim::UseDevice use(device);
    testsupport::ResetLibraryForLoad();
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    constexpr int kCalls = 5000;
    CurrentApInfo ap{};
    for (int i = 0; i < kCalls; ++i) ASSERT_EQ(ZNAPIWLAN_GetCurrentAPInfo(&ap), RADIO_SUCCESS);
    const AddConfigInfo input = portable::DhcpInput(u"ZN-Office", ZNWLAN_SECURITY_OPEN, u"");
    ASSERT_EQ(ZNAPIWLAN_AddConfig(u"Desk", &input), RADIO_SUCCESS);
    // The results are not checked, because the first activation need not answer as the later ones
    // do.
    for (int i = 0; i < kCalls; ++i) ZNAPIWLAN_ActiveConfig(u"Desk");
    EXPECT_EQ(device.radio.requests.size(), sim::RecentLog<sim::RadioDriver::Request>::kKept);
    // total() counts requests that have since been dropped. 5000 status calls and 5000 activations
    // make 10000, one request each; Init and AddConfig add none.
    EXPECT_EQ(device.radio.requests.total(), uint64_t(2 * kCalls));
    EXPECT_EQ(device.radio.requests.back().code, 0xFFFEDA40u);  // the latest are the ones kept
    EXPECT_EQ(device.network.rebinds.size(), sim::RecentLog<std::vector<std::string>>::kKept);
    // One of the 5000 activations makes no rebind, which leaves 4999.
    EXPECT_EQ(device.network.rebinds.total(), uint64_t(kCalls) - 1);
}

}  // namespace
