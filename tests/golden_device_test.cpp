// What an earlier release stored, read by this one: the golden device files (golden/device/,
// made by golden/make-golden.sh) are a handheld's registry.reg and a backup pair holding five
// profiles, one of each security kind the exports take, two static IPv4 settings and a name
// beyond ASCII in the device's code page (Windows-1252). Every build must read them to the
// profiles, keys and addresses stated here, and write the same bytes again.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "deviceadmin/backup_layout.h"
#include "devicefolder/reg_file.h"
#include "portable/profile_input.h"
#include "support/cli_process.h"
#include "support/handheld.h"
#include "support/radio_records.h"
#include "support/temp_folder.h"

namespace {

using testsupport::FirstDifference;
using testsupport::HandheldTest;
using testsupport::kConfigsKey;
using testsupport::kStaticIpKey;
using Bytes = std::vector<uint8_t>;

const std::filesystem::path kGolden = std::filesystem::path(ZNWLAN_GOLDEN_DIR) / "device";
constexpr const char* kSummit = "\\Nand\\ZN_summit.cfg";
constexpr const char* kStaticIp = "\\Nand\\ZN_staticIP.cfg";
constexpr const char* kTcpIpKey = "Comm\\SDCSD40N1\\Parms\\TcpIp";

// ---- The golden configuration, as its maker gave it to zn-wlan ----------------------

struct GoldenProfile {
    const char* configName;   // bytes of the device's code page
    const char16_t* wide;     // the same name at the interface
    const char* ssid;
    const char* clientName;
    int32_t wepType;          // security code 0 -> 0, 1 -> 1, 2 -> 3, 3 -> 5
    const char* preSharedKey; // Save3's text, or null
    Bytes wepKey;             // slot 1 of Save4, or empty
};

const GoldenProfile kProfiles[] = {
    {"Guest", u"Guest", "ZN-Guest", "", 0, nullptr, {}},
    {"Caf\xE9", u"Caf\u00E9", "Caf\xE9 Bar", "", 1, nullptr,
     {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0xFE, 0xDC, 0xBA, 0x98, 0x76}},
    {"Desk", u"Desk", "ZN-Lab", "", 3, "desk passphrase 2", {}},
    {"ZN-Office", u"ZN-Office", "ZN-Office", "Client1", 5, "correct horse battery", {}},
    {"ZN-Store", u"ZN-Store", "ZN-Store", "Client1", 3,
     "00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF", {}},
};
constexpr int kProfileCount = 5;
constexpr int kActiveIndex = 2;  // Café

struct GoldenAddresses {
    // The profile's name as the driver's key holds it: each code-page byte widened by sign
    // extension, so é (0xE9) is U+FFE9 here.
    const char16_t* profilename;
    int32_t dhcp;
    portable::StaticAddresses addresses;
};

const GoldenAddresses kAddresses[] = {
    {u"Guest", 1, {u"", u"", u"", u"", u"", u"", u""}},
    {u"Caf\uFFE9", 0, {u"10.0.0.50", u"255.255.255.0", u"10.0.0.1", u"10.0.0.1", u"10.0.0.2", u"", u""}},
    {u"Desk", 0,
     {u"192.168.5.20", u"255.255.240.0", u"192.168.5.1", u"192.168.5.2", u"", u"192.168.5.3", u"192.168.5.4"}},
    {u"ZN-Office", 1, {u"", u"", u"", u"", u"", u"", u""}},
    {u"ZN-Store", 1, {u"", u"", u"", u"", u"", u"", u""}},
};

// The administrator password of the global settings: the build's default when the pair was
// made, stored in the registry by the restore.
constexpr const char* kAdminPassword = "admin-default";

// ---- The stored layouts -------------------------------------------------------------

using backuplayout::kCountAt;
using backuplayout::kEntryBytes;
using backuplayout::kProfileBytes;
using backuplayout::kProfilesAt;
using backuplayout::kStaticBytes;
using backuplayout::kStaticRecordBytes;
using backuplayout::kSummitBytes;

void PutText(Bytes& bytes, std::size_t at, const std::string& text) { std::copy(text.begin(), text.end(), bytes.begin() + at); }

void PutWide(Bytes& bytes, std::size_t at, const char16_t* text) {
    for (std::size_t i = 0; text[i] != 0; ++i) {
        bytes[at + 2 * i] = uint8_t(text[i]);
        bytes[at + 2 * i + 1] = uint8_t(text[i] >> 8);
    }
}

void PutLe32(Bytes& bytes, std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = uint8_t(value >> (8 * i));
}

uint32_t Le32At(const Bytes& bytes, std::size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24;
}

// The 623-byte record of a profile made by ZNAPIWLAN_AddConfig or ZNAPIWLAN_ConnectAP.
Bytes ExpectedRecord(const GoldenProfile& p) {
    Bytes record(kProfileBytes, 0);
    PutText(record, 0, p.configName);
    PutText(record, 33, p.ssid);
    PutText(record, 66, p.clientName);
    PutLe32(record, 95, 2);  // PowerSave
    PutLe32(record, 99, uint32_t(p.wepType));
    PutLe32(record, 107, 1);  // RadioMode
    if (p.preSharedKey != nullptr) PutText(record, 367 + 4, p.preSharedKey);
    if (!p.wepKey.empty()) {
        record[495 + 4] = p.wepKey.size() == 13 ? 2 : 1;  // keyKind; transmitKey stays 0
        std::copy(p.wepKey.begin(), p.wepKey.end(), record.begin() + 495 + 8);
    }
    return record;
}

// The 300-byte StaticIpConfig of a profile.
Bytes ExpectedEntry(const GoldenAddresses& a) {
    Bytes entry(kEntryBytes, 0);
    PutWide(entry, 0, a.profilename);
    PutLe32(entry, 68, uint32_t(a.dhcp));
    const portable::StaticAddresses& s = a.addresses;
    const char16_t* const strings[] = {s.ip, s.mask, s.gateway, s.dns1, s.dns2, s.wins1, s.wins2};
    for (std::size_t i = 0; i < 7; ++i) PutWide(entry, 72 + 32 * i, strings[i]);
    return entry;
}

Bytes ExpectedStaticFile() {
    std::vector<Bytes> entries(21, Bytes(kEntryBytes, 0));
    for (int i = 0; i < kProfileCount; ++i) entries[std::size_t(i)] = ExpectedEntry(kAddresses[i]);
    Bytes file;
    for (std::size_t i = 0; i < 20; ++i) {
        file.insert(file.end(), entries[i].begin(), entries[i].end());
        file.insert(file.end(), entries[i + 1].begin(), entries[i + 1].begin() + (kStaticRecordBytes - kEntryBytes));
    }
    return file;
}

Bytes GoldenFile(const std::string& name) {
    const std::string bytes = testsupport::ReadBytes(kGolden / "Nand" / name);
    return Bytes(bytes.begin(), bytes.end());
}

// -1 when equal, else the first differing offset (sizes first: a shorter file differs at its end).
long Difference(const Bytes& actual, const Bytes& expected) {
    if (actual.size() != expected.size()) return long(std::min(actual.size(), expected.size()));
    return FirstDifference(actual.data(), expected.data(), actual.size());
}

std::u16string Wide(const ZNWCHAR* text) { return std::u16string(reinterpret_cast<const char16_t*>(text)); }

// The five profiles in their order, with the one active at index.
void ExpectTheGoldenList(int32_t activeIndex) {
    int32_t count = -1;
    ConfigNameList names{};
    ASSERT_EQ(ZNAPIWLAN_GetAllConfigName(&count, &names), RADIO_SUCCESS);
    ASSERT_EQ(count, kProfileCount);
    for (int i = 0; i < kProfileCount; ++i) EXPECT_EQ(Wide(names.names[i]), kProfiles[i].wide) << i;
    int32_t index = -1;
    ZNWCHAR name[33] = {};
    ASSERT_EQ(ZNAPIWLAN_GetCurrentConfig(&index, name), RADIO_SUCCESS);
    EXPECT_EQ(index, activeIndex);
    EXPECT_EQ(Wide(name), kProfiles[activeIndex - 1].wide);
}

// ---- The golden files hold what is stated above --------------------------------------

TEST(GoldenFilesTest, BackupPairHoldsTheStatedProfilesAndAddresses) {
    const Bytes summit = GoldenFile("ZN_summit.cfg");
    ASSERT_EQ(summit.size(), kSummitBytes);
    EXPECT_EQ(Le32At(summit, kCountAt), uint32_t(kProfileCount));
    for (int i = 0; i < 20; ++i) {
        const auto at = summit.begin() + std::ptrdiff_t(kProfilesAt + kProfileBytes * std::size_t(i));
        const Bytes record(at, at + std::ptrdiff_t(kProfileBytes));
        const Bytes expected = i < kProfileCount ? ExpectedRecord(kProfiles[i]) : Bytes(kProfileBytes, 0);
        EXPECT_EQ(Difference(record, expected), -1) << "record " << i + 1;
    }
    EXPECT_EQ(Le32At(summit, backuplayout::kAdminPasswordAt), std::strlen(kAdminPassword));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(summit.data() + backuplayout::kAdminPasswordAt +
                                                        backuplayout::kBlockDataAt)),
              kAdminPassword);

    const Bytes staticFile = GoldenFile("ZN_staticIP.cfg");
    ASSERT_EQ(staticFile.size(), kStaticBytes);
    EXPECT_EQ(Difference(staticFile, ExpectedStaticFile()), -1);
}

// ---- A handheld whose registry is the golden registry.reg ----------------------------

class GoldenRegistryTest : public HandheldTest {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(devicefolder::LoadRegFile(kGolden / "registry.reg", reg, &error)) << error;
        ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    }
    CurrentApInfo apInfo() {
        CurrentApInfo info{};
        EXPECT_EQ(ZNAPIWLAN_GetCurrentAPInfo(&info), RADIO_SUCCESS);
        return info;
    }
    std::vector<std::string> multiString(const char* name) const {
        std::vector<std::string> strings;
        const auto value = reg.value(kTcpIpKey, name);
        if (!value) return {"<absent>"};
        std::string current;
        for (std::size_t i = 0; i + 1 < value->data.size(); i += 2) {
            const char16_t unit = char16_t(value->data[i] | value->data[i + 1] << 8);
            if (unit == 0) {
                if (current.empty()) break;
                strings.push_back(current);
                current.clear();
            } else {
                current += char(unit);
            }
        }
        return strings;
    }
};

TEST_F(GoldenRegistryTest, ListsTheProfilesAndTheActiveOne) {
    ExpectTheGoldenList(kActiveIndex);
    EXPECT_EQ(Wide(apInfo().profileName), u"Caf\u00E9");
}

// The export reads every profile key, its scrambled keys included, and the static table that
// Init built from the static keys: it writes the golden pair again, byte for byte.
TEST_F(GoldenRegistryTest, ExportWritesTheGoldenPair) {
    ASSERT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_SUCCESS);
    EXPECT_EQ(Difference(device.files.read(kSummit).value(), GoldenFile("ZN_summit.cfg")), -1);
    EXPECT_EQ(Difference(device.files.read(kStaticIp).value(), GoldenFile("ZN_staticIP.cfg")), -1);
}

TEST_F(GoldenRegistryTest, StoredKeyLetsTheHandheldIntoTheAccessPoint) {
    // The world's ZN-Office access point lets in only its own passphrase.
    ASSERT_EQ(ZNAPIWLAN_ActiveConfig(u"ZN-Office"), RADIO_SUCCESS);
    const CurrentApInfo info = apInfo();
    EXPECT_EQ(Wide(info.statusText), u"AUTHENTICATED");
    EXPECT_EQ(Wide(info.profileName), u"ZN-Office");
    EXPECT_EQ(Bytes(info.apMac, info.apMac + 6), (Bytes{0x00, 0x17, 0x9A, 0x10, 0x20, 0x30}));
    EXPECT_EQ(Bytes(info.apIp, info.apIp + 4), (Bytes{10, 0, 0, 1}));
}

TEST_F(GoldenRegistryTest, StaticProfilesPutTheirAddressesOnTheAdapter) {
    ASSERT_EQ(ZNAPIWLAN_ActiveConfig(u"Desk"), RADIO_SUCCESS);
    EXPECT_EQ(reg.dword(kTcpIpKey, "EnableDHCP"), 0u);
    EXPECT_EQ(reg.string(kTcpIpKey, "IpAddress"), "192.168.5.20");
    EXPECT_EQ(reg.string(kTcpIpKey, "SubnetMask"), "255.255.240.0");
    EXPECT_EQ(reg.string(kTcpIpKey, "DefaultGateway"), "192.168.5.1");
    EXPECT_EQ(multiString("DNS"), (std::vector<std::string>{"192.168.5.2"}));
    EXPECT_EQ(multiString("WINS"), (std::vector<std::string>{"192.168.5.3", "192.168.5.4"}));

    ASSERT_EQ(ZNAPIWLAN_ActiveConfig(u"Caf\u00E9"), RADIO_SUCCESS);
    EXPECT_EQ(reg.dword(kTcpIpKey, "EnableDHCP"), 0u);
    EXPECT_EQ(reg.string(kTcpIpKey, "IpAddress"), "10.0.0.50");
    EXPECT_EQ(reg.string(kTcpIpKey, "SubnetMask"), "255.255.255.0");
    EXPECT_EQ(reg.string(kTcpIpKey, "DefaultGateway"), "10.0.0.1");
    EXPECT_EQ(multiString("DNS"), (std::vector<std::string>{"10.0.0.1", "10.0.0.2"}));
    EXPECT_EQ(multiString("WINS"), std::vector<std::string>{});
}

// ---- A fresh handheld that restores the golden backup pair ---------------------------

std::map<std::string, sim::RegValue> KeyValues(const sim::Registry& registry, const std::string& path) {
    std::map<std::string, sim::RegValue> values;
    for (const auto& name : registry.valueNames(path)) values[name] = *registry.value(path, name);
    return values;
}

class GoldenBackupTest : public HandheldTest {
protected:
    void SetUp() override {
        ASSERT_EQ(ZNAPIWLAN_Init(), 1);
        device.files.write(kSummit, GoldenFile("ZN_summit.cfg"));
        device.files.write(kStaticIp, GoldenFile("ZN_staticIP.cfg"));
        ASSERT_EQ(ZNAPIWLAN_ImportConfig(), RADIO_SUCCESS);
    }
};

TEST_F(GoldenBackupTest, RestoresTheProfilesTheirKeysAndAddresses) {
    ExpectTheGoldenList(1);  // the restore makes the first profile active

    // The restore writes each profile key, each static key and the global settings as the
    // release that made the golden registry.reg wrote them: value for value, the scrambled
    // keys and the administrator password included.
    sim::Registry golden;
    std::string error;
    ASSERT_TRUE(devicefolder::LoadRegFile(kGolden / "registry.reg", golden, &error)) << error;
    std::vector<std::string> keys = {kConfigsKey + std::string("\\GlobalConfig"),
                                     kConfigsKey + std::string("\\ThirdPartyConfig"), kStaticIpKey};
    for (int n = 1; n <= kProfileCount; ++n) {
        keys.push_back(testsupport::ConfigKey(n));
        keys.push_back(testsupport::StaticKey(n));
    }
    for (const std::string& key : keys) EXPECT_EQ(KeyValues(reg, key), KeyValues(golden, key)) << key;
    EXPECT_EQ(reg.dword(kConfigsKey, "NumConfigs"), uint32_t(kProfileCount));

    ASSERT_EQ(ZNAPIWLAN_ActiveConfig(u"Caf\u00E9"), RADIO_SUCCESS);
    EXPECT_EQ(reg.string(kTcpIpKey, "IpAddress"), "10.0.0.50");
    EXPECT_EQ(reg.string(kTcpIpKey, "SubnetMask"), "255.255.255.0");
    EXPECT_EQ(reg.string(kTcpIpKey, "DefaultGateway"), "10.0.0.1");
}

// Nothing in either file depends on the moment or the machine: the pair comes back whole.
TEST_F(GoldenBackupTest, ExportGivesThePairBackByteForByte) {
    ASSERT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_SUCCESS);
    EXPECT_EQ(Difference(device.files.read(kSummit).value(), GoldenFile("ZN_summit.cfg")), -1);
    EXPECT_EQ(Difference(device.files.read(kStaticIp).value(), GoldenFile("ZN_staticIP.cfg")), -1);
}

// ---- A device folder kept from the release that made the golden registry.reg ---------

class GoldenFolderTest : public testsupport::CliTest {};

TEST_F(GoldenFolderTest, ZnWlanShowsTheStoredProfilesKeysAndAddresses) {
    std::filesystem::copy_file(kGolden / "registry.reg", dir / "registry.reg",
                               std::filesystem::copy_options::overwrite_existing);
    const nlohmann::json list = onJson({"list"});
    ASSERT_EQ(list["exitStatus"], 0) << list.dump();
    ASSERT_EQ(list["profiles"].size(), std::size_t(kProfileCount));
    for (int i = 0; i < kProfileCount; ++i) {
        EXPECT_EQ(list["profiles"][std::size_t(i)]["profile"], testsupport::U(kProfiles[i].wide)) << i;
        EXPECT_EQ(list["profiles"][std::size_t(i)]["active"], i + 1 == kActiveIndex) << i;
    }

    const nlohmann::json cafe = onJson({"show", "Caf\u00e9", "--show-secrets"});
    ASSERT_EQ(cafe["exitStatus"], 0) << cafe.dump();
    EXPECT_EQ(cafe["ssid"], "Caf\u00e9 Bar");
    EXPECT_EQ(cafe["key"]["slots"][0]["value"], "0123456789abcdeffedcba9876");
    EXPECT_EQ(cafe["ipv4"]["address"], "10.0.0.50");
    EXPECT_EQ(cafe["ipv4"]["dns"], (nlohmann::json{"10.0.0.1", "10.0.0.2"}));

    const nlohmann::json desk = onJson({"show", "Desk", "--show-secrets"});
    ASSERT_EQ(desk["exitStatus"], 0) << desk.dump();
    EXPECT_EQ(desk["key"]["value"], "desk passphrase 2");
    EXPECT_EQ(desk["ipv4"]["address"], "192.168.5.20");
    EXPECT_EQ(desk["ipv4"]["wins"], (nlohmann::json{"192.168.5.3", "192.168.5.4"}));

    const nlohmann::json store = onJson({"show", "ZN-Store", "--show-secrets"});
    ASSERT_EQ(store["exitStatus"], 0) << store.dump();
    EXPECT_EQ(store["key"]["value"], kProfiles[4].preSharedKey);
    EXPECT_EQ(store["clientName"], "Client1");
}

}  // namespace
