// The two backup files on "\Nand" on both platforms: what ZNAPIWLAN_ExportConfig writes,
// what ZNAPIWLAN_ImportConfig makes of it again, and where an import stops.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ZN_WLanAPI/src/driver/default_admin_password.h"
#include "deviceadmin/backup_layout.h"
#include "portable/platform_test.h"
#include "portable/profile_input.h"


namespace {

using portable::kConfigsKey;
using portable::kStaticIpKey;
using portable::ProfileKey;
using portable::StaticKey;
using portable::Z;

constexpr const char16_t* kSummit = u"\\Nand\\ZN_summit.cfg";
constexpr const char16_t* kStaticIpFile = u"\\Nand\\ZN_staticIP.cfg";
constexpr const char16_t* kGlobalConfig = u"Comm\\SDCCF10G1\\Parms\\Configs\\GlobalConfig";
constexpr const char16_t* kThirdPartyConfig = u"Comm\\SDCCF10G1\\Parms\\Configs\\ThirdPartyConfig";
constexpr const char16_t* kRadioTcpIp = u"Comm\\SDCSD40N1\\Parms\\TcpIp";

using backuplayout::kCountAt;
using backuplayout::kProfileBytes;
using backuplayout::kProfilesAt;
using backuplayout::kStaticBytes;
using backuplayout::kStaticRecordBytes;
using backuplayout::kSummitBytes;
using backuplayout::kThirdPartyAt;

void PutLe32(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = uint8_t(value >> (8 * i));
}

uint32_t Le32At(const std::vector<uint8_t>& bytes, std::size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

std::string TextAt(const std::vector<uint8_t>& bytes, std::size_t at) {
    return std::string(reinterpret_cast<const char*>(bytes.data() + at));
}

std::u16string WideAt(const std::vector<uint8_t>& bytes, std::size_t at) {
    std::u16string text;
    for (; bytes[at] != 0 || bytes[at + 1] != 0; at += 2) text.push_back(char16_t(bytes[at] | bytes[at + 1] << 8));
    return text;
}

bool AllZero(const std::vector<uint8_t>& bytes, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
        if (bytes[i] != 0) return false;
    return true;
}

// The first file of a device whose registry holds nothing: the default GlobalSettings, the
// default ThirdPartyConfig settings, no profile.
std::vector<uint8_t> DefaultSummitFile() {
    struct Default {
        std::size_t at;
        uint32_t value;
    };
    const Default defaults[] = {
        {0, 2346},  {4, 2347},   {8, 3},      {12, 3},      {16, 70},   {20, 10},  {24, 10},  {40, 32},
        {44, 5000}, {48, 1000},  {52, 1},     {56, 1},      {64, 100},  {72, 1},   {76, 2},   {84, 3},
        {92, 60000}, {297, 65535}, {301, 8},  {305, 10},    {313, 9},   {317, 1},  {321, 1},  {325, 8},
        {337, 1},   {345, 120},  {357, 100},  {369, 1},
        // ThirdPartyConfig: PowerSave 2, RadioMode 5.
        {kThirdPartyAt + 17, 2}, {kThirdPartyAt + 29, 5},
    };
    std::vector<uint8_t> file(kSummitBytes, 0);
    for (const Default& d : defaults) PutLe32(file, d.at, d.value);
    // adminPWD at 169: the text's length, the text at 173, dataOffset 0.
    const char password[] = ZNWLAN_DEFAULT_ADMIN_PASSWORD;
    PutLe32(file, 169, uint32_t(sizeof password - 1));
    std::memcpy(file.data() + 173, password, sizeof password - 1);
    return file;
}

class BackupFilesOnPlatform : public portable::PlatformTest {
protected:
    // Three profiles, one of them static, and some settings away from their defaults.
    static void SetUpConfiguration() {
        ASSERT_EQ(ZNAPIWLAN_Init(), 1);
        const AddConfigInfo office = portable::DhcpInput(u"ZN-Office", ZNWLAN_SECURITY_PSK, u"correct horse battery");
        ASSERT_EQ(ZNAPIWLAN_AddConfig(Z(u"Office"), &office), RADIO_SUCCESS);
        const AddConfigInfo lager = portable::StaticInput(u"ZN-Lager", portable::kLagerAddresses);
        ASSERT_EQ(ZNAPIWLAN_AddConfig(Z(u"Lager"), &lager), RADIO_SUCCESS);
        const AddConfigInfo lab = portable::DhcpInput(u"ZN-Lab", ZNWLAN_SECURITY_WEP, u"0123456789");
        ASSERT_EQ(ZNAPIWLAN_AddConfig(Z(u"Lab"), &lab), RADIO_SUCCESS);
        SetDword(kGlobalConfig, u"RoamTrigger", 80);
        SetDword(kGlobalConfig, u"polledIRQ", 7);
        SetString(kThirdPartyConfig, u"ClientName", u"Handheld7");
        SetDword(kThirdPartyConfig, u"TxPower", 20);
    }

    // Every value of the profile keys 1 to n, by key and name.
    static std::map<std::u16string, std::vector<uint8_t>> ProfileValues(int n) {
        std::map<std::u16string, std::vector<uint8_t>> values;
        for (int i = 1; i <= n; ++i) {
            const std::u16string key = ProfileKey(i);
            for (const std::u16string& name : ValueNames(key.c_str()))
                values[key + u"|" + name] = Bytes(key.c_str(), name.c_str()).value_or(std::vector<uint8_t>{});
        }
        return values;
    }

    // A device that has lost its radio configuration and its static IP keys.
    static void Wipe() {
        if (KeyExists(u"Comm")) DeleteKey(u"Comm");
        DeleteKey(kStaticIpKey);
    }

    static void ExpectStatic(int n, const char16_t* name, uint32_t dhcp, const char16_t* ip) {
        EXPECT_EQ(String(StaticKey(n).c_str(), u"Profilename"), name) << n;
        EXPECT_EQ(Dword(StaticKey(n).c_str(), u"DHCPenable"), dhcp) << n;
        EXPECT_EQ(String(StaticKey(n).c_str(), u"IPv4addr"), ip) << n;
    }
};

TEST_F(BackupFilesOnPlatform, ExportOfAnEmptyRegistryWritesTheDefaults) {
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    EXPECT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_SUCCESS);
    const auto summit = FileBytes(kSummit);
    ASSERT_TRUE(summit);
    ASSERT_EQ(summit->size(), kSummitBytes);
    EXPECT_EQ(*summit, DefaultSummitFile());
    EXPECT_EQ(Le32At(*summit, 0), 2346u);   // Frag
    EXPECT_EQ(Le32At(*summit, 4), 2347u);   // RTS
    EXPECT_EQ(Le32At(*summit, 52), 1u);     // RadioState
    EXPECT_EQ(FileBytes(kStaticIpFile), std::vector<uint8_t>(kStaticBytes, 0));
    // Reading the settings wrote none of them.
    EXPECT_FALSE(KeyExists(u"Comm"));
}

TEST_F(BackupFilesOnPlatform, ExportThenImportRestoresTheConfiguration) {
    SetUpConfiguration();
    const auto before = ProfileValues(3);
    ASSERT_EQ(before.size(), 3u * 14u);
    ASSERT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_SUCCESS);

    const auto summit = FileBytes(kSummit);
    ASSERT_TRUE(summit);
    ASSERT_EQ(summit->size(), kSummitBytes);
    EXPECT_EQ(Le32At(*summit, 16), 80u);   // RoamTrigger
    EXPECT_EQ(Le32At(*summit, 309), 7u);   // polledIRQ, as read
    EXPECT_EQ(TextAt(*summit, kThirdPartyAt), "Handheld7");
    EXPECT_EQ(Le32At(*summit, kThirdPartyAt + 21), 20u);  // TxPower
    EXPECT_EQ(Le32At(*summit, kCountAt), 3u);
    const char* names[] = {"Office", "Lager", "Lab"};
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(TextAt(*summit, kProfilesAt + kProfileBytes * k), names[k]);
    EXPECT_TRUE(AllZero(*summit, kProfilesAt + 3 * kProfileBytes, kSummitBytes));

    const auto staticIp = FileBytes(kStaticIpFile);
    ASSERT_TRUE(staticIp);
    ASSERT_EQ(staticIp->size(), kStaticBytes);
    EXPECT_EQ(WideAt(*staticIp, kStaticRecordBytes), u"Lager");
    EXPECT_EQ(Le32At(*staticIp, kStaticRecordBytes + 68), 0u);  // DHCPenable
    EXPECT_EQ(WideAt(*staticIp, kStaticRecordBytes + 72), u"10.0.0.50");
    // Each record carries the head of the next one after its 300 bytes.
    EXPECT_TRUE(std::equal(staticIp->begin() + 300, staticIp->begin() + kStaticRecordBytes,
                           staticIp->begin() + kStaticRecordBytes));

    Wipe();
    EXPECT_EQ(ZNAPIWLAN_ImportConfig(), RADIO_SUCCESS);

    EXPECT_EQ(Dword(kConfigsKey, u"NumConfigs"), 3u);
    EXPECT_EQ(ProfileValues(3), before);
    EXPECT_FALSE(KeyExists(ProfileKey(4).c_str()));
    // The first profile is made the active one; no driver asks for a power cycle.
    EXPECT_EQ(Dword(kConfigsKey, u"ActiveConfig"), 1u);
    EXPECT_EQ(Dword(kConfigsKey, u"PowerCycled"), std::nullopt);

    EXPECT_EQ(Dword(kGlobalConfig, u"RoamTrigger"), 80u);
    EXPECT_EQ(Dword(kGlobalConfig, u"Frag"), 2346u);
    EXPECT_EQ(Dword(kGlobalConfig, u"RadioState"), 1u);
    EXPECT_EQ(Dword(kGlobalConfig, u"polledIRQ"), std::nullopt);  // the driver's own, never written
    EXPECT_EQ(Type(kGlobalConfig, u"adminPWD"), platform::kRegBinary);
    EXPECT_EQ(Bytes(kGlobalConfig, u"adminPWD").value_or(std::vector<uint8_t>{}).size(), 128u);
    EXPECT_EQ(String(kThirdPartyConfig, u"ClientName"), u"Handheld7");
    EXPECT_EQ(Dword(kThirdPartyConfig, u"TxPower"), 20u);
    EXPECT_EQ(Dword(kThirdPartyConfig, u"PowerSave"), 2u);
    EXPECT_EQ(Dword(kThirdPartyConfig, u"BitRate"), 0u);
    EXPECT_EQ(Dword(kThirdPartyConfig, u"RadioMode"), 5u);

    EXPECT_EQ(Dword(kStaticIpKey, u"NumConfigs"), 3u);
    ExpectStatic(1, u"Office", 1, u"");
    ExpectStatic(2, u"Lager", 0, u"10.0.0.50");
    EXPECT_EQ(String(StaticKey(2).c_str(), u"DNS2"), u"10.0.0.2");
    ExpectStatic(3, u"Lab", 1, u"");
    // The import leaves the adapter's settings to the next activation.
    EXPECT_FALSE(KeyExists(u"Comm\\SDCSD40N1\\Parms\\TcpIp"));

    // The restored table is the one the next export writes.
    ASSERT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_SUCCESS);
    EXPECT_EQ(FileBytes(kStaticIpFile), staticIp);
}

TEST_F(BackupFilesOnPlatform, ImportWithoutAUsableFirstFileChangesNothing) {
    struct Case {
        const char* what;
        const std::vector<uint8_t>* content;  // null: no file
        int32_t result;
    };
    const std::vector<uint8_t> empty;
    const Case cases[] = {
        {"no file", nullptr, RADIO_FAIL},
        // The all-zero global settings fail their check.
        {"empty file", &empty, RADIO_BAD_CONFIG},
    };
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    // A static file is there, but the import never gets as far as reading it.
    PutFile(kStaticIpFile, std::vector<uint8_t>(kStaticBytes, 0));
    for (const Case& c : cases) {
        platform::FileDelete(portable::Seam(kSummit));
        if (c.content != nullptr) PutFile(kSummit, *c.content);
        EXPECT_EQ(ZNAPIWLAN_ImportConfig(), c.result) << c.what;
        EXPECT_FALSE(KeyExists(u"Comm")) << c.what;
        EXPECT_EQ(ValueNames(kStaticIpKey), std::vector<std::u16string>{u"NumConfigs"}) << c.what;
        EXPECT_FALSE(KeyExists(StaticKey(1).c_str())) << c.what;
    }
}

TEST_F(BackupFilesOnPlatform, ImportOfNoProfilesAppliesOnlyTheSettings) {
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    std::vector<uint8_t> summit = DefaultSummitFile();
    PutLe32(summit, 16, 80);                 // RoamTrigger
    PutLe32(summit, kThirdPartyAt + 21, 5);  // TxPower
    PutFile(kSummit, summit);
    EXPECT_EQ(ZNAPIWLAN_ImportConfig(), RADIO_FAIL);
    EXPECT_EQ(Dword(kGlobalConfig, u"RoamTrigger"), 80u);
    EXPECT_EQ(Dword(kThirdPartyConfig, u"TxPower"), 5u);
    EXPECT_EQ(Dword(kConfigsKey, u"NumConfigs"), std::nullopt);
    EXPECT_EQ(Dword(kConfigsKey, u"ActiveConfig"), std::nullopt);
}

TEST_F(BackupFilesOnPlatform, ImportWithoutTheStaticFileRestoresTheProfilesOnly) {
    SetUpConfiguration();
    ASSERT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_SUCCESS);
    ASSERT_TRUE(platform::FileDelete(portable::Seam(kStaticIpFile)));
    Wipe();
    EXPECT_EQ(ZNAPIWLAN_ImportConfig(), RADIO_FAIL);
    EXPECT_EQ(Dword(kConfigsKey, u"NumConfigs"), 3u);
    EXPECT_EQ(Dword(kConfigsKey, u"ActiveConfig"), 1u);
    // The table follows the restored list from the keys that are left: none.
    EXPECT_EQ(Dword(kStaticIpKey, u"NumConfigs"), 3u);
    ExpectStatic(2, u"Lager", 1, u"");
}

void PutWide(std::vector<uint8_t>& bytes, std::size_t at, const std::u16string& text, std::size_t units) {
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t unit = i < text.size() ? text[i] : u'\0';
        bytes[at + 2 * i] = uint8_t(unit);
        bytes[at + 2 * i + 1] = uint8_t(unit >> 8);
    }
}

// A static file entry that names another profile than the one at its position leaves that
// profile's key as the synchronisation made it; an entry that names its own is written.
TEST_F(BackupFilesOnPlatform, StaticEntryOfAnotherNameLeavesTheProfilesKeyAlone) {
    SetUpConfiguration();
    ASSERT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_SUCCESS);
    std::vector<uint8_t> staticIp = FileBytes(kStaticIpFile).value();
    // Record 1 is Lager's position: another name and address. Record 2, Lab's, turns static.
    PutWide(staticIp, kStaticRecordBytes + 0, u"Other", 33);
    PutWide(staticIp, kStaticRecordBytes + 72, u"10.9.9.9", 16);
    PutLe32(staticIp, 2 * kStaticRecordBytes + 68, 0);
    PutWide(staticIp, 2 * kStaticRecordBytes + 72, u"10.0.0.77", 16);
    PutFile(kStaticIpFile, staticIp);

    EXPECT_EQ(ZNAPIWLAN_ImportConfig(), RADIO_SUCCESS);
    ExpectStatic(1, u"Office", 1, u"");
    ExpectStatic(2, u"Lager", 0, u"10.0.0.50");
    ExpectStatic(3, u"Lab", 0, u"10.0.0.77");
    // The table holds the file's entries until the next synchronisation.
    ASSERT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_SUCCESS);
    EXPECT_EQ(WideAt(FileBytes(kStaticIpFile).value(), kStaticRecordBytes), u"Other");
}

// A backup whose profiles stand in another order than the static entries (the list was
// renumbered between the synchronisation and the export, or the file was put together by a
// tool): on a device that lost its keys, each static entry goes to the key of the imported
// profile of its name, wherever that profile now stands; a name no imported profile has goes
// to no key.
TEST_F(BackupFilesOnPlatform, StaticEntriesGoToTheKeysOfTheProfilesTheyName) {
    SetUpConfiguration();  // Office, Lager (static), Lab
    ASSERT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_SUCCESS);
    const std::vector<uint8_t> exported = FileBytes(kSummit).value();
    const std::vector<std::u16string> names = {u"Office", u"Lager", u"Lab"};
    const std::vector<std::vector<int>> orders = {{1, 0, 2}, {2, 1}, {2, 0, 1}, {1}};
    for (const std::vector<int>& order : orders) {
        SCOPED_TRACE(::testing::PrintToString(order));
        std::vector<uint8_t> summit = exported;
        std::fill(summit.begin() + long(kProfilesAt), summit.end(), uint8_t(0));
        for (std::size_t k = 0; k < order.size(); ++k)
            std::copy_n(exported.begin() + long(kProfilesAt + kProfileBytes * std::size_t(order[k])), kProfileBytes,
                        summit.begin() + long(kProfilesAt + kProfileBytes * k));
        PutLe32(summit, kCountAt, uint32_t(order.size()));
        PutFile(kSummit, summit);
        Wipe();

        EXPECT_EQ(ZNAPIWLAN_ImportConfig(), RADIO_SUCCESS);
        for (std::size_t k = 0; k < order.size(); ++k) {
            const std::u16string& name = names[std::size_t(order[k])];
            if (name == u"Lager") ExpectStatic(int(k) + 1, u"Lager", 0, u"10.0.0.50");
            else ExpectStatic(int(k) + 1, name.c_str(), 1, u"");
        }
        EXPECT_EQ(Dword(kStaticIpKey, u"NumConfigs"), uint32_t(order.size()));
        EXPECT_FALSE(KeyExists(StaticKey(int(order.size()) + 1).c_str()));
        // From the keys, the next synchronisation gives Lager its setting wherever Lager stands.
        ASSERT_EQ(ZNAPIWLAN_Init(), 1);
        CreateKey(kRadioTcpIp);
        ASSERT_EQ(ZNAPIWLAN_ActiveConfig(Z(u"Lager")), RADIO_SUCCESS);
        EXPECT_EQ(String(kRadioTcpIp, u"IpAddress"), u"10.0.0.50");
        PutFile(kSummit, exported);
    }
}

// An export that cannot write both new files leaves the pair of the earlier export as it
// was, and no temporary beside it.
TEST_F(BackupFilesOnPlatform, ExportThatCannotWriteBothFilesKeepsTheEarlierPair) {
    SetUpConfiguration();
    ASSERT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_SUCCESS);
    const auto summit = FileBytes(kSummit);
    const auto staticIp = FileBytes(kStaticIpFile);
    // A new generation that differs from the old in both files.
    const AddConfigInfo dock = portable::StaticInput(u"ZN-Dock", portable::kLagerAddresses);
    ASSERT_EQ(ZNAPIWLAN_AddConfig(Z(u"Dock"), &dock), RADIO_SUCCESS);

    // The second file first, so that the first one has been written when the export fails;
    // then the first as well, which stops the export before it writes anything.
    const struct {
        const char16_t* blocked;
        const char16_t* written;  // the temporary written before the export fails, if any
    } cases[] = {
        {u"\\Nand\\ZN_staticIP.cfg.new", u"\\Nand\\ZN_summit.cfg.new"},
        {u"\\Nand\\ZN_summit.cfg.new", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::u16string(c.blocked)));
        PutFolder(c.blocked);
        EXPECT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_FAIL);
        EXPECT_EQ(FileBytes(kSummit), summit);
        EXPECT_EQ(FileBytes(kStaticIpFile), staticIp);
        if (c.written != nullptr) {
            EXPECT_EQ(FileBytes(c.written), std::nullopt);
        }
    }
}

// ---- A power loss or a killed program part way through an export --------------------

constexpr const char16_t* kSummitTemporary = u"\\Nand\\ZN_summit.cfg.new";
constexpr const char16_t* kStaticIpTemporary = u"\\Nand\\ZN_staticIP.cfg.new";
constexpr const char16_t* kMarker = u"\\Nand\\ZN_backup.commit";
constexpr const char kMarkerText[] = "ZN_summit.cfg.new and ZN_staticIP.cfg.new complete\r\n";

using FileImage = std::optional<std::vector<uint8_t>>;

struct PairFiles {
    FileImage summit, staticIp;
    bool operator==(const PairFiles& other) const { return summit == other.summit && staticIp == other.staticIp; }
};

// What an export leaves when it stops after one of its steps, from the old pair to the new:
// each of the five files absent, the old pair's, the new pair's, or cut short. On Windows CE
// a replace first deletes the target, then moves the temporary onto its name.
enum class Holds { Nothing, Old, New, NewCut, Marker, MarkerCut };

struct Stop {
    const char* after;
    Holds summit, staticIp, summitTemporary, staticIpTemporary, marker;
    bool newPairExpected;  // what the next import must find: the new pair, or the old
};

using H = Holds;
const Stop kStops[] = {
    {"SummitTemporaryBegun", H::Old, H::Old, H::NewCut, H::Nothing, H::Nothing, false},
    {"SummitTemporaryWritten", H::Old, H::Old, H::New, H::Nothing, H::Nothing, false},
    {"StaticTemporaryBegun", H::Old, H::Old, H::New, H::NewCut, H::Nothing, false},
    {"BothTemporariesWritten", H::Old, H::Old, H::New, H::New, H::Nothing, false},
    {"MarkerBegun", H::Old, H::Old, H::New, H::New, H::MarkerCut, false},
    {"MarkerWritten", H::Old, H::Old, H::New, H::New, H::Marker, true},
    {"OldSummitDeletedOnCe", H::Nothing, H::Old, H::New, H::New, H::Marker, true},
    {"SummitReplaced", H::New, H::Old, H::Nothing, H::New, H::Marker, true},
    {"OldStaticDeletedOnCe", H::New, H::Nothing, H::Nothing, H::New, H::Marker, true},
    {"BothReplaced", H::New, H::New, H::Nothing, H::Nothing, H::Marker, true},
};

class BackupStopTest : public BackupFilesOnPlatform, public ::testing::WithParamInterface<Stop> {
protected:
    static PairFiles Pair() { return {FileBytes(kSummit), FileBytes(kStaticIpFile)}; }
    static void Put(const char16_t* path, Holds holds, const FileImage& oldFile, const FileImage& newFile) {
        const std::vector<uint8_t> marker(kMarkerText, kMarkerText + sizeof kMarkerText - 1);
        switch (holds) {
        case Holds::Nothing: platform::FileDelete(portable::Seam(path)); break;
        case Holds::Old: PutFile(path, *oldFile); break;
        case Holds::New: PutFile(path, *newFile); break;
        case Holds::NewCut: PutFile(path, std::vector<uint8_t>(newFile->begin(), newFile->begin() + 100)); break;
        case Holds::Marker: PutFile(path, marker); break;
        case Holds::MarkerCut: PutFile(path, std::vector<uint8_t>(marker.begin(), marker.begin() + 10)); break;
        }
    }
};

void PrintTo(const Stop& stop, std::ostream* out) { *out << stop.after; }

// The next import finds the old pair or the new one, whole, and no temporary is left.
TEST_P(BackupStopTest, NextImportFindsAWholePair) {
    SetUpConfiguration();
    ASSERT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_SUCCESS);
    const PairFiles oldPair = Pair();
    const AddConfigInfo dock = portable::StaticInput(u"ZN-Dock", portable::kLagerAddresses);
    ASSERT_EQ(ZNAPIWLAN_AddConfig(Z(u"Dock"), &dock), RADIO_SUCCESS);
    ASSERT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_SUCCESS);
    const PairFiles newPair = Pair();
    ASSERT_FALSE(oldPair.summit == newPair.summit || oldPair.staticIp == newPair.staticIp);

    const Stop& stop = GetParam();
    Put(kSummit, stop.summit, oldPair.summit, newPair.summit);
    Put(kStaticIpFile, stop.staticIp, oldPair.staticIp, newPair.staticIp);
    Put(kSummitTemporary, stop.summitTemporary, oldPair.summit, newPair.summit);
    Put(kStaticIpTemporary, stop.staticIpTemporary, oldPair.staticIp, newPair.staticIp);
    Put(kMarker, stop.marker, std::nullopt, std::nullopt);
    Wipe();
    EXPECT_EQ(ZNAPIWLAN_ImportConfig(), RADIO_SUCCESS);

    EXPECT_TRUE(Pair() == (GetParam().newPairExpected ? newPair : oldPair));
    EXPECT_EQ(Dword(kConfigsKey, u"NumConfigs"), GetParam().newPairExpected ? 4u : 3u);
    EXPECT_EQ(FileBytes(kSummitTemporary), std::nullopt);
    EXPECT_EQ(FileBytes(kStaticIpTemporary), std::nullopt);
    EXPECT_EQ(FileBytes(kMarker), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Exports, BackupStopTest, ::testing::ValuesIn(kStops),
                         [](const ::testing::TestParamInfo<Stop>& info) { return std::string(info.param.after); });

}  // namespace
