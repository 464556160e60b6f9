// Threads and programs changing the profile list at once: each thread adds and deletes
// profiles of its own, and when they are done the list holds exactly what each thread left,
// with no blank name, nothing lost and nothing deleted come back, and each static setting at
// the key of its profile. Without the device-wide lock, 2 threads of one program left blanks
// that filled the list for good.
#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "devicefolder/device_folder.h"
#include "portable/profile_input.h"
#include "support/folder_contents.h"
#include "support/handheld.h"
#include "support/loaded_library.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::HandheldTest;

// The exports the probe calls: the library linked in, or one a program loaded.
struct ProfileCalls {
    int32_t (*AddConfig)(const ZNWCHAR*, const AddConfigInfo*);
    int32_t (*DeleteConfig)(const ZNWCHAR*);
};

constexpr int kNamesPerThread = 3;

std::string ThreadName(const std::string& thread, int j) { return thread + "N" + std::to_string(j); }

// Call i adds name i % 3 of the thread when it is not listed, and deletes it when it is; every
// other addition has a static address of the thread's and name's own. Each call must succeed.
void Probe(const ProfileCalls& calls, const std::string& thread, int threadNumber, int callCount) {
    bool listed[kNamesPerThread] = {};
    const std::u16string ssid = u"ZN-Office";
    for (int i = 0; i < callCount; ++i) {
        const int j = i % kNamesPerThread;
        const std::u16string name = testsupport::W(ThreadName(thread, j));
        if (listed[j]) {
            ASSERT_EQ(calls.DeleteConfig(name.c_str()), RADIO_SUCCESS) << thread << " call " << i;
        } else {
            const std::u16string ip = testsupport::W("10." + std::to_string(threadNumber) + "." + std::to_string(j) + ".50");
            portable::StaticAddresses addresses = portable::kLagerAddresses;
            addresses.ip = ip.c_str();
            const AddConfigInfo input = (i / kNamesPerThread) % 2 == 0
                                            ? portable::StaticInput(ssid.c_str(), addresses)
                                            : portable::DhcpInput(ssid.c_str(), ZNWLAN_SECURITY_OPEN, u"");
            ASSERT_EQ(calls.AddConfig(name.c_str(), &input), RADIO_SUCCESS) << thread << " call " << i;
        }
        listed[j] = !listed[j];
    }
}

// What a thread leaves listed after its calls: name j was added and deleted in turn.
std::set<std::string> LeftBy(const std::string& thread, int callCount) {
    std::set<std::string> left;
    for (int j = 0; j < kNamesPerThread; ++j) {
        const int turns = callCount > j ? (callCount - j + kNamesPerThread - 1) / kNamesPerThread : 0;
        if (turns % 2 == 1) left.insert(ThreadName(thread, j));
    }
    return left;
}

struct ListFigures {
    int blank = 0, lost = 0, resurrected = 0, misplacedStatic = 0;
};

// Compares the registry's list with what the threads left; a static entry must name the
// profile at its number and hold that profile's own address.
ListFigures Count(const sim::Registry& reg, const std::set<std::string>& expected) {
    ListFigures figures;
    std::set<std::string> listed;
    const int count = int(reg.dword(testsupport::kConfigsKey, "NumConfigs").value_or(0));
    for (int n = 1; n <= count; ++n) {
        const std::string name = reg.string(sim::Utf16ToUtf8(portable::ProfileKey(n)), "ConfigName").value_or("");
        if (name.empty()) {
            ++figures.blank;
            continue;
        }
        listed.insert(name);
        if (expected.count(name) == 0) ++figures.resurrected;
        const std::string key = sim::Utf16ToUtf8(portable::StaticKey(n));
        if (reg.string(key, "Profilename") != name) ++figures.misplacedStatic;
    }
    for (const std::string& name : expected)
        if (listed.count(name) == 0) ++figures.lost;
    return figures;
}

void ExpectWhole(const ListFigures& figures) {
    EXPECT_EQ(figures.blank, 0);
    EXPECT_EQ(figures.lost, 0);
    EXPECT_EQ(figures.resurrected, 0);
    EXPECT_EQ(figures.misplacedStatic, 0);
    std::printf("[ figures  ] blank %d, lost %d, resurrected %d, static entries astray %d\n", figures.blank,
                figures.lost, figures.resurrected, figures.misplacedStatic);
}

struct ThreadCase {
    int threads;
    int calls;  // per thread
};

class ProfileThreadsTest : public HandheldTest, public ::testing::WithParamInterface<ThreadCase> {};

TEST_P(ProfileThreadsTest, ThreadsAddingAndDeletingAtOnceLeaveAWholeList) {
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    const ThreadCase probe = GetParam();
    const ProfileCalls calls = {&ZNAPIWLAN_AddConfig, &ZNAPIWLAN_DeleteConfig};
    std::vector<std::thread> threads;
    std::set<std::string> expected;
    for (int t = 0; t < probe.threads; ++t) {
        const std::string thread = "T" + std::to_string(t);
        const std::set<std::string> left = LeftBy(thread, probe.calls);
        expected.insert(left.begin(), left.end());
        threads.emplace_back([&calls, thread, t, &probe] { Probe(calls, thread, t, probe.calls); });
    }
    for (std::thread& thread : threads) thread.join();
    ExpectWhole(Count(reg, expected));
    for (int n = 1; n <= int(expected.size()); ++n) {
        const std::string key = sim::Utf16ToUtf8(portable::StaticKey(n));
        const std::string name = reg.string(key, "Profilename").value_or("");
        ASSERT_GE(name.size(), 4u) << n;
        // A static entry's address is its own profile's: 10.<thread>.<name>.50 when static.
        const std::string ip = reg.string(key, "IPv4addr").value_or("");
        if (reg.dword(key, "DHCPenable").value_or(1) == 0) {
            EXPECT_EQ(ip, "10." + name.substr(1, name.find('N') - 1) + "." + name.substr(name.find('N') + 1) + ".50");
        }
    }
}

// 2 threads x 2,000 calls, and 4 threads x 100 additions and 100 deletions.
INSTANTIATE_TEST_SUITE_P(Probe, ProfileThreadsTest, ::testing::Values(ThreadCase{2, 2000}, ThreadCase{4, 200}));

// A thread reading the list while others add, activate and delete: every list it gets is one
// whole state of the list, as the writers left it between their calls. Without the readers
// taking the writers' lock, lists showed blank names, one name twice and profiles missing that
// their writer had added and not yet deleted, and the current profile's name came back blank.
class ListReadersTest : public HandheldTest {
protected:
    static constexpr int kWriters = 2, kCalls = 400;

    // Set after the writer's addition returned and cleared before its deletion begins, each
    // change counted after it: a name whose count did not move across a list call, and that
    // was present when the count was read, was there all along.
    struct Presence {
        std::atomic<bool> present{false};
        std::atomic<int> changes{0};
    };
    std::map<std::string, Presence> presence;

    void Write(int t) {
        bool listed[kNamesPerThread] = {};
        const std::string thread = "T" + std::to_string(t);
        for (int i = 0; i < kCalls; ++i) {
            const int j = i % kNamesPerThread;
            const std::string name = ThreadName(thread, j);
            const std::u16string wide = testsupport::W(name);
            Presence& p = presence.at(name);
            if (listed[j]) {
                p.present = false;
                ++p.changes;
                ASSERT_EQ(ZNAPIWLAN_DeleteConfig(wide.c_str()), RADIO_SUCCESS) << name;
            } else {
                const AddConfigInfo input = portable::DhcpInput(u"ZN-Office", ZNWLAN_SECURITY_OPEN, u"");
                ASSERT_EQ(ZNAPIWLAN_AddConfig(wide.c_str(), &input), RADIO_SUCCESS) << name;
                p.present = true;
                ++p.changes;
                // The active profile moves with every deletion before it.
                ASSERT_EQ(ZNAPIWLAN_ActiveConfig(wide.c_str()), RADIO_SUCCESS) << name;
            }
            listed[j] = !listed[j];
        }
    }
};

TEST_F(ListReadersTest, ListsAndTheCurrentProfileBesideWritersAreWhole) {
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    const AddConfigInfo input = portable::DhcpInput(u"ZN-Office", ZNWLAN_SECURITY_OPEN, u"");
    ASSERT_EQ(ZNAPIWLAN_AddConfig(u"Default", &input), RADIO_SUCCESS);  // where a deleted active one falls back
    ZNAPIWLAN_ActiveConfig(u"Default");  // from ThirdPartyConfig: a power cycle is asked for
    for (int t = 0; t < kWriters; ++t)
        for (int j = 0; j < kNamesPerThread; ++j) presence[ThreadName("T" + std::to_string(t), j)];

    std::atomic<int> writing{kWriters};
    std::vector<std::thread> writers;
    for (int t = 0; t < kWriters; ++t)
        writers.emplace_back([this, t, &writing] {
            Write(t);
            --writing;
        });
    int lists = 0, blank = 0, doubled = 0, missing = 0, unknown = 0, currentBlank = 0;
    while (writing > 0) {
        std::map<std::string, int> before;
        // The count first: a name seen present after it had not begun to go before it.
        for (auto& [name, p] : presence) {
            const int changes = p.changes;
            before[name] = p.present ? changes : -1;
        }
        int32_t count = -1;
        ConfigNameList list;
        ASSERT_EQ(ZNAPIWLAN_GetAllConfigName(&count, &list), RADIO_SUCCESS);
        ++lists;
        std::set<std::string> seen;
        for (int i = 0; i < count; ++i) {
            const std::string name = testsupport::U(list.names[i]);
            if (name.empty()) ++blank;
            else if (!seen.insert(name).second) ++doubled;
            else if (name != "Default" && presence.count(name) == 0) ++unknown;
        }
        if (seen.count("Default") == 0) ++missing;
        for (auto& [name, p] : presence)
            if (before[name] >= 0 && p.changes == before[name] && seen.count(name) == 0) ++missing;

        int32_t index = -1;
        ZNWCHAR current[33] = {};
        ASSERT_EQ(ZNAPIWLAN_GetCurrentConfig(&index, current), RADIO_SUCCESS);
        if (testsupport::U(current).empty()) ++currentBlank;
    }
    for (std::thread& writer : writers) writer.join();
    std::printf("[ figures  ] %d lists: blank %d, doubled %d, missing %d, unknown %d; current name blank %d\n", lists,
                blank, doubled, missing, unknown, currentBlank);
    EXPECT_GT(lists, 0);
    EXPECT_EQ(blank, 0);
    EXPECT_EQ(doubled, 0);
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(unknown, 0);
    EXPECT_EQ(currentBlank, 0);
}

// Threads in several programs on one device folder, each program a handheld application.
TEST(ProfileProgramsTest, ThreadsOfSeveralProgramsOnOneFolderLeaveAWholeList) {
    testsupport::TempFolder temp;
    const fs::path dir = temp / "handheld";
    ASSERT_TRUE(devicefolder::DeviceFolder::Init(dir, nullptr));
    static constexpr int kPrograms = 3, kThreads = 2, kCalls = 200;
    std::vector<pid_t> children;
    std::set<std::string> expected;
    for (int p = 0; p < kPrograms; ++p) {
        for (int t = 0; t < kThreads; ++t) {
            const std::set<std::string> left = LeftBy("P" + std::to_string(p) + "T" + std::to_string(t), kCalls);
            expected.insert(left.begin(), left.end());
        }
        children.push_back(testsupport::StartProgram([&, p] {
            ::setenv("ZN_WLAN_DEVICE", dir.c_str(), 1);
            const testsupport::LoadedLibrary library = testsupport::LoadLibrary();
            ASSERT_EQ(library.Init(), 1);
            const ProfileCalls calls = {library.AddConfig, library.DeleteConfig};
            std::vector<std::thread> threads;
            for (int t = 0; t < kThreads; ++t) {
                const std::string thread = "P" + std::to_string(p) + "T" + std::to_string(t);
                threads.emplace_back([&calls, thread, p, t] { Probe(calls, thread, p * kThreads + t, kCalls); });
            }
            for (std::thread& thread : threads) thread.join();
        }));
    }
    for (pid_t child : children) EXPECT_TRUE(testsupport::EndedWell(child));
    ExpectWhole(Count(testsupport::SavedRegistry(dir), expected));
}

}  // namespace
