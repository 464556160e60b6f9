// The radio's global settings (GlobalConfig) and the ThirdPartyConfig settings: defaults,
// bounds, what reaches the registry and what the driver is told.
#include <algorithm>

#include "driver/default_admin_password.h"
#include "driver/driver_channel.h"
#include "driver/global_settings.h"
#include "radiocfg/registry_access.h"
#include "radiocfg/scrambler.h"
#include "support/handheld.h"
#include "support/radio_records.h"

using namespace znwlan;
using testsupport::FirstDifference;

namespace {

const std::string kGlobalConfig = std::string(testsupport::kConfigsKey) + "\\GlobalConfig";
const std::string kThirdPartyConfig = std::string(testsupport::kConfigsKey) + "\\ThirdPartyConfig";

// The offset is in bytes from the start of the record. The name must be the registry's own,
// because the tests look the values up by it.
struct Setting {
    const char* name;
    std::size_t offset;
    int32_t fallback;
};
// Every integer of the record with its registry value name and its default.
const Setting kSettings[] = {
    {"Frag", 0, 2346},           {"RTS", 4, 2347},           {"RxDiversity", 8, 3},
    {"TxDiversity", 12, 3},      {"RoamTrigger", 16, 70},    {"RoamDelta", 20, 10},
    {"RoamPeriod", 24, 10},      {"Preamble", 28, 0},        {"GShortSlot", 32, 0},
    {"BTCoexist", 36, 0},        {"PingPayload", 40, 32},    {"PingTimeout", 44, 5000},
    {"PingDelay", 48, 1000},     {"RadioState", 52, 1},      {"displayPWDS", 56, 1},
    {"AdminOverride", 60, 0},    {"TxMax", 64, 100},         {"FCCtest", 68, 0},
    {"TestChan", 72, 1},         {"TestRate", 76, 2},        {"TestPwr", 80, 0},
    {"RegDomain", 84, 3},        {"LEDused", 88, 0},         {"txTestTime", 92, 60000},
    {"WME", 96, 0},              {"CCXfeatures", 100, 0},    {"bLRS", 297, 65535},
    {"avgWindow", 301, 8},       {"probeDelay", 305, 10},    {"polledIRQ", 309, 0},
    {"keepAlive", 313, 9},       {"trayIcon", 317, 1},       {"aggScanTimer", 321, 1},
    {"authTimeout", 325, 8},     {"autoProfile", 329, 0},    {"OPMK", 333, 0},
    {"defAdhocChannel", 337, 1}, {"silentRunning", 341, 0},  {"scanDFSTime", 345, 120},
    {"suppInfo", 349, 0},        {"TxMaxA", 357, 100},       {"adminFiles", 361, 0},
    {"DFSchannels", 365, 0},     {"interferenceMode", 369, 1}, {"AuthServerType", 373, 0},
    {"TTLSInnerMethod", 377, 0},
};

// Fields are reached by byte offset and go through the little-endian helpers, because offsets from
// 297 on, such as 297 and 301, are not multiples of four and do not suit a plain int32_t pointer.
uint8_t* At(GlobalSettings& record, std::size_t offset) { return reinterpret_cast<uint8_t*>(&record) + offset; }
int32_t Field(const GlobalSettings& record, std::size_t offset) {
    return int32_t(LoadLe32(testsupport::Bytes(&record) + offset));
}

GlobalSettings ExpectedDefaults() {
    GlobalSettings record;
    // Whatever the table does not list is expected to be zero, such as the certificate path and
    // the four bytes at 353, between suppInfo at 349 and TxMaxA at 357.
    std::memset(&record, 0, sizeof record);
    for (const Setting& s : kSettings) StoreLe32(At(record, s.offset), uint32_t(s.fallback));
    const std::size_t length = std::strlen(ZNWLAN_DEFAULT_ADMIN_PASSWORD);
    // The default password is the one default that is not a plain integer: its length stands at
    // 169 and its text starts at 173, with the rest of the text left zero.
    StoreLe32(At(record, 169), uint32_t(length));
    std::memcpy(At(record, 173), ZNWLAN_DEFAULT_ADMIN_PASSWORD, length);
    return record;
}

// An empty registry, so that every default shows and every write is visible.
class GlobalSettingsTest : public testsupport::HandheldTest {
protected:
    GlobalSettingsTest() : HandheldTest(sim::Device::Start::Blank) {}

    // Reads the settings as the registry gives them at this moment. These are the defaults only as
    // long as nothing has been stored; several tests call it to read back stored values.
    GlobalSettings defaults() {
        GlobalSettings record;
        // A non-fatal check, because the fatal ASSERT macros return without a value and cannot be
        // used in a function that returns a record.
        EXPECT_EQ(GetGlobalSettings(&record), RADIO_SUCCESS);
        return record;
    }
};

TEST_F(GlobalSettingsTest, EmptyRegistryGivesTheDefaultRecord) {
    GlobalSettings record;
    // Filled with a non-zero pattern so that a byte the getter leaves unwritten differs from the
    // expected record.
    std::memset(&record, 0x5A, sizeof record);
    ASSERT_EQ(GetGlobalSettings(&record), RADIO_SUCCESS);
    const GlobalSettings expected = ExpectedDefaults();
    EXPECT_EQ(FirstDifference(&record, &expected, sizeof record), -1);
    EXPECT_EQ(GetGlobalSettings(nullptr), RADIO_BAD_CONFIG);
}

TEST_F(GlobalSettingsTest, StoredValuesReplaceTheirDefaults) {
    reg.setDword(kGlobalConfig, "RoamTrigger", 55);
    reg.setDword(kGlobalConfig, "polledIRQ", 7);
    reg.setDword(kGlobalConfig, "TTLSInnerMethod", 0xFFFFFFFF);  // no range check on reading
    reg.setString(kGlobalConfig, "certPath", "\\Nand\\certs\\root.cer");
    CredentialBlock password{};
    password.dataLength.set(6);
    std::memcpy(password.data, "s3cret", 6);
    // Index -1 addresses GlobalConfig instead of a numbered profile. The block must be scrambled
    // with this seed, the one the getter unscrambles it with, or other bytes would come back.
    ASSERT_EQ(WriteScrambledBlock(-1, "adminPWD", reinterpret_cast<const uint8_t*>(&password), kSeedAdminPassword),
              RADIO_SUCCESS);

    const GlobalSettings record = defaults();
    GlobalSettings expected = ExpectedDefaults();
    // Offsets 16, 309 and 377 are RoamTrigger, polledIRQ and TTLSInnerMethod. The rest stays at
    // its default, so the comparison also shows that a stored value does not disturb its
    // neighbours.
    StoreLe32(At(expected, 16), 55);
    StoreLe32(At(expected, 309), 7);
    StoreLe32(At(expected, 377), 0xFFFFFFFF);
    std::strcpy(expected.certPath, "\\Nand\\certs\\root.cer");
    std::memcpy(&expected.adminPWD, &password, sizeof password);
    EXPECT_EQ(FirstDifference(&record, &expected, sizeof record), -1);
}

TEST_F(GlobalSettingsTest, LongCertPathIsCutToSixtyFourCharacters) {
    // Six characters of folder and 64 of name make 70. The cut keeps the six and the first 58 of
    // the name, and the terminator goes to index 64.
    const std::string path70 = "\\Nand\\" + std::string(64, 'c');
    reg.setString(kGlobalConfig, "certPath", path70);
    const GlobalSettings record = defaults();
    EXPECT_EQ(std::string(record.certPath), path70.substr(0, 64));
    EXPECT_EQ(record.certPath[64], 0);
    // The password length follows right after the path in the record, so an overlong path that was
    // not cut would have overwritten it.
    EXPECT_EQ(Field(record, 169), int32_t(std::strlen(ZNWLAN_DEFAULT_ADMIN_PASSWORD)));
}

TEST_F(GlobalSettingsTest, StoredPasswordOfAnyOtherSizeThan128IsIgnored) {
    // One byte short and one byte over. Either way the default password takes effect, and reading
    // still reports success.
    for (std::size_t size : {127u, 129u}) {
        reg.setValue(kGlobalConfig, "adminPWD", platform::kRegBinary, std::vector<uint8_t>(size, 0x41));
        const GlobalSettings record = defaults();
        const GlobalSettings expected = ExpectedDefaults();
        EXPECT_EQ(FirstDifference(&record, &expected, sizeof record), -1) << size;
    }
}

// Both ends belong to the range. As with the settings table, the name is also the registry value
// name.
struct Bound {
    const char* name;
    std::size_t offset;
    int32_t low;
    int32_t high;
};
// Each range is tried at both ends and one step outside each.
const Bound kRanges[] = {
    {"Frag", 0, 256, 2346},          {"RTS", 4, 0, 2347},          {"PingTimeout", 44, 0, 30000},
    {"PingDelay", 48, 0, 7200000},   {"authTimeout", 325, 3, 60},  {"scanDFSTime", 345, 20, 500},
    {"RxDiversity", 8, 0, 3},        {"RoamTrigger", 16, 50, 90},  {"RoamDelta", 20, 1, 35},
    {"RoamPeriod", 24, 2, 60},       {"Preamble", 28, 0, 2},       {"GShortSlot", 32, 0, 2},
    {"BTCoexist", 36, 0, 1},         {"interferenceMode", 369, 0, 3},
};

// One value tried in one field. The label doubles as the registry value name under which an
// accepted value is looked up.
struct BoundCase {
    std::string label;
    std::size_t offset;
    int32_t value;
    bool valid;
};

std::vector<BoundCase> BoundCases() {
    std::vector<BoundCase> cases;
    for (const Bound& b : kRanges) {
        // For Frag, with the range 256 to 2346, this gives 256 and 2346 as accepted and 255 and
        // 2347 as refused.
        cases.push_back({b.name, b.offset, b.low, true});
        cases.push_back({b.name, b.offset, b.high, true});
        cases.push_back({b.name, b.offset, b.low - 1, false});
        cases.push_back({b.name, b.offset, b.high + 1, false});
    }
    // TxDiversity is a set with a gap, 0, 1 and 3, so 2 is refused although it lies between
    // accepted values and a low and high pair cannot describe it.
    for (int32_t v : {0, 1, 3}) cases.push_back({"TxDiversity", 12, v, true});
    for (int32_t v : {-1, 2, 4}) cases.push_back({"TxDiversity", 12, v, false});
    // PingPayload takes the powers of two from 32 to 1024. The refused values include both
    // neighbours of 32, the midpoint 48 and the next power, 2048.
    for (int32_t v : {32, 64, 128, 256, 512, 1024}) cases.push_back({"PingPayload", 40, v, true});
    for (int32_t v : {-32, 0, 31, 33, 48, 1023, 2048}) cases.push_back({"PingPayload", 40, v, false});
    // Fields without a bound take anything.
    cases.push_back({"TxMax", 64, -5, true});
    return cases;
}

TEST_F(GlobalSettingsTest, BoundsTableDecidesWhatIsStored) {
    for (const BoundCase& c : BoundCases()) {
        const std::string label = c.label + " = " + std::to_string(c.value);
        // A blank device for each case, made the current one, so that a key or request left by an
        // accepted value cannot be mistaken for the work of a refused one.
        sim::Device fresh(sim::Device::Start::Blank);
        sim::SetCurrent(&fresh);
        // The default record passes validation, so the one field changed below decides the
        // outcome.
        GlobalSettings record = ExpectedDefaults();
        StoreLe32(At(record, c.offset), uint32_t(c.value));

        EXPECT_EQ(ValidateGlobalSettings(&record), c.valid) << label;
        EXPECT_EQ(SetGlobalSettings(&record), c.valid ? RADIO_SUCCESS : RADIO_BAD_CONFIG) << label;
        if (c.valid) {
            EXPECT_EQ(fresh.registry.dword(kGlobalConfig, c.label), uint32_t(c.value)) << label;
        } else {
            // Validation comes before the first write: a single bad field leaves the registry
            // without even the key, and the driver is not told anything.
            EXPECT_FALSE(fresh.registry.keyExists(kGlobalConfig)) << label;
            EXPECT_TRUE(fresh.radio.requests.empty()) << label;
        }
    }
    // The last fresh device was destroyed with its loop round, so the fixture's own device has to
    // be made current again before the library is called.
    sim::SetCurrent(&device);
    EXPECT_FALSE(ValidateGlobalSettings(nullptr));
    EXPECT_EQ(SetGlobalSettings(nullptr), RADIO_BAD_CONFIG);
}

TEST_F(GlobalSettingsTest, SettingWritesEveryValueButPolledIrqThenAppliesThem) {
    GlobalSettings record = ExpectedDefaults();
    // Every value away from its default, within its bound.
    for (const Setting& s : kSettings) StoreLe32(At(record, s.offset), uint32_t(s.fallback + 1));
    const std::pair<std::size_t, int32_t> withinBounds[] = {{0, 300}, {4, 100}, {8, 2}, {12, 1}, {40, 64}};
    for (const auto& v : withinBounds) StoreLe32(At(record, v.first), uint32_t(v.second));
    std::strcpy(record.certPath, "\\Windows\\ca.cer");

    ASSERT_EQ(SetGlobalSettings(&record), RADIO_SUCCESS);

    // These two are the values that are not integers; the loop adds the integer settings, less
    // polledIRQ, which the setter does not write.
    std::vector<std::string> expectedNames = {"certPath", "adminPWD"};
    for (const Setting& s : kSettings) {
        if (std::string(s.name) == "polledIRQ") continue;
        expectedNames.push_back(s.name);
        EXPECT_EQ(reg.dword(kGlobalConfig, s.name), uint32_t(Field(record, s.offset))) << s.name;
    }
    std::vector<std::string> names = reg.valueNames(kGlobalConfig);
    // Both lists are sorted, so the test holds the setter to the set of names and not to the order
    // in which it writes them.
    std::sort(names.begin(), names.end());
    std::sort(expectedNames.begin(), expectedNames.end());
    EXPECT_EQ(names, expectedNames);
    EXPECT_EQ(reg.string(kGlobalConfig, "certPath"), "\\Windows\\ca.cer");

    GlobalSettings readBack = defaults();
    // The registry has no polledIRQ, so it reads back as the default 0 while the record holds 1.
    // Copying the record's value over lets the whole record be compared at once.
    StoreLe32(At(readBack, 309), uint32_t(Field(record, 309)));  // the one value not stored
    EXPECT_EQ(FirstDifference(&readBack, &record, sizeof record), -1);

    // However many values were written, the driver gets a single apply command, sent with index -1
    // as its payload.
    ASSERT_EQ(device.radio.requests.size(), 1u);
    EXPECT_EQ(device.radio.requests[0].code, DRV_APPLY_CONFIG);
    EXPECT_EQ(device.radio.requests[0].word, DRV_COMMAND_WORD);
    EXPECT_EQ(device.radio.requests[0].payload, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(GlobalSettingsTest, PolledIrqOfTheRecordNeverReachesTheRegistry) {
    // The three values involved differ, 7 stored, 99 in the record and a default of 0, so the
    // final 7 can only be the stored value left alone.
    reg.setDword(kGlobalConfig, "polledIRQ", 7);
    GlobalSettings record = defaults();
    ASSERT_EQ(Field(record, 309), 7);
    StoreLe32(At(record, 309), 99);
    ASSERT_EQ(SetGlobalSettings(&record), RADIO_SUCCESS);
    EXPECT_EQ(reg.dword(kGlobalConfig, "polledIRQ"), 7u);
    EXPECT_EQ(Field(defaults(), 309), 7);
}

TEST_F(GlobalSettingsTest, MarkerRecordWritesNothingAndSendsOnlyTheMarkerCommand) {
    // The marker travels in the Frag field. It must lie outside Frag's range of 256 to 2346, or an
    // ordinary fragment size would be taken for the command.
    EXPECT_TRUE(SETTINGS_COMMAND_MARKER < 256 || SETTINGS_COMMAND_MARKER > 2346);
    for (bool accepted : {true, false}) {
        device.radio.requests.clear();
        device.radio.refuseAll = !accepted;
        GlobalSettings record = ExpectedDefaults();
        record.Frag.setUnsigned(SETTINGS_COMMAND_MARKER);
        // Below the RTS range of 0 to 2347, so an ordinary record would be refused for it. Success
        // here shows that the marker is recognised before the bounds are checked.
        record.RTS.set(-1);  // not looked at

        // The result is the driver's answer, as nothing else is done with such a record. With
        // ordinary settings a refusing driver does not change the result.
        EXPECT_EQ(SetGlobalSettings(&record), accepted ? RADIO_SUCCESS : RADIO_FAIL);
        // Both rounds use the same registry, so the count of 0 in the second round covers the
        // first as well.
        EXPECT_EQ(reg.changeCount, 0u);
        EXPECT_FALSE(reg.keyExists(kGlobalConfig));
        ASSERT_EQ(device.radio.requests.size(), 1u);
        const sim::RadioDriver::Request& seen = device.radio.requests[0];
        EXPECT_EQ(seen.code, DRV_MARKER_COMMAND);
        EXPECT_EQ(seen.word, DRV_COMMAND_WORD);
        ASSERT_EQ(seen.payload.size(), 4u);
        EXPECT_EQ(LoadLe32(seen.payload.data()), SETTINGS_COMMAND_MARKER);
    }
}

TEST_F(GlobalSettingsTest, SettingsAreWrittenWhenTheDriverIsAbsentOrRefuses) {
    for (bool present : {false, true}) {
        device.radio.present = present;
        // The first round has no driver device at all; the second has one that refuses every
        // request. The settings are stored in both.
        device.radio.refuseAll = present;
        GlobalSettings record = ExpectedDefaults();
        // The first round stores 0 and the second stores 1, so the second check cannot pass on the
        // value left by the first.
        record.RadioState.set(present ? 1 : 0);
        EXPECT_EQ(SetGlobalSettings(&record), RADIO_SUCCESS);
        EXPECT_EQ(reg.dword(kGlobalConfig, "RadioState"), present ? 1u : 0u);
    }
}

TEST_F(GlobalSettingsTest, PasswordTextAfterItsLengthIsCleared) {
    // A length from 1 to 120 keeps that many bytes and clears the rest: 5 leaves five bytes and
    // clears 115. Zero and anything above 120 clear nothing, and none of these lengths makes the
    // call fail.
    const struct {
        uint32_t length;
        RadioResult expected;
        std::size_t keptBytes;  // text bytes left as the caller had them
    } cases[] = {
        {5, RADIO_SUCCESS, 5},
        {120, RADIO_SUCCESS, 120},
        {0, RADIO_SUCCESS, 120},  // no length given: the text stays as it is
        // A length beyond the block's 120 bytes leaves nothing to clear.
        {121, RADIO_SUCCESS, 120},
        {0xFFFFFFFF, RADIO_SUCCESS, 120},
    };
    for (const auto& c : cases) {
        sim::Device fresh(sim::Device::Start::Blank);
        sim::SetCurrent(&fresh);
        GlobalSettings record = ExpectedDefaults();
        record.adminPWD.dataLength.setUnsigned(c.length);
        // The whole text is filled, so both a byte cleared by mistake and a byte left by mistake
        // are visible.
        std::memset(record.adminPWD.data, 'p', sizeof record.adminPWD.data);

        EXPECT_EQ(SetGlobalSettings(&record), c.expected) << c.length;
        uint8_t expected[120];
        std::memset(expected, 0, sizeof expected);
        std::memset(expected, 'p', c.keptBytes);
        // The setter clears the text in the caller's own record and not just in what it stores, so
        // a caller must expect its record to change.
        EXPECT_EQ(FirstDifference(record.adminPWD.data, expected, sizeof expected), -1) << c.length;
        if (c.expected != RADIO_SUCCESS) {
            EXPECT_EQ(fresh.registry.changeCount, 0u) << c.length;
            continue;
        }
        GlobalSettings stored;
        GetGlobalSettings(&stored);
        // Compared with the record as the setter left it. The length has to come back as given
        // too, even 0xFFFFFFFF.
        EXPECT_EQ(FirstDifference(&stored.adminPWD, &record.adminPWD, sizeof stored.adminPWD), -1) << c.length;
    }
    sim::SetCurrent(&device);
}

// A password block stored by other software unscrambles with this library's seed to any
// length at all. The library carries it as stored, and every export that rewrites the
// settings still does so.
TEST_F(GlobalSettingsTest, PasswordBlockWithALengthBeyondItsTextIsCarriedUnchanged) {
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    reg.setDword(testsupport::kConfigsKey, "ActiveConfig", 1);
    // Three profiles on a registry without any, so they are numbered 1 to 3 in this order, and
    // deleting Yard leaves a later profile that has to move down.
    for (const char* name : {"Office", "Yard", "Dock"}) {
        AddConfigInfo info{};
        // The terminating zero is not copied; it is already there because the record starts
        // zeroed.
        for (std::size_t i = 0; name[i] != 0; ++i) info.SSID[i] = ZNWCHAR(name[i]);
        info.useDHCP = 1;
        const std::u16string wide = testsupport::W(name);
        ASSERT_EQ(ZNAPIWLAN_AddConfig(wide.c_str(), &info), RADIO_SUCCESS) << name;
    }
    CredentialBlock block;
    // The pattern yields a length far beyond the text. The assertion below confirms it, as the
    // rest of the test means nothing with a length of 120 or less.
    for (std::size_t i = 0; i < sizeof block; ++i) reinterpret_cast<uint8_t*>(&block)[i] = uint8_t(0x5A + 3 * i);
    ASSERT_GT(block.dataLength.getUnsigned(), 120u);
    reg.createKey(kGlobalConfig);
    ASSERT_EQ(WriteScrambledBlock(-1, "adminPWD", reinterpret_cast<const uint8_t*>(&block), kSeedAdminPassword),
              RADIO_SUCCESS);
    // Kept in its scrambled form. The later comparisons are therefore on what the registry holds,
    // and the settings must be unscrambled and scrambled again without losing a bit.
    const std::optional<sim::RegValue> stored = reg.value(kGlobalConfig, "adminPWD");
    reg.setDword(kGlobalConfig, "RadioState", 1);
    reg.setDword(kGlobalConfig, "autoProfile", 0xD);  // bits 0, 2 and 3

    // The switch rewrites the whole record, not only RadioState.
    EXPECT_EQ(ZNAPIWLAN_RadioDisable(), RADIO_SUCCESS);
    EXPECT_EQ(reg.dword(kGlobalConfig, "RadioState"), 0u);
    // Frag had no stored value before the switch, so finding its default here shows that the full
    // record was written.
    EXPECT_EQ(reg.dword(kGlobalConfig, "Frag"), 2346u);
    EXPECT_EQ(reg.value(kGlobalConfig, "adminPWD"), stored);
    // Deleting profile 2 renumbers the mask: bits 0, 2 and 3 become 0 and 2.
    EXPECT_EQ(ZNAPIWLAN_DeleteConfig(u"Yard"), RADIO_SUCCESS);
    // In binary 1101 becomes 0101: bit 2 goes with the deleted profile 2, bit 3 moves down to its
    // place as profile 3 becomes 2, and bit 0 stays.
    EXPECT_EQ(reg.dword(kGlobalConfig, "autoProfile"), 0x5u);
    // The library's own backup goes back in.
    EXPECT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_SUCCESS);
    // Without this the last check would also pass if the import did nothing; now the block can
    // only come from the backup.
    reg.deleteValue(kGlobalConfig, "adminPWD");
    EXPECT_EQ(ZNAPIWLAN_ImportConfig(), RADIO_SUCCESS);
    EXPECT_EQ(reg.value(kGlobalConfig, "adminPWD"), stored);
}

// ---- ThirdPartyConfig ------------------------------------------------------------------

TEST_F(GlobalSettingsTest, ThirdPartyDefaultsFromAnEmptyRegistry) {
    ThirdPartySettings record;
    std::memset(&record, 0x5A, sizeof record);
    ASSERT_EQ(GetThirdPartySettings(&record), RADIO_SUCCESS);
    // The record is 33 bytes: 17 for the client name, then four integers at 17, 21, 25 and 29.
    // TxPower at 21 and BitRate at 25 default to 0, like the name.
    uint8_t expected[33] = {};
    StoreLe32(expected + 17, 2);  // PowerSave
    StoreLe32(expected + 29, 5);  // RadioMode
    EXPECT_EQ(FirstDifference(&record, expected, sizeof expected), -1);
    EXPECT_EQ(GetThirdPartySettings(nullptr), RADIO_BAD_CONFIG);
}

TEST_F(GlobalSettingsTest, ThirdPartyClientNameOfTwentyCharactersReadsBackAsSixteen) {
    // The name field has room for 16 characters and a terminator, so "QRST" is dropped on reading.
    // The integers that follow it must be unharmed: TxPower reads as stored and RadioMode keeps
    // its default of 5.
    reg.setString(kThirdPartyConfig, "ClientName", "ABCDEFGHIJKLMNOPQRST");
    reg.setDword(kThirdPartyConfig, "TxPower", 30);
    ThirdPartySettings record;
    ASSERT_EQ(GetThirdPartySettings(&record), RADIO_SUCCESS);
    EXPECT_EQ(std::string(record.ClientName, 16), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(record.ClientName[16], 0);
    EXPECT_EQ(record.TxPower.get(), 30);
    EXPECT_EQ(record.RadioMode.get(), 5);
}

TEST_F(GlobalSettingsTest, ThirdPartyBoundsDecideWhatIsStored) {
    // TxPower and BitRate take certain values and not a span: for TxPower 1 and 50 pass while 2
    // does not, and for BitRate 108 passes while 1 and 3 do not.
    const struct {
        const char* label;
        std::size_t offset;  // 0: fill the name with 17 characters
        int32_t value;
        bool valid;
    } cases[] = {
        {"ClientName of 17", 0, 0, false}, {"PowerSave", 17, 2, true},   {"PowerSave", 17, 3, false},
        {"PowerSave", 17, -1, false},      {"TxPower", 21, 50, true},    {"TxPower", 21, 1, true},
        {"TxPower", 21, 2, false},         {"TxPower", 21, -1, false},   {"BitRate", 25, 108, true},
        {"BitRate", 25, 1, false},         {"BitRate", 25, 3, false},    {"RadioMode", 29, 6, true},
        {"RadioMode", 29, 7, false},       {"RadioMode", 29, -1, false},
    };
    for (const auto& c : cases) {
        const std::string label = std::string(c.label) + " = " + std::to_string(c.value);
        sim::Device fresh(sim::Device::Start::Blank);
        sim::SetCurrent(&fresh);
        // A record that passes as it stands, with TxPower and BitRate at 0, so each row is decided
        // by the one field it changes.
        ThirdPartySettings record{};
        std::strcpy(record.ClientName, "Handheld");
        record.PowerSave.set(2);
        record.RadioMode.set(5);
        // Seventeen characters fill the field to its last byte and leave no terminator, which is
        // why the name is refused here, while reading an overlong stored name cuts it instead.
        if (c.offset == 0)
            std::memset(record.ClientName, 'n', sizeof record.ClientName);
        else
            StoreLe32(reinterpret_cast<uint8_t*>(&record) + c.offset, uint32_t(c.value));

        EXPECT_EQ(ValidateThirdPartySettings(&record), c.valid) << label;
        EXPECT_EQ(SetThirdPartySettings(&record), c.valid ? RADIO_SUCCESS : RADIO_BAD_CONFIG) << label;
        EXPECT_EQ(fresh.registry.keyExists(kThirdPartyConfig), c.valid) << label;
        // The driver is not told about these settings even when they are stored, unlike the global
        // ones, which end with an apply command.
        EXPECT_TRUE(fresh.radio.requests.empty()) << label;
        if (c.valid) {
            // The label serves as the value name here. The row with the overlong name has a label
            // that is no value name, but it is refused and does not get this far.
            EXPECT_EQ(fresh.registry.dword(kThirdPartyConfig, c.label), uint32_t(c.value)) << label;
            // The name and the four integers are written together, including those the row left
            // unchanged.
            EXPECT_EQ(fresh.registry.valueNames(kThirdPartyConfig).size(), 5u) << label;
            EXPECT_EQ(fresh.registry.string(kThirdPartyConfig, "ClientName"), "Handheld") << label;
            ThirdPartySettings readBack;
            GetThirdPartySettings(&readBack);
            EXPECT_EQ(FirstDifference(&readBack, &record, sizeof record), -1) << label;
        }
    }
    // The loop's devices are gone by now, so the library is pointed back at the fixture's device
    // before the last call.
    sim::SetCurrent(&device);
    EXPECT_EQ(SetThirdPartySettings(nullptr), RADIO_BAD_CONFIG);
}

}  // namespace
