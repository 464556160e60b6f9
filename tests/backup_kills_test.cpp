// Programs killed while they export to a device folder: the next import finds the backup pair
// of one export, never ZN_summit.cfg of one beside ZN_staticIP.cfg of another, and leaves no
// temporary on "\Nand".
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "devicefolder/device_folder.h"
#include "portable/profile_input.h"
#include "support/folder_contents.h"
#include "support/loaded_library.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::LoadedLibrary;
using testsupport::ReadBytes;

// The two files have fixed layouts of 20 slots. 430 + 20 * 623 gives the 12890 bytes, and 20 * 393
// the 7860 bytes, that WholePair requires.
constexpr std::size_t kCountAt = 426, kProfilesAt = 430, kProfileBytes = 623, kStaticRecordBytes = 393;

// Reads up to the first zero byte, so a name shorter than its field comes back without the
// padding.
std::string NarrowAt(const std::string& file, std::size_t at) { return std::string(file.c_str() + at); }

// Steps two bytes at a time, keeps the low byte of each little-endian unit and stops at a zero
// pair, which has to come before the end of the file.
std::string WideAt(const std::string& file, std::size_t at) {
    std::string text;
    for (; file[at] != 0 || file[at + 1] != 0; at += 2) text.push_back(file[at]);  // the names are ASCII
    return text;
}

// One export's pair: the static file has an entry for each profile of the first file, at its
// position, and none after them.
bool WholePair(const fs::path& nand) {
    const std::string summit = ReadBytes(nand / "ZN_summit.cfg");
    const std::string staticIp = ReadBytes(nand / "ZN_staticIP.cfg");
    // The sizes are checked first because the offsets below index straight into both strings.
    if (summit.size() != 12890 || staticIp.size() != 7860) return false;
    // The cast keeps a byte of 0x80 or more from turning negative before it widens. The low byte
    // is enough for a count of at most 20.
    const uint32_t count = uint8_t(summit[kCountAt]);
    // The loop runs over the 20 slots, not just the first count of them. Two profiles beside a
    // static file that still names Extra in its third slot are therefore a parted pair.
    for (uint32_t k = 0; k < 20; ++k) {
        const std::string profile = k < count ? NarrowAt(summit, kProfilesAt + kProfileBytes * k) : "";
        if (WideAt(staticIp, kStaticRecordBytes * k) != profile) return false;
    }
    return true;
}

int TemporariesOn(const fs::path& nand) {
    int found = 0;
    for (const auto& entry : fs::directory_iterator(nand))
        if (entry.path().filename() != "ZN_summit.cfg" && entry.path().filename() != "ZN_staticIP.cfg") ++found;
    return found;
}

void OnFolder(const fs::path& dir) { ::setenv("ZN_WLAN_DEVICE", dir.c_str(), 1); }

// Each export differs from the one before in both files: the profile "Extra", with a static
// address of its own, is there in every other one.
[[noreturn]] void ExportForEver(const fs::path& dir) {
    OnFolder(dir);
    const LoadedLibrary library = testsupport::LoadLibrary();
    library.Init();
    for (;;) {
        const AddConfigInfo extra = portable::StaticInput(u"ZN-Office", portable::kLagerAddresses);
        // An add that does not succeed is followed by a delete, which makes Extra come and go. A
        // new child needs no knowledge of whether the last import left Extra in place.
        if (library.AddConfig(u"Extra", &extra) != RADIO_SUCCESS) library.DeleteConfig(u"Extra");
        library.ExportConfig();
    }
}

TEST(BackupKills, ProgramsKilledDuringExportsLeaveNoPartedPairAfterTheNextImport) {
    testsupport::TempFolder temp;
    const fs::path dir = temp / "handheld";
    const fs::path nand = dir / "Nand";
    ASSERT_TRUE(devicefolder::DeviceFolder::Init(dir, nullptr));
    testsupport::AsProgram([&] {
        OnFolder(dir);
        const LoadedLibrary library = testsupport::LoadLibrary();
        ASSERT_EQ(library.Init(), 1);
        const AddConfigInfo office = portable::DhcpInput(u"ZN-Office", ZNWLAN_SECURITY_OPEN, u"");
        const AddConfigInfo lager = portable::StaticInput(u"ZN-Office", portable::kLagerAddresses);
        ASSERT_EQ(library.AddConfig(u"Office", &office), RADIO_SUCCESS);
        ASSERT_EQ(library.AddConfig(u"Lager", &lager), RADIO_SUCCESS);
        ASSERT_EQ(library.ExportConfig(), RADIO_SUCCESS);
    });
    ASSERT_TRUE(WholePair(nand));

    std::mt19937 random(20261224);
    constexpr int kKills = 200;
    int partedAsKilled = 0, temporariesAsKilled = 0, partedAfterImport = 0, temporariesAfterImport = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        // The child runs for 2000 to 31999 microseconds before the kill, so that kills land at
        // different points of its work.
        const pid_t child = testsupport::StartProgram([&] { ExportForEver(dir); });
        // This has to stop the test before kill() is reached: a pid of -1 would signal every
        // process the user may signal, and 0 the test's own process group.
        ASSERT_GT(child, 0);
        ::usleep(useconds_t(2000 + random() % 30000));
        ::kill(child, SIGKILL);
        // Once waitpid returns, the child can write no more, and the folder can be examined
        // without racing it.
        ASSERT_EQ(::waitpid(child, nullptr, 0), child);
        // A parted pair or a temporary is allowed at this point and is just counted. The counts
        // show how often the kills really interrupted an export.
        if (!WholePair(nand)) ++partedAsKilled;
        temporariesAsKilled += TemporariesOn(nand);

        testsupport::AsProgram([&] {
            OnFolder(dir);
            const LoadedLibrary library = testsupport::LoadLibrary();
            ASSERT_EQ(library.Init(), 1);
            const int32_t imported = library.ImportConfig();
            // Both results count as a finished import, since one may end by asking for a power
            // cycle.
            EXPECT_TRUE(imported == RADIO_SUCCESS || imported == RADIO_POWER_CYCLE_NEEDED) << imported;
        });
        if (!WholePair(nand)) ++partedAfterImport;
        temporariesAfterImport += TemporariesOn(nand);
    }
    std::printf("[ figures  ] %d kills: parted pairs %d as killed, %d after the next import; temporaries %d as "
                "killed, %d after the next import\n",
                kKills, partedAsKilled, partedAfterImport, temporariesAsKilled, temporariesAfterImport);
    RecordProperty("partedAsKilled", partedAsKilled);
    RecordProperty("temporariesAsKilled", temporariesAsKilled);
    // The demand is on the state after the import. The next round starts from that same folder, so
    // damage would carry over.
    EXPECT_EQ(partedAfterImport, 0);
    EXPECT_EQ(temporariesAfterImport, 0);
}

}  // namespace
