// The two backup files on "\Nand": what ZNAPIWLAN_ExportConfig writes, what
// ZNAPIWLAN_ImportConfig puts back, and what each of them leaves when something fails.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "deviceadmin/backup_layout.h"
#include "devicefolder/folder_volumes.h"
#include "driver/global_settings.h"
#include "profiles/static_ip_table.h"
#include "radiocfg/profile_list.h"
#include "support/handheld.h"
#include "support/temp_folder.h"

namespace {

using testsupport::HandheldTest;
using testsupport::kConfigsKey;
using testsupport::kStaticIpKey;
using Bytes = std::vector<uint8_t>;

constexpr const char* kSummit = "\\Nand\\ZN_summit.cfg";
constexpr const char* kStaticIp = "\\Nand\\ZN_staticIP.cfg";
// Live registry keys the import writes to. Tests change values here after an export and then check
// whether the import brought the saved ones back.
constexpr const char* kGlobalKey = "Comm\\SDCCF10G1\\Parms\\Configs\\GlobalConfig";
constexpr const char* kThirdPartyKey = "Comm\\SDCCF10G1\\Parms\\Configs\\ThirdPartyConfig";
constexpr const char* kTcpIpKey = "Comm\\SDCSD40N1\\Parms\\TcpIp";
// A complete import is expected to write this line exactly once too, although the text names a
// different call. An import that stops early writes none, so the tests use it as a sign that the
// last step was reached.
constexpr const char* kConnectLine = "----> [ZNAPIWLAN_ConnectAP] \r\n";
constexpr uint32_t kApplyConfig = 0xFFFEDA40;

using backuplayout::kCountAt;
using backuplayout::kEntryBytes;
using backuplayout::kProfileBytes;
using backuplayout::kProfilesAt;
using backuplayout::kStaticBytes;
using backuplayout::kStaticRecordBytes;
using backuplayout::kSummitBytes;
using backuplayout::kThirdPartyAt;

// Profile keys are numbered from 1 and padded to two digits, while the static keys below are not
// padded: profile 3 is "Config03" here and "Configs3" in StaticKey.
std::string ProfileKey(int n) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s\\Config%02d", kConfigsKey, n);
    return buffer;
}

std::string StaticKey(int n) { return std::string(kStaticIpKey) + "\\Configs" + std::to_string(n); }

uint32_t Le32At(const Bytes& bytes, std::size_t at) { return znwlan::LoadLe32(bytes.data() + at); }
void PutLe32(Bytes& bytes, std::size_t at, uint32_t value) { znwlan::StoreLe32(bytes.data() + at, value); }

// True for a size of 0 as well, since there is then no byte to object to.
bool AllZero(const uint8_t* begin, std::size_t size) {
    return std::all_of(begin, begin + size, [](uint8_t b) { return b == 0; });
}

// The object's raw memory, so comparing the result with a slice of a file also compares sizes: a
// struct that grew by one byte no longer equals its fixed range in the file.
template <typename Record>
Bytes BytesOf(const Record& record) {
    const auto* begin = reinterpret_cast<const uint8_t*>(&record);
    return Bytes(begin, begin + sizeof record);
}

// Writes text into a fixed wide field and leaves zeros behind it. The text has to be shorter than
// N units, so that the copy stays inside the field and a terminator remains.
template <std::size_t N>
void Put(ZNWCHAR (&field)[N], const std::string& text) {
    std::u16string wide = testsupport::W(text);
    std::fill(std::begin(field), std::end(field), ZNWCHAR(0));
    std::copy(wide.begin(), wide.end(), field);
}

// A profile with a pre-shared key, static when an address is given, DHCP otherwise.
AddConfigInfo ProfileInfo(const std::string& ssid, const std::string& ip) {
    // Starts from zeros, so the fields not set below are zero in each profile the tests add.
    AddConfigInfo info{};
    Put(info.SSID, ssid);
    info.securityType = 2;
    Put(info.securityKey, ssid + "-passphrase");
    // An empty address selects DHCP and also empties the mask, gateway and DNS server below, so a
    // DHCP profile carries no static values at all.
    info.useDHCP = ip.empty() ? 1 : 0;
    Put(info.IPv4addr, ip);
    Put(info.SubnetMask, ip.empty() ? "" : "255.255.255.0");
    Put(info.Gateway, ip.empty() ? "" : "10.0.0.254");
    Put(info.DNS1, ip.empty() ? "" : "10.0.0.1");
    return info;
}

// A volume on the host, so that a test can plant, change and look at its files as files.
struct NandOnTheHost {
    testsupport::TempFolder root;
};

// The folder is held in a base class listed before HandheldTest because bases are built in that
// order: the constructor below passes root.path() to HandheldTest. As an ordinary member, root
// would not exist yet at that point. It is also destroyed last, after the device that uses it.
class BackupTest : private NandOnTheHost, public HandheldTest {
protected:
    BackupTest()
        : HandheldTest(sim::Device::Start::DefaultHandheld,
                       std::make_unique<devicefolder::FolderVolumes>(root.path(), std::vector<std::string>{"Nand"})) {}

    // Returns void because the ASSERT macros need that. A failed ASSERT leaves only this helper,
    // not the test that called it; the same goes for addProfile.
    void initialise() {
        ASSERT_EQ(ZNAPIWLAN_Init(), 1);
        // A numbered profile was active before, so activations need no power cycle.
        reg.setDword(kConfigsKey, "ActiveConfig", 1);
    }
    void addProfile(const std::string& name, const std::string& ip) {
        const AddConfigInfo info = ProfileInfo(name, ip);
        ASSERT_EQ(ZNAPIWLAN_AddConfig(testsupport::W(name).c_str(), &info), RADIO_SUCCESS) << name;
    }
    // Alpha and Charlie static, Bravo DHCP.
    void addThreeProfiles() {
        addProfile("Alpha", "10.0.0.11");
        addProfile("Bravo", "");
        addProfile("Charlie", "10.0.0.33");
    }

    std::filesystem::path nand() const { return root.path() / "Nand"; }
    // A missing folder gives an empty set instead of an exception: with an error code passed in,
    // the iterator that cannot open the folder equals the end iterator.
    std::set<std::string> nandFiles() const {
        std::set<std::string> names;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(nand(), ignored))
            names.insert(entry.path().filename().string());
        return names;
    }
    // Straight from the host folder, whatever the device's volumes are.
    std::optional<Bytes> hostFile(const std::string& name) const {
        std::FILE* f = std::fopen((nand() / name).c_str(), "rb");
        if (!f) return std::nullopt;
        Bytes bytes;
        uint8_t buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(f);
        return bytes;
    }
    unsigned mode(const std::string& name) const {
        struct stat status {};
        EXPECT_EQ(::stat((nand() / name).c_str(), &status), 0) << name;
        // Drops the file type bits and keeps the permission bits, so the result can be compared
        // with a plain 0600.
        return unsigned(status.st_mode & 07777);
    }

    // A snapshot of one key. Two snapshots compare equal only if they hold the same value names
    // with the same contents, so an added or a removed value shows up too.
    std::map<std::string, sim::RegValue> keyValues(const std::string& path) const {
        std::map<std::string, sim::RegValue> values;
        for (const auto& name : reg.valueNames(path)) values[name] = *reg.value(path, name);
        return values;
    }
    std::vector<std::string> profileNames() const {
        std::vector<std::string> names;
        const uint32_t count = reg.dword(kConfigsKey, "NumConfigs").value_or(0);
        // A numbered key without a name yields "?", so a gap in the numbering fails the comparison
        // visibly instead of shortening the list.
        for (uint32_t i = 1; i <= count; ++i) names.push_back(reg.string(ProfileKey(int(i)), "ConfigName").value_or("?"));
        return names;
    }
    // The payloads of the kApplyConfig requests sent since the caller noted the size of the
    // request list. They are read as signed numbers: four bytes of 0xFF come back as -1.
    std::vector<int32_t> appliedIndices(std::size_t from) const {
        std::vector<int32_t> indices;
        for (std::size_t i = from; i < device.radio.requests.size(); ++i) {
            const auto& r = device.radio.requests[i];
            if (r.code == kApplyConfig && r.payload.size() == 4) indices.push_back(int32_t(znwlan::LoadLe32(r.payload.data())));
        }
        return indices;
    }
};

// ---- Export -------------------------------------------------------------------------

class ExportLayoutTest : public BackupTest, public ::testing::WithParamInterface<int> {};

// Runs with no profile, a partly filled table and a full one (0, 3 and 20), since both files have
// a fixed size whatever the count. Each expected slice is taken from the library's own view of the
// live settings, not from constants.
TEST_P(ExportLayoutTest, FilesHoldTheRecordsInTheirFixedLayout) {
    const int profiles = GetParam();
    initialise();
    std::vector<std::string> names;
    for (int i = 0; i < profiles; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Site%02d", i + 1);
        names.push_back(name);
        // Profiles alternate: Site01, Site03 and so on are static, Site02, Site04 and so on use
        // DHCP, so both kinds of entry occur in the static table.
        addProfile(name, i % 2 == 0 ? "10.0.1." + std::to_string(i + 1) : "");
    }
    // Earlier backups, readable by anyone: the new ones are for their owner only.
    device.files.write(kSummit, Bytes(100, 0xAA));
    device.files.write(kStaticIp, Bytes(100, 0xBB));
    ::chmod((nand() / "ZN_summit.cfg").c_str(), 0644);

    ASSERT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_SUCCESS);

    const Bytes summit = device.files.read(kSummit).value();
    ASSERT_EQ(summit.size(), kSummitBytes);
    znwlan::GlobalSettings global;
    znwlan::GetGlobalSettings(&global);
    // Everything before kThirdPartyAt has to be the settings structure and nothing else; the
    // comparison fails on a different size as well as on different bytes. The third-party block,
    // up to kCountAt, is held to the same rule.
    EXPECT_EQ(Bytes(summit.begin(), summit.begin() + kThirdPartyAt), BytesOf(global));
    znwlan::ThirdPartySettings thirdParty;
    znwlan::GetThirdPartySettings(&thirdParty);
    EXPECT_EQ(Bytes(summit.begin() + kThirdPartyAt, summit.begin() + kCountAt), BytesOf(thirdParty));
    EXPECT_EQ(Le32At(summit, kCountAt), uint32_t(profiles));
    znwlan::RadioConfig listed[20];
    // Zeroed first so that any byte the listing leaves alone has a known value when whole records
    // are compared below.
    std::memset(listed, 0, sizeof listed);
    int32_t count = 0;
    znwlan::ListRadioConfigs(listed, &count);
    for (int i = 0; i < 20; ++i) {
        const uint8_t* record = summit.data() + kProfilesAt + kProfileBytes * std::size_t(i);
        if (i < profiles) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(record)), names[std::size_t(i)]);
            EXPECT_EQ(Bytes(record, record + kProfileBytes), BytesOf(listed[i])) << i;
        } else {
            // Unused slots are written out as zeros and not left off, which is what keeps the file
            // at its full length.
            EXPECT_TRUE(AllZero(record, kProfileBytes)) << i;
        }
    }

    const Bytes staticIp = device.files.read(kStaticIp).value();
    ASSERT_EQ(staticIp.size(), kStaticBytes);
    const auto table = testsupport::StaticIpTableNow();
    for (int i = 0; i < 20; ++i) {
        const uint8_t* record = staticIp.data() + kStaticRecordBytes * std::size_t(i);
        EXPECT_EQ(Bytes(record, record + kEntryBytes), BytesOf(table[i])) << i;
        // A static record is longer than its entry, and the 93 bytes left over repeat the start of
        // the next entry. With 300-byte entries and 393-byte records, bytes 300 to 392 of the file
        // equal the first 93 bytes of entry 1, which then follows in full from byte 393. The 20th
        // record has no successor, so its tail is zero.
        const uint8_t* tail = record + kEntryBytes;
        if (i < 19) {
            const Bytes next = BytesOf(table[i + 1]);
            EXPECT_EQ(Bytes(tail, tail + 93), Bytes(next.begin(), next.begin() + 93)) << i;
        } else {
            EXPECT_TRUE(AllZero(tail, 93));
        }
        if (i < profiles) {
            EXPECT_EQ(testsupport::U(table[i].Profilename), names[std::size_t(i)]);
        }
    }

    EXPECT_EQ(mode("ZN_summit.cfg"), 0600u);
    EXPECT_EQ(mode("ZN_staticIP.cfg"), 0600u);
    // The exact set of names also shows that neither a ".new" file nor the export's marker stays
    // behind.
    EXPECT_EQ(nandFiles(), (std::set<std::string>{"ZN_summit.cfg", "ZN_staticIP.cfg"}));
}

INSTANTIATE_TEST_SUITE_P(Profiles, ExportLayoutTest, ::testing::Values(0, 3, 20));

TEST_F(BackupTest, ExportKeepsTheKeysInTheClearAndTheNamesAtTheRecordStart) {
    initialise();
    addThreeProfiles();
    ASSERT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_SUCCESS);
    const Bytes summit = device.files.read(kSummit).value();
    // Save3 of the second record holds Bravo's pre-shared key as the application gave it.
    const uint8_t* save3 = summit.data() + kProfilesAt + kProfileBytes + 367;
    // The key text starts 4 bytes into Save3, that is at byte 371 of the record, and reading it as
    // a C string relies on the terminator after it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(save3 + 4)), "Bravo-passphrase");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(summit.data() + kProfilesAt + 2 * kProfileBytes)), "Charlie");
}

TEST_F(BackupTest, ExportAfterAOneCallConnectionHasNoStaticEntryForIt) {
    initialise();
    ASSERT_EQ(ZNAPIWLAN_ConnectAP(u"ZN-Office", u"correct horse battery", 2), RADIO_SUCCESS);
    ASSERT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_SUCCESS);
    const Bytes summit = device.files.read(kSummit).value();
    EXPECT_EQ(Le32At(summit, kCountAt), 1u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(summit.data() + kProfilesAt)), "ZN-Office");
    const Bytes staticIp = device.files.read(kStaticIp).value();
    // The connection put a profile in the first file but no entry in the static table. The static
    // file is still written, with zeros throughout.
    EXPECT_TRUE(AllZero(staticIp.data(), staticIp.size()));
}

// An export that fails leaves the earlier pair of files exactly as the earlier export left
// them, and no temporary beside them.
struct ExportFault {
    const char* name;
    // A plain function pointer: the lambdas in the table capture nothing, so a fault can act only
    // through the Files object it is given.
    void (*inject)(sim::Files& files);
};

// Most rows name the ".new" temporaries, because new contents go there before an earlier backup is
// touched; the last row names the final file and so hits the replacing step. The write limits stop
// at the start, in the middle and just before the end: 7859 is one byte less than 20 static
// records of 393 bytes.
const ExportFault kExportFaults[] = {
    {"VolumeUnknown", [](sim::Files& f) { f.volumes.clear(); }},
    {"SummitCannotBeCreated", [](sim::Files& f) { f.failCreate.insert("ZN_summit.cfg.new"); }},
    {"SummitFirstWriteFails", [](sim::Files& f) { f.failWriteAfter["ZN_summit.cfg.new"] = 0; }},
    {"SummitWriteFailsPartWay", [](sim::Files& f) { f.failWriteAfter["ZN_summit.cfg.new"] = 5000; }},
    {"SummitWriteFailsAtTheLastByte", [](sim::Files& f) { f.failWriteAfter["ZN_summit.cfg.new"] = 12889; }},
    {"StaticCannotBeCreated", [](sim::Files& f) { f.failCreate.insert("ZN_staticIP.cfg.new"); }},
    {"StaticFirstWriteFails", [](sim::Files& f) { f.failWriteAfter["ZN_staticIP.cfg.new"] = 0; }},
    {"StaticWriteFailsPartWay", [](sim::Files& f) { f.failWriteAfter["ZN_staticIP.cfg.new"] = 4000; }},
    {"StaticWriteFailsAtTheLastByte", [](sim::Files& f) { f.failWriteAfter["ZN_staticIP.cfg.new"] = 7859; }},
    {"SummitCannotBeReplaced", [](sim::Files& f) { f.failReplace.insert("ZN_summit.cfg"); }},
};

// GoogleTest finds this function through the parameter's type and prints the row's name; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const ExportFault& fault, std::ostream* out) { *out << fault.name; }

class ExportFaultTest : public BackupTest, public ::testing::WithParamInterface<ExportFault> {};

TEST_P(ExportFaultTest, EarlierPairStaysByteForByte) {
    initialise();
    addThreeProfiles();
    ASSERT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_SUCCESS);
    // Read from the host, because one of the faults takes the volume away from the device and the
    // files still have to be compared afterwards.
    const Bytes oldSummit = hostFile("ZN_summit.cfg").value();
    const Bytes oldStatic = hostFile("ZN_staticIP.cfg").value();
    addProfile("Delta", "10.0.0.44");  // so that a new backup differs from the old one

    // The fault is set only now: the earlier export had to succeed to give the pair that must
    // survive.
    GetParam().inject(device.files);
    EXPECT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_FAIL);

    EXPECT_EQ(hostFile("ZN_summit.cfg").value(), oldSummit);
    EXPECT_EQ(hostFile("ZN_staticIP.cfg").value(), oldStatic);
    EXPECT_EQ(nandFiles(), (std::set<std::string>{"ZN_summit.cfg", "ZN_staticIP.cfg"}));
}

// The generator turns each row's name into part of the test name, so names in the table must be
// unique and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Faults, ExportFaultTest, ::testing::ValuesIn(kExportFaults),
                         [](const ::testing::TestParamInfo<ExportFault>& info) { return std::string(info.param.name); });

TEST_F(BackupTest, ExportWithoutTheNandFolderFailsAndCreatesNothing) {
    initialise();
    addThreeProfiles();
    // Only the host folder goes; the device still lists the volume. The export must not create the
    // folder again in order to succeed.
    std::filesystem::remove_all(nand());
    EXPECT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_FAIL);
    EXPECT_FALSE(std::filesystem::exists(nand()));
}

// The exports' working records live on the heap: a heap without room for them fails the call
// before it reads, writes or repairs anything.
TEST_F(BackupTest, AHeapWithoutRoomFailsExportAndImportBeforeTheyChangeAnything) {
    initialise();
    addThreeProfiles();
    ASSERT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_SUCCESS);
    addProfile("Delta", "10.0.0.44");  // what a new export would add, and an import take away
    // A replace left half done by an earlier export, which a call with its records would finish.
    device.files.write("\\Nand\\ZN_summit.cfg.new", Bytes(kSummitBytes, 0x33));
    // The baseline is taken after the temporary was planted, so the planted file counts as part of
    // the state that must not change.
    const auto summit = device.files.read(kSummit), staticIp = device.files.read(kStaticIp);
    const std::set<std::string> files = nandFiles();
    const uint64_t changes = reg.changeCount;
    const std::size_t requests = device.radio.requests.size(), rebinds = device.network.rebinds.size();
    // Copies the in-memory static table as raw bytes. The table lives in a local variable while
    // the pointer into it is in use.
    const auto tableBytes = [] {
        const auto table = testsupport::StaticIpTableNow();
        const auto* bytes = reinterpret_cast<const uint8_t*>(table.data());
        return Bytes(bytes, bytes + table.size() * sizeof table[0]);
    };
    const Bytes table = tableBytes();

    device.heapExhausted = true;
    // Both calls run against the same baseline, so a change made by the export would also show in
    // the import's round.
    for (int32_t (*call)() : {&ZNAPIWLAN_ExportConfig, &ZNAPIWLAN_ImportConfig}) {
        EXPECT_EQ(call(), RADIO_FAIL);
        EXPECT_EQ(device.files.read(kSummit), summit);
        EXPECT_EQ(device.files.read(kStaticIp), staticIp);
        EXPECT_EQ(nandFiles(), files);
        EXPECT_EQ(reg.changeCount, changes);
        EXPECT_EQ(device.radio.requests.size(), requests);
        EXPECT_EQ(device.network.rebinds.size(), rebinds);
        EXPECT_EQ(tableBytes(), table);
    }
    device.heapExhausted = false;
    // The same import now succeeds and Delta is gone, which shows that the failures came from the
    // heap alone and that the planted 0x33 bytes were not taken for the backup.
    EXPECT_EQ(ZNAPIWLAN_ImportConfig(), RADIO_SUCCESS);
    EXPECT_EQ(profileNames(), (std::vector<std::string>{"Alpha", "Bravo", "Charlie"}));
}

TEST_F(BackupTest, ClosedGateTouchesNoFile) {
    // No ZNAPIWLAN_Init: the gate is as a freshly loaded library has it.
    device.files.write(kSummit, Bytes(kSummitBytes, 0x11));
    // Both files have their full length, so a refusal cannot be put down to a missing or short
    // file.
    device.files.write(kStaticIp, Bytes(kStaticBytes, 0x22));
    const uint64_t changes = reg.changeCount;
    EXPECT_EQ(ZNAPIWLAN_ExportConfig(), MODULE_NOT_SUPPORTED);
    EXPECT_EQ(ZNAPIWLAN_ImportConfig(), MODULE_NOT_SUPPORTED);
    EXPECT_EQ(device.files.read(kSummit), Bytes(kSummitBytes, 0x11));
    EXPECT_EQ(device.files.read(kStaticIp), Bytes(kStaticBytes, 0x22));
    EXPECT_EQ(nandFiles(), (std::set<std::string>{"ZN_summit.cfg", "ZN_staticIP.cfg"}));
    EXPECT_EQ(reg.changeCount, changes);
    EXPECT_TRUE(device.radio.requests.empty());
    EXPECT_TRUE(device.network.rebinds.empty());

    // The same on a device whose module the library does not serve.
    reg.setDword("QARN\\DIPSW", "Wifi", 1);
    // Here ZNAPIWLAN_Init does run, but returns 0 and leaves the gate closed. The registry count
    // is not compared again, because the test itself has just written a value.
    ASSERT_EQ(ZNAPIWLAN_Init(), 0);
    EXPECT_EQ(ZNAPIWLAN_ExportConfig(), MODULE_NOT_SUPPORTED);
    EXPECT_EQ(ZNAPIWLAN_ImportConfig(), MODULE_NOT_SUPPORTED);
    EXPECT_EQ(device.files.read(kSummit), Bytes(kSummitBytes, 0x11));
    EXPECT_EQ(nandFiles(), (std::set<std::string>{"ZN_summit.cfg", "ZN_staticIP.cfg"}));
}

// ---- A power loss during an export -------------------------------------------------

// The files of "\Nand" as they stand, by name.
using NandState = std::map<std::string, Bytes>;

class PowerLossTest : public BackupTest, public ::testing::WithParamInterface<int> {
protected:
    NandState nandState() const {
        NandState state;
        for (const std::string& name : nandFiles()) state[name] = hostFile(name).value_or(Bytes{});
        return state;
    }
    // Empties the folder first, so a file that is absent from the state, such as a leftover
    // temporary, is really gone. The files are written through the device, which therefore needs
    // its power on.
    void putNand(const NandState& state) {
        std::filesystem::remove_all(nand());
        std::filesystem::create_directories(nand());
        for (const auto& file : state) device.files.write(std::string("\\Nand\\") + file.first, file.second);
    }
    // After the power comes back the library starts afresh, as on a handheld that rebooted.
    void reboot() {
        // Power comes back before the library is reset and initialised, so that nothing in the
        // fresh start runs against a dead volume.
        device.files.restorePower();
        testsupport::ResetLibraryForLoad();
        initialise();
    }
};

// An export that loses its power after call n of the volume's, for every n up to past its
// last call; then the next export, and in its place the next import, find a whole pair: the
// old one or the new, never one file of each, and leave no temporary behind.
TEST_P(PowerLossTest, NextExportOrImportFindsAWholePair) {
    initialise();
    addThreeProfiles();
    ASSERT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_SUCCESS);
    // Complete pairs from two undisturbed exports, with and without Delta. They are the only two
    // results the test accepts later.
    const NandState oldPair = nandState();
    addProfile("Delta", "10.0.0.44");
    ASSERT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_SUCCESS);
    const NandState newPair = nandState();
    // Both files must differ between the pairs. If one were the same in each, a mix of old and new
    // could not be told from a whole pair.
    ASSERT_NE(oldPair.at("ZN_summit.cfg"), newPair.at("ZN_summit.cfg"));
    ASSERT_NE(oldPair.at("ZN_staticIP.cfg"), newPair.at("ZN_staticIP.cfg"));

    putNand(oldPair);
    // Counted from here, after the old pair was put back, so that n refers to the calls of the
    // export alone. The registry still holds Delta, so this export is on its way from the old pair
    // to the new one.
    device.files.calls = 0;
    device.files.powerLossAfter = uint64_t(GetParam());
    const int32_t cut = ZNAPIWLAN_ExportConfig();
    // Taken before the reboot and straight from the host, so it is the folder exactly as the power
    // loss left it, with any temporaries or marker. The second half of the test starts from it
    // again.
    const NandState left = nandState();
    // Lost after the pair was in place (removing the marker), the export has done its work.
    if (cut == RADIO_SUCCESS) {
        EXPECT_EQ(left.at("ZN_summit.cfg"), newPair.at("ZN_summit.cfg"));
        EXPECT_EQ(left.at("ZN_staticIP.cfg"), newPair.at("ZN_staticIP.cfg"));
    }
    reboot();

    ASSERT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_SUCCESS);
    // Compares the whole folder, names included, so a leftover temporary fails the test just as a
    // wrong file does.
    EXPECT_EQ(nandState(), newPair);

    // Puts the interrupted state back, since the export above has already repaired it; the import
    // must manage the repair by itself.
    putNand(left);
    const int32_t imported = ZNAPIWLAN_ImportConfig();
    EXPECT_TRUE(imported == RADIO_SUCCESS || imported == RADIO_POWER_CYCLE_NEEDED) << imported;
    const NandState found = nandState();
    EXPECT_TRUE(found == oldPair || found == newPair) << "files: " << found.size();
    // The live device has four profiles before this import. Three afterwards means that the old
    // pair was really read, four that the new one was.
    EXPECT_EQ(profileNames().size(), found == oldPair ? 3u : 4u);
}

// An export makes fewer than 40 calls of the volume: the last cases lose no power at all.
INSTANTIATE_TEST_SUITE_P(EveryCall, PowerLossTest, ::testing::Range(0, 40));

TEST_F(BackupTest, AnExportMakesFewerThanFortyCallsOfTheVolume) {
    initialise();
    addThreeProfiles();
    device.files.calls = 0;
    ASSERT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_SUCCESS);
    // Guards the range used above: with 40 calls or more, a loss after the later ones would go
    // untested. The lower limit catches a counter that has stopped counting.
    EXPECT_LT(device.files.calls, 40u);
    EXPECT_GT(device.files.calls, 10u);
    std::printf("[ figures  ] an export makes %llu calls of the volume\n", (unsigned long long)device.files.calls);
}

// ---- Export, then import ------------------------------------------------------------

TEST_F(BackupTest, ImportRestoresWhatExportSaved) {
    initialise();
    // The values differ from those set again after the export, for instance 80 here and 60 later,
    // so an import that skipped them would be noticed.
    reg.setDword(kGlobalKey, "RoamTrigger", 80);
    reg.setDword(kGlobalKey, "autoProfile", 0x7);
    reg.setString(kGlobalKey, "certPath", "\\Windows\\ca.cer");
    reg.setString(kThirdPartyKey, "ClientName", "Scanner7");
    reg.setDword(kThirdPartyKey, "RadioMode", 3);
    addThreeProfiles();
    // Bravo is active when the backup is made, yet the test expects profile 1, Alpha, to be active
    // after the import: the active profile is not carried over.
    ASSERT_EQ(ZNAPIWLAN_ActiveConfig(u"Bravo"), RADIO_SUCCESS);

    znwlan::GlobalSettings global;
    znwlan::GetGlobalSettings(&global);
    znwlan::ThirdPartySettings thirdParty;
    znwlan::GetThirdPartySettings(&thirdParty);
    znwlan::RadioConfig profiles[20];
    std::memset(profiles, 0, sizeof profiles);
    int32_t count = 0;
    znwlan::ListRadioConfigs(profiles, &count);
    ASSERT_EQ(count, 3);
    std::vector<std::map<std::string, sim::RegValue>> staticKeys;
    // Whole static keys are kept for the comparison, so Bravo's DHCP entry is checked as closely
    // as the two static ones.
    for (int n = 1; n <= 3; ++n) staticKeys.push_back(keyValues(StaticKey(n)));
    ASSERT_EQ(reg.string(StaticKey(3), "IPv4addr"), "10.0.0.33");

    ASSERT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_SUCCESS);

    // The live configuration moves on.
    ASSERT_EQ(ZNAPIWLAN_DeleteConfig(u"Charlie"), RADIO_SUCCESS);
    addProfile("Delta", "10.0.0.44");
    ASSERT_EQ(ZNAPIWLAN_ConnectAP(u"ZN-Guest", nullptr, 0), RADIO_SUCCESS);
    reg.setDword(kGlobalKey, "RoamTrigger", 60);
    reg.setDword(kThirdPartyKey, "RadioMode", 4);
    reg.setString(kThirdPartyKey, "ClientName", "Other");
    ASSERT_EQ(profileNames(), (std::vector<std::string>{"Alpha", "Bravo", "Delta", "ZN-Guest"}));
    // Baselines are taken after all the changes above, so only what the import itself does is
    // counted.
    const auto tcpIp = keyValues(kTcpIpKey);
    const std::size_t requests = device.radio.requests.size();
    const std::size_t rebinds = device.network.rebinds.size();
    const std::size_t lines = device.debugLines.size();

    ASSERT_EQ(ZNAPIWLAN_ImportConfig(), RADIO_SUCCESS);

    EXPECT_EQ(profileNames(), (std::vector<std::string>{"Alpha", "Bravo", "Charlie"}));
    znwlan::RadioConfig restored[20];
    std::memset(restored, 0, sizeof restored);
    znwlan::ListRadioConfigs(restored, &count);
    ASSERT_EQ(count, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(BytesOf(restored[i]), BytesOf(profiles[i])) << i;
    znwlan::GlobalSettings globalAfter;
    znwlan::GetGlobalSettings(&globalAfter);
    EXPECT_EQ(BytesOf(globalAfter), BytesOf(global));
    znwlan::ThirdPartySettings thirdPartyAfter;
    znwlan::GetThirdPartySettings(&thirdPartyAfter);
    EXPECT_EQ(BytesOf(thirdPartyAfter), BytesOf(thirdParty));
    EXPECT_EQ(reg.dword(kStaticIpKey, "NumConfigs"), 3u);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(keyValues(StaticKey(n)), staticKeys[std::size_t(n - 1)]) << n;

    // Profile 1 of the file is the active one, and the driver was told after the settings.
    EXPECT_EQ(reg.dword(kConfigsKey, "ActiveConfig"), 1u);
    // Exactly two requests in this order, -1 and then 1. The helper skips requests with another
    // code or payload size, so those may come in between.
    EXPECT_EQ(appliedIndices(requests), (std::vector<int32_t>{-1, 1}));
    ASSERT_EQ(device.network.rebinds.size(), rebinds + 1);
    EXPECT_EQ(device.network.rebinds.back(), std::vector<std::string>{"SDCSD40N1"});
    EXPECT_EQ(std::vector<std::string>(device.debugLines.begin() + std::ptrdiff_t(lines), device.debugLines.end()),
              std::vector<std::string>{kConnectLine});
    // Alpha's static address waits for its next activation.
    EXPECT_EQ(keyValues(kTcpIpKey), tcpIp);

    // The restored table is the exported one: a second export gives the same files.
    const Bytes summit = device.files.read(kSummit).value();
    const Bytes staticIp = device.files.read(kStaticIp).value();
    // With the restored state equal to the saved one, exporting again must reproduce both files
    // byte for byte, including zeroed slots and record tails.
    ASSERT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_SUCCESS);
    EXPECT_EQ(device.files.read(kSummit), summit);
    EXPECT_EQ(device.files.read(kStaticIp), staticIp);
}

// ---- Import failures, in the order the import meets them ----------------------------

struct BackupPair {
    // An empty optional means that the file is absent; an empty vector is a file of zero bytes.
    // The import answers them differently: RADIO_FAIL for the first, RADIO_BAD_CONFIG for the
    // second.
    std::optional<Bytes> summit;
    std::optional<Bytes> staticIp;
};

// How far an import got before it stopped.
enum class Applied { Nothing, Global, GlobalAndThirdParty, SettingsAndProfiles, Everything };

struct ImportCase {
    const char* name;
    // Damages the in-memory copies, or sets a read or open fault on the device, before the files
    // are written.
    void (*prepare)(BackupPair& files, sim::Files& faults);
    int32_t result;
    Applied applied;
};

// The import applies section by section and does not take earlier sections back. An invalid
// third-party block therefore leaves the new global settings in place, and a count of 0 or 21
// leaves both settings blocks applied but no profile. The first file may end after its last
// counted profile.
const ImportCase kImportCases[] = {
    {"Complete", [](BackupPair&, sim::Files&) {}, RADIO_SUCCESS, Applied::Everything},
    {"FirstFileEndsAfterTheProfiles",
     [](BackupPair& f, sim::Files&) { f.summit->resize(kProfilesAt + 3 * kProfileBytes); }, RADIO_SUCCESS,
     Applied::Everything},
    {"FirstFileMissing", [](BackupPair& f, sim::Files&) { f.summit.reset(); }, RADIO_FAIL, Applied::Nothing},
    {"FirstFileCannotBeOpened", [](BackupPair&, sim::Files& s) { s.failOpen.insert("ZN_summit.cfg"); }, RADIO_FAIL,
     Applied::Nothing},
    {"ReadErrorInTheFirstFile", [](BackupPair&, sim::Files& s) { s.failReadAfter["ZN_summit.cfg"] = 5000; },
     RADIO_FAIL, Applied::Nothing},
    {"EmptyFirstFile", [](BackupPair& f, sim::Files&) { f.summit->clear(); }, RADIO_BAD_CONFIG, Applied::Nothing},
    {"GlobalSettingsInvalid", [](BackupPair& f, sim::Files&) { PutLe32(*f.summit, 0, 255); }, RADIO_BAD_CONFIG,
     Applied::Nothing},
    {"ThirdPartyInvalid", [](BackupPair& f, sim::Files&) { PutLe32(*f.summit, kThirdPartyAt + 21, 2); },
     RADIO_BAD_CONFIG, Applied::Global},
    {"CountZero", [](BackupPair& f, sim::Files&) { PutLe32(*f.summit, kCountAt, 0); }, RADIO_FAIL,
     Applied::GlobalAndThirdParty},
    {"CountTwentyOne", [](BackupPair& f, sim::Files&) { PutLe32(*f.summit, kCountAt, 21); }, RADIO_FAIL,
     Applied::GlobalAndThirdParty},
    {"FirstFileEndsBeforeTheCount", [](BackupPair& f, sim::Files&) { f.summit->resize(kCountAt); }, RADIO_FAIL,
     Applied::GlobalAndThirdParty},
    {"DuplicateNames",
     [](BackupPair& f, sim::Files&) {
         // Copies only the 33-byte name from the first record over the second, so the file holds
         // Alpha twice while the rest of the second record is still Bravo's.
         std::copy_n(f.summit->begin() + kProfilesAt, 33, f.summit->begin() + kProfilesAt + kProfileBytes);
     },
     RADIO_BAD_NAME, Applied::GlobalAndThirdParty},
    {"RecordInvalid", [](BackupPair& f, sim::Files&) { PutLe32(*f.summit, kProfilesAt + 2 * kProfileBytes + 83, 2); },
     RADIO_BAD_CONFIG, Applied::GlobalAndThirdParty},
    {"StaticFileMissing", [](BackupPair& f, sim::Files&) { f.staticIp.reset(); }, RADIO_FAIL,
     Applied::SettingsAndProfiles},
    {"ReadErrorInTheStaticFile", [](BackupPair&, sim::Files& s) { s.failReadAfter["ZN_staticIP.cfg"] = 2000; },
     RADIO_FAIL, Applied::SettingsAndProfiles},
};

void PrintTo(const ImportCase& c, std::ostream* out) { *out << c.name; }

class ImportCaseTest : public BackupTest, public ::testing::WithParamInterface<ImportCase> {
protected:
    // A backup of Alpha, Bravo and Charlie whose settings differ from the live ones, on a
    // device where Charlie has since been deleted.
    void SetUp() override {
        initialise();
        addThreeProfiles();
        ASSERT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_SUCCESS);
        files.summit = device.files.read(kSummit);
        files.staticIp = device.files.read(kStaticIp);
        // Only the copies in memory are patched. The device keeps 70 and no third-party key, as
        // asserted below, so 77 and 3 can come from nowhere but the import.
        PutLe32(*files.summit, 16, 77);                 // RoamTrigger
        PutLe32(*files.summit, kThirdPartyAt + 29, 3);  // RadioMode
        ASSERT_EQ(ZNAPIWLAN_DeleteConfig(u"Charlie"), RADIO_SUCCESS);
        ASSERT_EQ(reg.dword(kGlobalKey, "RoamTrigger"), 70u);
        ASSERT_FALSE(reg.keyExists(kThirdPartyKey));
        ASSERT_FALSE(reg.keyExists(ProfileKey(3)));
    }

    void writeFiles() {
        // The export in SetUp has left both files on the volume. They are removed first, or a case
        // whose file should be missing would find the old one.
        std::filesystem::remove(nand() / "ZN_summit.cfg");
        std::filesystem::remove(nand() / "ZN_staticIP.cfg");
        if (files.summit) device.files.write(kSummit, *files.summit);
        if (files.staticIp) device.files.write(kStaticIp, *files.staticIp);
    }

    BackupPair files;
};

TEST_P(ImportCaseTest, StopsWhereTheFileFails) {
    const ImportCase& c = GetParam();
    // Has to run before writeFiles, which puts the edited copies on the volume.
    c.prepare(files, device.files);
    writeFiles();
    const uint64_t changes = reg.changeCount;
    const std::size_t requests = device.radio.requests.size();
    const std::size_t rebinds = device.network.rebinds.size();
    const std::size_t lines = device.debugLines.size();

    EXPECT_EQ(ZNAPIWLAN_ImportConfig(), c.result);

    if (c.applied == Applied::Nothing) {
        EXPECT_EQ(reg.changeCount, changes);
        EXPECT_EQ(device.radio.requests.size(), requests);
    }
    // These comparisons rely on the enumerators being declared in the order the import works
    // through the file; a new stage belongs in its proper place among them.
    const bool global = c.applied >= Applied::Global;
    const bool thirdParty = c.applied >= Applied::GlobalAndThirdParty;
    const bool profiles = c.applied >= Applied::SettingsAndProfiles;
    const bool everything = c.applied == Applied::Everything;
    EXPECT_EQ(reg.dword(kGlobalKey, "RoamTrigger"), global ? 77u : 70u);
    EXPECT_EQ(reg.dword(kThirdPartyKey, "RadioMode"), thirdParty ? std::optional<uint32_t>(3) : std::nullopt);
    // Once the profiles are in, they stay, even if the static file then fails. Alpha keeps its
    // address in that case too, from the static key already on the device.
    if (profiles) {
        EXPECT_EQ(profileNames(), (std::vector<std::string>{"Alpha", "Bravo", "Charlie"}));
        EXPECT_EQ(reg.dword(kConfigsKey, "ActiveConfig"), 1u);
        EXPECT_EQ(reg.dword(kStaticIpKey, "NumConfigs"), 3u);
        EXPECT_EQ(reg.string(StaticKey(1), "IPv4addr"), "10.0.0.11");
    } else {
        EXPECT_EQ(profileNames(), (std::vector<std::string>{"Alpha", "Bravo"}));
        EXPECT_FALSE(reg.keyExists(ProfileKey(3)));
    }
    // The rebind and the debug line belong to the very end of the import, so a static file that
    // fails must prevent both.
    EXPECT_EQ(device.network.rebinds.size(), rebinds + (everything ? 1 : 0));
    EXPECT_EQ(device.debugLines.size(), lines + (everything ? 1 : 0));
    if (everything) {
        EXPECT_EQ(device.debugLines.back(), kConnectLine);
        // Charlie's address is checked only here, because without the static file its entry falls
        // back to DHCP with no address.
        EXPECT_EQ(reg.string(StaticKey(3), "Profilename"), "Charlie");
        EXPECT_EQ(reg.string(StaticKey(3), "IPv4addr"), "10.0.0.33");
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ImportCaseTest, ::testing::ValuesIn(kImportCases),
                         [](const ::testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });

// A static file that does not hold all 20 records is damaged: the import reports it as it
// reports a missing one, and no static setting is lost to the records it lacks.
TEST_F(BackupTest, StaticFileThatEndsEarlyIsRefusedAndDestroysNoStaticSetting) {
    initialise();
    addProfile("Alpha", "10.0.0.11");
    addProfile("Bravo", "10.0.0.22");
    addProfile("Charlie", "10.0.0.33");
    ASSERT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_SUCCESS);
    const Bytes staticIp = device.files.read(kStaticIp).value();
    std::vector<std::map<std::string, sim::RegValue>> staticKeys;
    for (int n = 1; n <= 3; ++n) staticKeys.push_back(keyValues(StaticKey(n)));

    // Within the third record, within the first, at the end of the 20th entry, one byte short.
    for (std::size_t length : {std::size_t(786), std::size_t(0), std::size_t(7767), kStaticBytes - 1}) {
        SCOPED_TRACE(length);
        device.files.write(kStaticIp, Bytes(staticIp.begin(), staticIp.begin() + std::ptrdiff_t(length)));
        const std::size_t rebinds = device.network.rebinds.size();
        const std::size_t lines = device.debugLines.size();

        EXPECT_EQ(ZNAPIWLAN_ImportConfig(), RADIO_FAIL);
        // The first file is intact, so each round gets past the profiles and fails only at the
        // static file. The three static keys must come through that unchanged.
        for (int n = 1; n <= 3; ++n) EXPECT_EQ(keyValues(StaticKey(n)), staticKeys[std::size_t(n - 1)]) << n;
        EXPECT_EQ(device.network.rebinds.size(), rebinds);
        EXPECT_EQ(device.debugLines.size(), lines);
        // Each profile still takes its own address at its next activation.
        ASSERT_EQ(ZNAPIWLAN_ActiveConfig(u"Charlie"), RADIO_SUCCESS);
        EXPECT_EQ(reg.string(kTcpIpKey, "IpAddress"), "10.0.0.33");
        ASSERT_EQ(ZNAPIWLAN_ActiveConfig(u"Alpha"), RADIO_SUCCESS);
        EXPECT_EQ(reg.string(kTcpIpKey, "IpAddress"), "10.0.0.11");
    }
}

TEST_F(BackupTest, ImportWithoutTheStaticFileSynchronisesFromTheExistingKeys) {
    initialise();
    addThreeProfiles();
    ASSERT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_SUCCESS);
    ASSERT_EQ(ZNAPIWLAN_DeleteConfig(u"Charlie"), RADIO_SUCCESS);  // static key 3 now lies beyond the count
    std::filesystem::remove(nand() / "ZN_staticIP.cfg");
    const std::size_t rebinds = device.network.rebinds.size();

    EXPECT_EQ(ZNAPIWLAN_ImportConfig(), RADIO_FAIL);
    EXPECT_EQ(profileNames(), (std::vector<std::string>{"Alpha", "Bravo", "Charlie"}));
    EXPECT_EQ(reg.string(StaticKey(1), "IPv4addr"), "10.0.0.11");
    EXPECT_EQ(reg.string(StaticKey(3), "Profilename"), "Charlie");
    // Key 3 still held Charlie's old entry when the import ran, but lay beyond the count of two.
    // It is not taken up again: Charlie gets a fresh entry with DHCP on and no address.
    EXPECT_EQ(reg.dword(StaticKey(3), "DHCPenable"), 1u);
    EXPECT_EQ(reg.string(StaticKey(3), "IPv4addr"), "");
    EXPECT_EQ(testsupport::U(testsupport::StaticIpTableNow()[2].Profilename), "Charlie");
    EXPECT_EQ(device.network.rebinds.size(), rebinds);
}

TEST_F(BackupTest, StaticFileEntriesStayInTheTableUntilTheNextSynchronisation) {
    initialise();
    addThreeProfiles();
    ASSERT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_SUCCESS);
    // A static file with an entry for a profile the backup does not hold, past the count.
    Bytes staticIp = device.files.read(kStaticIp).value();
    znwlan::StaticIpConfig extra{};
    const std::u16string name = u"Elsewhere";
    std::copy(name.begin(), name.end(), extra.Profilename);
    const std::u16string ip = u"10.9.9.9";
    std::copy(ip.begin(), ip.end(), extra.IPv4addr);
    // Index 5 is the sixth record, so its registry key would be number 6. The tail of the record
    // before it still holds zeros and no longer matches this entry; the import accepts the file
    // regardless.
    std::memcpy(staticIp.data() + 5 * kStaticRecordBytes, &extra, sizeof extra);
    device.files.write(kStaticIp, staticIp);

    ASSERT_EQ(ZNAPIWLAN_ImportConfig(), RADIO_SUCCESS);
    EXPECT_EQ(testsupport::U(testsupport::StaticIpTableNow()[5].Profilename), "Elsewhere");
    // The import loads the whole table into memory but writes keys only up to the profile count,
    // here 3. The stray entry thus exists in memory alone until ZNAPIWLAN_Init synchronises the
    // table with the profiles and clears it.
    EXPECT_FALSE(reg.keyExists(StaticKey(6)));
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    EXPECT_EQ(testsupport::U(testsupport::StaticIpTableNow()[5].Profilename), "");
}

}  // namespace
