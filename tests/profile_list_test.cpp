// The driver's profile list: finding, checking, adding, deleting, activating, replacing.
#include <cstdio>
#include <functional>

#include "driver/driver_channel.h"
#include "radiocfg/profile_list.h"
#include "support/handheld.h"
#include "support/radio_records.h"

using namespace znwlan;
using testsupport::FirstDifference;
using testsupport::kConfigsKey;
using testsupport::OpenProfile;

namespace {

// The "autoProfile" bit mask is kept in this subkey, beside the numbered profile keys, so no
// profile index leads to it.
const std::string kGlobalConfig = std::string(kConfigsKey) + "\\GlobalConfig";

// Profile keys count from 1 and pad the index to two digits: 1 gives "\Config01" and 21 gives
// "\Config21" below the configs key.
std::string ProfileKey(int index) {
    char name[16];
    std::snprintf(name, sizeof name, "\\Config%02d", index);
    return std::string(kConfigsKey) + name;
}

// The helpers set up profiles through WriteRadioConfig but read results straight from the
// simulated registry and radio, so a test can compare what the list functions report with what was
// really stored and sent.
class ProfileListTest : public testsupport::HandheldTest {
protected:
    // Profiles 1 to n with these names, and "NumConfigs" n.
    void storeProfiles(const std::vector<std::string>& names) {
        // Vector positions start at 0 and profile indices at 1. Only the keys for these names and
        // the count are written here. "ActiveConfig", "autoProfile" and keys above the count are
        // left as they are, so tests that call this in a loop set those values again themselves.
        for (std::size_t i = 0; i < names.size(); ++i) {
            RadioConfig record = OpenProfile(names[i]);
            WriteRadioConfig(int32_t(i + 1), &record);
        }
        reg.setDword(kConfigsKey, "NumConfigs", uint32_t(names.size()));
    }

    // Reads just as many keys as "NumConfigs" says, so a leftover key above the count does not
    // show. A missing count reads as an empty list, and a listed profile without a name becomes
    // "?", which makes a gap fail the comparison instead of shortening the list.
    std::vector<std::string> storedNames() {
        std::vector<std::string> names;
        const uint32_t count = reg.dword(kConfigsKey, "NumConfigs").value_or(0);
        for (uint32_t i = 1; i <= count; ++i) names.push_back(reg.string(ProfileKey(int(i)), "ConfigName").value_or("?"));
        return names;
    }

    // Picks the apply requests out of everything the radio has recorded and decodes the profile
    // index from the first four payload bytes, little-endian. Requests pile up in the order sent
    // until a test clears them, so comparing the whole vector also checks how often the driver was
    // told.
    std::vector<int32_t> appliedIndices() {
        std::vector<int32_t> indices;
        for (const auto& request : device.radio.requests)
            if (request.code == DRV_APPLY_CONFIG) indices.push_back(int32_t(LoadLe32(request.payload.data())));
        return indices;
    }
};

// ---- Adding ------------------------------------------------------------------------------

TEST_F(ProfileListTest, AddsUpToTwentyAndRefusesTheTwentyFirst) {
    // An empty list needs a stored 0. A missing "NumConfigs" is a different state, in which
    // GetRadioConfigCount fails.
    reg.setDword(kConfigsKey, "NumConfigs", 0);
    for (int i = 1; i <= 20; ++i) {
        const RadioConfig record = OpenProfile("P" + std::to_string(i));
        ASSERT_EQ(AddRadioConfig(&record), RADIO_SUCCESS) << i;
        // Each new profile goes to the index just after the current count, so the count and the
        // newest key advance together.
        EXPECT_EQ(reg.dword(kConfigsKey, "NumConfigs"), uint32_t(i));
        EXPECT_EQ(reg.string(ProfileKey(i), "ConfigName"), "P" + std::to_string(i));
    }
    // Comparing the change counter before and after shows that the refused calls changed nothing
    // in the registry, which covers more than the few values read back.
    const uint64_t changes = reg.changeCount;
    const RadioConfig extra = OpenProfile("P21");
    EXPECT_EQ(AddRadioConfig(&extra), RADIO_FAIL);
    // A taken name is reported even when the list is full.
    const RadioConfig taken = OpenProfile("P7");
    EXPECT_EQ(AddRadioConfig(&taken), RADIO_BAD_NAME);
    EXPECT_EQ(reg.changeCount, changes);
    EXPECT_FALSE(reg.keyExists(ProfileKey(21)));
    EXPECT_TRUE(device.radio.requests.empty());  // adding does not activate
}

TEST_F(ProfileListTest, AddRefusesBadRecordsAndNames) {
    storeProfiles({"Office"});
    RadioConfig invalid = OpenProfile("Store");
    // A TxPower of 2 is the only thing wrong with this record, so its refusal can come from
    // nothing else.
    invalid.TxPower.set(2);
    // Two kinds of refusal are kept apart. An empty or reserved name already fails
    // ValidateRadioConfig and gives RADIO_BAD_CONFIG, while four spaces or a name in use pass that
    // check and give RADIO_BAD_NAME.
    const struct {
        const char* label;
        RadioConfig record;
        RadioResult expected;
    } cases[] = {
        {"four spaces", OpenProfile("    "), RADIO_BAD_NAME},
        {"taken", OpenProfile("Office"), RADIO_BAD_NAME},
        {"reserved", OpenProfile("ThirdPartyConfig"), RADIO_BAD_CONFIG},
        {"empty", OpenProfile(""), RADIO_BAD_CONFIG},
        {"invalid", invalid, RADIO_BAD_CONFIG},
    };
    const uint64_t changes = reg.changeCount;
    for (const auto& c : cases) EXPECT_EQ(AddRadioConfig(&c.record), c.expected) << c.label;
    EXPECT_EQ(AddRadioConfig(nullptr), RADIO_BAD_CONFIG);
    EXPECT_EQ(reg.changeCount, changes);
    EXPECT_EQ(storedNames(), std::vector<std::string>{"Office"});
}

// This name can be added but not looked up. The profile is stored and counted as Config01, yet
// FindRadioConfig does not report it, so activating or deleting by that name ends in
// RADIO_BAD_NAME and the key stays.
TEST_F(ProfileListTest, GlobalConfigIsAddedButNeverFound) {
    reg.setDword(kConfigsKey, "NumConfigs", 0);
    const RadioConfig record = OpenProfile("GlobalConfig");
    ASSERT_EQ(AddRadioConfig(&record), RADIO_SUCCESS);
    EXPECT_EQ(storedNames(), std::vector<std::string>{"GlobalConfig"});
    EXPECT_EQ(FindRadioConfig("GlobalConfig"), kProfileNotFound);
    EXPECT_EQ(ActivateRadioConfig("GlobalConfig"), RADIO_BAD_NAME);
    EXPECT_EQ(DeleteRadioConfig("GlobalConfig"), RADIO_BAD_NAME);
    EXPECT_TRUE(reg.keyExists(ProfileKey(1)));
}

// ---- Finding -----------------------------------------------------------------------------

TEST_F(ProfileListTest, FindWithoutNumConfigsFindsNothingEvenForAnEmptyName) {
    storeProfiles({"Office"});
    // The key of "Office" still exists, but lookups depend on the count. Without it the answer is
    // kProfileNotFound even for an empty or null name, which would be kProfileNameUnusable if a
    // count were stored.
    reg.deleteValue(kConfigsKey, "NumConfigs");
    for (const char* name : {"", "Office", "ThirdPartyConfig"}) EXPECT_EQ(FindRadioConfig(name), kProfileNotFound) << name;
    EXPECT_EQ(FindRadioConfig(nullptr), kProfileNotFound);
}

TEST_F(ProfileListTest, FindResults) {
    storeProfiles({"Office", "Yard", "office"});
    const std::string unterminated(33, 'x');
    char noTerminator[33];
    // Copies 33 characters without the string's own terminator. A name has room for 32 characters
    // and a zero, so the lookup has to give up within these 33 bytes rather than read on past the
    // array.
    std::memcpy(noTerminator, unterminated.data(), sizeof noTerminator);
    const std::pair<const char*, int32_t> cases[] = {
        {"Office", 1},
        {"Yard", 2},
        {"office", 3},  // names are compared exactly
        {"Yard ", kProfileNotFound},
        {"Nowhere", kProfileNotFound},
        {"ThirdPartyConfig", 0},
        {"GlobalConfig", kProfileNotFound},
        {"", kProfileNameUnusable},
        {nullptr, kProfileNameUnusable},
    };
    // A null pointer must not be streamed as a C string, hence the substitute text for the label.
    for (const auto& c : cases) EXPECT_EQ(FindRadioConfig(c.first), c.second) << (c.first ? c.first : "null");
    // Kept out of the table because the failure message there would print the name as a C string
    // and run past the end of this array.
    EXPECT_EQ(FindRadioConfig(noTerminator), kProfileNameUnusable);
}

TEST_F(ProfileListTest, StoredCountAboveTwentyIsTakenAsTwenty) {
    std::vector<std::string> names;
    for (int i = 1; i <= 20; ++i) names.push_back("P" + std::to_string(i));
    storeProfiles(names);
    // With a real name stored at index 21, a lookup that believed the count of 25 would find it,
    // so the kProfileNotFound below proves the limit.
    reg.setString(ProfileKey(21), "ConfigName", "P21");  // left by another program
    reg.setDword(kConfigsKey, "NumConfigs", 25);

    EXPECT_EQ(FindRadioConfig("P20"), 20);
    EXPECT_EQ(FindRadioConfig("P21"), kProfileNotFound);
    int32_t count = -1;
    EXPECT_EQ(GetRadioConfigCount(&count), RADIO_SUCCESS);
    EXPECT_EQ(count, 20);
    // The array holds exactly twenty records, the most a list can return. Copying by the stored
    // count of 25 would write five records beyond its end.
    RadioConfig records[20] = {};
    EXPECT_EQ(ListRadioConfigs(records, &count), RADIO_SUCCESS);
    EXPECT_EQ(count, 20);
    EXPECT_STREQ(records[19].ConfigName, "P20");
    // The name is free and the record valid, so the refusal comes from the count: 25 is taken as
    // 20, and that is a full list.
    const RadioConfig extra = OpenProfile("P30");
    EXPECT_EQ(AddRadioConfig(&extra), RADIO_FAIL);
}

// A count below zero, left by other software or a damaged registry, means no profile: the
// list reports none and the next profile goes to Config01.
TEST_F(ProfileListTest, NegativeCountIsNoProfileAtAll) {
    // Read as signed 32-bit numbers these are -1, -20 and the lowest possible value. Read as
    // unsigned they would all exceed twenty and be taken for a full list, so the sign has to be
    // considered before the upper limit.
    for (const uint32_t stored : {0xFFFFFFFFu, 0xFFFFFFECu, 0x80000000u}) {
        SCOPED_TRACE(stored);
        // Each stored value gets its own device and a library reset to its state at load, so
        // nothing carries over from the previous round. The values are stored before
        // ZNAPIWLAN_Init, so initialisation already meets the negative count.
        sim::Device fresh;
        sim::SetCurrent(&fresh);
        testsupport::ResetLibraryForLoad();
        fresh.registry.setDword(kConfigsKey, "NumConfigs", stored);
        fresh.registry.setDword(kConfigsKey, "ActiveConfig", 1);
        ASSERT_EQ(ZNAPIWLAN_Init(), 1);

        // Starts at a value no call should return, so the 0 expected below must have been written
        // by the call.
        int32_t count = 42;
        ConfigNameList names{};
        EXPECT_EQ(ZNAPIWLAN_GetAllConfigName(&count, &names), RADIO_SUCCESS);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(GetRadioConfigCount(&count), RADIO_SUCCESS);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(ZNAPIWLAN_DeleteConfig(u"Office"), RADIO_BAD_NAME);

        AddConfigInfo info{};
        info.SSID[0] = ZNWCHAR('S');
        info.useDHCP = 1;
        EXPECT_EQ(ZNAPIWLAN_AddConfig(u"Office", &info), RADIO_SUCCESS);
        // The negative count is treated as 0 and then replaced: the first add stores 1, not the
        // old value plus one.
        EXPECT_EQ(fresh.registry.dword(kConfigsKey, "NumConfigs"), 1u);
        EXPECT_EQ(fresh.registry.string(ProfileKey(1), "ConfigName"), "Office");
        EXPECT_EQ(ZNAPIWLAN_GetAllConfigName(&count, &names), RADIO_SUCCESS);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(ZNAPIWLAN_ActiveConfig(u"Office"), RADIO_SUCCESS);
    }
    // The devices made in the loop are gone by now, so the fixture's own device becomes the
    // current one again before anything else uses it.
    sim::SetCurrent(&device);
}

TEST_F(ProfileListTest, CountAndListFollowNumConfigs) {
    int32_t count = 42;
    // No count has been stored yet. The call fails and leaves the caller's variable alone, which
    // the 42 makes visible.
    EXPECT_EQ(GetRadioConfigCount(&count), RADIO_FAIL);
    EXPECT_EQ(count, 42);
    EXPECT_EQ(GetRadioConfigCount(nullptr), RADIO_FAIL);
    RadioConfig records[20];
    EXPECT_EQ(ListRadioConfigs(records, nullptr), RADIO_FAIL);
    EXPECT_EQ(ListRadioConfigs(nullptr, &count), RADIO_FAIL);

    storeProfiles({"Office", "Yard"});
    EXPECT_EQ(GetRadioConfigCount(&count), RADIO_SUCCESS);
    EXPECT_EQ(count, 2);
    std::memset(records, 0, sizeof records);
    // A marker in the first record beyond the two stored ones, to show that listing writes only as
    // many records as it counts.
    records[2].ConfigName[0] = 0x33;
    EXPECT_EQ(ListRadioConfigs(records, &count), RADIO_SUCCESS);
    EXPECT_EQ(count, 2);
    const RadioConfig yard = OpenProfile("Yard");
    // FirstDifference gives -1 when it finds none. It compares the full record, so bytes behind
    // the end of a text count as well.
    EXPECT_EQ(FirstDifference(&records[1], &yard, sizeof yard), -1);
    EXPECT_EQ(records[2].ConfigName[0], 0x33);  // the rest of the array is the caller's
}

TEST_F(ProfileListTest, ActiveProfileIndexAndName) {
    storeProfiles({"Office", "Yard"});
    // Index 0 and a missing value both stand for "ThirdPartyConfig". The stored index is handed
    // back even when no profile has that number, so a caller cannot take the returned index as
    // proof that the profile exists.
    const struct {
        int64_t stored;  // -1: no "ActiveConfig"
        int32_t index;
        const char* name;
    } cases[] = {
        {-1, 0, "ThirdPartyConfig"},
        {0, 0, "ThirdPartyConfig"},
        {2, 2, "Yard"},
        {100, 100, "untouched"},  // no such profile: the name buffer stays
    };
    for (const auto& c : cases) {
        if (c.stored < 0)
            reg.deleteValue(kConfigsKey, "ActiveConfig");
        else
            reg.setDword(kConfigsKey, "ActiveConfig", uint32_t(c.stored));
        // Neither starting value is a possible answer: -7 shows that the index is always written,
        // and "untouched" shows when the name is not.
        int32_t index = -7;
        char name[33] = "untouched";
        EXPECT_EQ(GetActiveRadioConfig(&index, name), RADIO_SUCCESS);
        EXPECT_EQ(index, c.index) << c.stored;
        EXPECT_STREQ(name, c.name) << c.stored;
        // Either output may be left out; with both null the call still succeeds.
        EXPECT_EQ(GetActiveRadioConfig(nullptr, nullptr), RADIO_SUCCESS);
    }
}

// ---- Validation --------------------------------------------------------------------------

struct RuleCase {
    const char* label;
    // Applied to a fresh, valid open profile, so each case states only how it departs from a
    // record that passes.
    std::function<void(RadioConfig&)> change;
    bool valid;
};

// Save4 holds key slots of 20 bytes each: the kind in byte 0, the transmit flag in byte 1, then
// padding that must be zero. Slot 1 with offset 40 therefore starts at byte 40 + 20 = 60. The
// remaining bytes of the slot are not touched.
void SetSlot(RadioConfig& r, int slot, uint8_t kind, uint8_t transmit, int offset = 0) {
    uint8_t* at = r.Save4.data + offset + 20 * slot;
    at[0] = kind;
    at[1] = transmit;
}

// A static WEP profile whose Save4 gives a length, so that its slots are checked.
void CheckedWep(RadioConfig& r) {
    r.WEPType.set(1);
    // Four slots of 20 bytes make 80. A length other than zero is what turns the slot check on;
    // with length 0 even slots filled with 0xFF pass.
    r.Save4.dataLength.set(80);
    SetSlot(r, 0, 1, 1);
}

// Puts the record into a mode where the Save1 and Save2 texts are checked. Without it an overlong
// Save1 goes unnoticed, as the case without EAP shows.
void Eap(RadioConfig& r) {
    r.WEPType.set(2);
    r.EAPType.set(1);
}

TEST(ValidateRadioConfig, RulesTable) {
    // Many cases come in pairs on both sides of a limit. A name of 32 characters leaves room for
    // its terminator and 33 does not; a credential text of 64 bytes ends within 65 and one of 65
    // does not. For WEP slots at offset 40 the four slots end at byte 120, which still fits the
    // data, while offset 41 would end at 121. An offset of -1 exempts a block from its check, but
    // -2 does not. Other cases test pairs of fields, since WEPType limits which EAPType and
    // RadioMode are accepted.
    const RuleCase cases[] = {
        {"open profile", [](RadioConfig&) {}, true},
        {"empty name", [](RadioConfig& r) { r.ConfigName[0] = 0; }, false},
        {"ThirdPartyConfig", [](RadioConfig& r) { std::strcpy(r.ConfigName, "ThirdPartyConfig"); }, false},
        {"name of 33", [](RadioConfig& r) { std::memset(r.ConfigName, 'n', 33); }, false},
        {"name of 32", [](RadioConfig& r) { std::memset(r.ConfigName, 'n', 32); }, true},
        {"empty SSID", [](RadioConfig& r) { r.SSID[0] = 0; }, true},
        {"SSID of 33", [](RadioConfig& r) { std::memset(r.SSID, 's', 33); }, false},
        {"ClientName of 17", [](RadioConfig& r) { std::memset(r.ClientName, 'c', 17); }, false},
        {"TxPower 50", [](RadioConfig& r) { r.TxPower.set(50); }, true},
        {"TxPower 2", [](RadioConfig& r) { r.TxPower.set(2); }, false},
        {"AuthType 2", [](RadioConfig& r) { r.AuthType.set(2); }, true},
        {"AuthType 3", [](RadioConfig& r) { r.AuthType.set(3); }, false},
        {"AuthType -1", [](RadioConfig& r) { r.AuthType.set(-1); }, false},
        {"EAPType 7", [](RadioConfig& r) { Eap(r); r.EAPType.set(7); }, true},
        {"EAPType 8", [](RadioConfig& r) { Eap(r); r.EAPType.set(8); }, false},
        {"PowerSave 3", [](RadioConfig& r) { r.PowerSave.set(3); }, false},
        {"WEPType 11", [](RadioConfig& r) { r.WEPType.set(11); }, false},
        {"WEPType -1", [](RadioConfig& r) { r.WEPType.set(-1); }, false},
        {"BitRate 108", [](RadioConfig& r) { r.BitRate.set(108); }, true},
        {"BitRate 1", [](RadioConfig& r) { r.BitRate.set(1); }, false},
        {"WEPType 4 EAPType 0", [](RadioConfig& r) { r.WEPType.set(4); }, false},
        {"WEPType 4 EAPType 1", [](RadioConfig& r) { r.WEPType.set(4); r.EAPType.set(1); }, true},
        {"WEPType 3 EAPType 0", [](RadioConfig& r) { r.WEPType.set(3); }, true},
        {"WEPType 3 EAPType 1", [](RadioConfig& r) { r.WEPType.set(3); r.EAPType.set(1); }, false},
        {"WEPType 8 EAPType 2", [](RadioConfig& r) { r.WEPType.set(8); r.EAPType.set(2); }, false},
        {"WEPType 10 EAPType 0", [](RadioConfig& r) { r.WEPType.set(10); }, false},
        {"RadioMode 6", [](RadioConfig& r) { r.RadioMode.set(6); }, true},
        {"RadioMode 7 WEPType 0", [](RadioConfig& r) { r.RadioMode.set(7); }, true},
        {"RadioMode 7 WEPType 1", [](RadioConfig& r) { r.RadioMode.set(7); r.WEPType.set(1); }, true},
        {"RadioMode 7 WEPType 3", [](RadioConfig& r) { r.RadioMode.set(7); r.WEPType.set(3); }, false},
        {"RadioMode 7 with EAP", [](RadioConfig& r) { Eap(r); r.RadioMode.set(7); }, false},
        {"RadioMode 8", [](RadioConfig& r) { r.RadioMode.set(8); }, false},
        {"RadioMode -1", [](RadioConfig& r) { r.RadioMode.set(-1); }, false},
        // EAP credential texts end within 65 bytes, unless the block is exempt.
        {"Save1 of 65", [](RadioConfig& r) { Eap(r); r.Save1.dataLength.set(65); std::memset(r.Save1.data, 'u', 65); }, false},
        {"Save1 of 64", [](RadioConfig& r) { Eap(r); r.Save1.dataLength.set(64); std::memset(r.Save1.data, 'u', 64); }, true},
        {"Save2 of 65", [](RadioConfig& r) { Eap(r); r.Save2.dataLength.set(65); std::memset(r.Save2.data, 'u', 65); }, false},
        {"Save1 without length", [](RadioConfig& r) { Eap(r); std::memset(r.Save1.data, 'u', 120); }, true},
        {"Save1 exempt", [](RadioConfig& r) { Eap(r); r.Save1.dataLength.set(9); r.Save1.dataOffset.set(-1); std::memset(r.Save1.data, 'u', 120); }, true},
        {"Save1 unchecked without EAP", [](RadioConfig& r) { r.Save1.dataLength.set(9); std::memset(r.Save1.data, 'u', 120); }, true},
        // The pre-shared key of either kind ends within 65 bytes.
        {"WEPType 3 Save3 of 65", [](RadioConfig& r) { r.WEPType.set(3); r.Save3.dataLength.set(65); std::memset(r.Save3.data, 'k', 65); }, false},
        {"WEPType 5 Save3 of 65", [](RadioConfig& r) { r.WEPType.set(5); r.Save3.dataLength.set(65); std::memset(r.Save3.data, 'k', 65); }, false},
        {"WEPType 3 Save3 of 64", [](RadioConfig& r) { r.WEPType.set(3); r.Save3.dataLength.set(64); std::memset(r.Save3.data, 'k', 64); }, true},
        {"WEPType 0 Save3 at offset 5", [](RadioConfig& r) { r.Save3.dataLength.set(65); r.Save3.dataOffset.set(5); std::memset(r.Save3.data, 'k', 120); }, true},
        // Static WEP keys: kinds 0 to 2, clean padding, exactly one transmit key, inside data.
        {"one transmit key", CheckedWep, true},
        {"no transmit key", [](RadioConfig& r) { CheckedWep(r); SetSlot(r, 0, 1, 0); }, false},
        {"two transmit keys", [](RadioConfig& r) { CheckedWep(r); SetSlot(r, 3, 2, 1); }, false},
        {"key kind 3", [](RadioConfig& r) { CheckedWep(r); SetSlot(r, 2, 3, 0); }, false},
        {"transmit flag 2", [](RadioConfig& r) { CheckedWep(r); SetSlot(r, 2, 1, 2); }, false},
        {"padding not zero", [](RadioConfig& r) { CheckedWep(r); r.Save4.data[20 + 3] = 1; }, false},
        {"slots at offset 40", [](RadioConfig& r) { r.WEPType.set(1); r.Save4.dataLength.set(80); r.Save4.dataOffset.set(40); SetSlot(r, 1, 2, 1, 40); }, true},
        {"slots at offset 41", [](RadioConfig& r) { r.WEPType.set(1); r.Save4.dataLength.set(80); r.Save4.dataOffset.set(41); SetSlot(r, 1, 2, 1, 41); }, false},
        {"slots at offset -2", [](RadioConfig& r) { CheckedWep(r); r.Save4.dataOffset.set(-2); }, false},
        {"slots exempt", [](RadioConfig& r) { r.WEPType.set(1); r.Save4.dataLength.set(80); r.Save4.dataOffset.set(-1); std::memset(r.Save4.data, 0xFF, 120); }, true},
        {"slots without length", [](RadioConfig& r) { r.WEPType.set(1); std::memset(r.Save4.data, 0xFF, 120); }, true},
    };
    for (const RuleCase& c : cases) {
        // Built anew for every case, so a change made by one rule cannot affect the next.
        RadioConfig record = OpenProfile("Office");
        c.change(record);
        EXPECT_EQ(ValidateRadioConfig(&record), c.valid) << c.label;
    }
    EXPECT_FALSE(ValidateRadioConfig(nullptr));
}

// ---- Deleting ----------------------------------------------------------------------------

TEST_F(ProfileListTest, DeletingTheFirstOfThreeClosesTheGap) {
    storeProfiles({"A", "B", "C"});
    // Profile 3 is "C". Once "A" is gone "C" is number 2, and "ActiveConfig" has to follow it;
    // left at 3 it would point at a key that no longer exists.
    reg.setDword(kConfigsKey, "ActiveConfig", 3);
    ASSERT_EQ(DeleteRadioConfig("A"), RADIO_SUCCESS);
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"B", "C"}));
    // Moving the later profiles down by one leaves the highest key as a spare copy of "C", so that
    // key has to be removed too.
    EXPECT_FALSE(reg.keyExists(ProfileKey(3)));
    EXPECT_EQ(reg.dword(kConfigsKey, "NumConfigs"), 2u);
    EXPECT_EQ(reg.dword(kConfigsKey, "ActiveConfig"), 2u);
}

TEST_F(ProfileListTest, DeletionCarriesNoValueFromOneProfileIntoAnother) {
    storeProfiles({"A", "B", "C"});
    RadioConfig b = OpenProfile("B");
    std::strcpy(b.ClientName, "ClientB");
    b.BitRate.set(108);
    WriteRadioConfig(2, &b);
    // "C" now lacks two values that "B" has. When "C" moves into Config02, where "B" was, copying
    // only the values that exist would leave "ClientB" and 108 behind under the name "C". The move
    // must therefore write the empty text and the 0 as well.
    reg.deleteValue(ProfileKey(3), "ClientName");
    reg.deleteValue(ProfileKey(3), "BitRate");

    ASSERT_EQ(DeleteRadioConfig("A"), RADIO_SUCCESS);
    EXPECT_EQ(reg.string(ProfileKey(1), "ClientName"), "ClientB");
    EXPECT_EQ(reg.string(ProfileKey(2), "ConfigName"), "C");
    EXPECT_EQ(reg.string(ProfileKey(2), "ClientName"), "");
    EXPECT_EQ(reg.dword(ProfileKey(2), "BitRate"), 0u);
}

// In "autoProfile", bit n belongs to profile n, and bit 0 belongs to no profile. Deleting profile
// 2 drops bit 2 and moves higher bits down by one, while bits 0 and 1 stay. So 0b1101 loses bit 2,
// giving 0b1001, and bit 3 then moves to bit 2, giving 0b0101.
struct AutoProfileCase {
    uint32_t before;
    uint32_t active;
    const char* deleted;
    RadioResult result;
    uint32_t after;
    uint32_t activeAfter;
};

TEST_F(ProfileListTest, DeletionRenumbersAutoProfile) {
    const AutoProfileCase cases[] = {
        {0b1011, 1, "B", RADIO_SUCCESS, 0b0111, 1},        // bits 0, 1, 3 give 0, 1, 2
        {0b1011, 4, "B", RADIO_SUCCESS, 0b0111, 3},
        {(1u << 20) | 0b100, 1, "B", RADIO_SUCCESS, 1u << 19, 1},
        {0b1101, 2, "B", RADIO_SUCCESS, 0b0101, 2},        // the active one's own bit goes first
    };
    for (const AutoProfileCase& c : cases) {
        const std::string label = std::string(c.deleted) + " from " + std::to_string(c.before);
        // The previous round deleted a profile and renumbered the rest, so all four are written
        // again before the mask and active index are set.
        storeProfiles({"A", "B", "C", "D"});
        reg.setDword(kConfigsKey, "ActiveConfig", c.active);
        reg.setDword(kGlobalConfig, "autoProfile", c.before);
        EXPECT_EQ(DeleteRadioConfig(c.deleted), c.result) << label;
        EXPECT_EQ(reg.dword(kGlobalConfig, "autoProfile"), c.after) << label;
        EXPECT_EQ(reg.dword(kConfigsKey, "ActiveConfig"), c.activeAfter) << label;
        EXPECT_EQ(reg.dword(kConfigsKey, "NumConfigs"), 3u) << label;
    }
}

TEST_F(ProfileListTest, DeletingTheActiveProfileNeedsBitZeroAndAnotherProfile) {
    // Two separate reasons for refusal. In the first case "B" has its own bit 2 set but bit 0 is
    // clear; in the second bit 0 is set but no other profile would remain.
    const struct {
        std::vector<std::string> names;
        uint32_t autoProfile;
    } refused[] = {
        {{"A", "B", "C"}, 0b0100},
        {{"B"}, 0b0001},
    };
    for (const auto& c : refused) {
        storeProfiles(c.names);
        // The index at which "B" sits: 1 when it is the only profile, 2 in the longer list.
        const int active = c.names.size() == 1 ? 1 : 2;
        reg.setDword(kConfigsKey, "ActiveConfig", uint32_t(active));
        reg.setDword(kGlobalConfig, "autoProfile", c.autoProfile);
        // Emptied so that the check below sees only requests caused by this deletion attempt.
        device.radio.requests.clear();
        const uint64_t changes = reg.changeCount;
        EXPECT_EQ(DeleteRadioConfig("B"), RADIO_DELETE_REFUSED);
        EXPECT_EQ(reg.changeCount, changes);
        EXPECT_TRUE(device.radio.requests.empty());
        EXPECT_EQ(storedNames(), c.names);
    }

    storeProfiles({"A", "B"});
    reg.setDword(kConfigsKey, "ActiveConfig", 1);
    reg.setDword(kGlobalConfig, "autoProfile", 0b0001);
    EXPECT_EQ(DeleteRadioConfig("A"), RADIO_SUCCESS);
    EXPECT_EQ(storedNames(), std::vector<std::string>{"B"});
    // The number stays 1 but now means "B", which moved down into the place of the deleted active
    // profile.
    EXPECT_EQ(reg.dword(kConfigsKey, "ActiveConfig"), 1u);
}

TEST_F(ProfileListTest, DeletingAReservedOrUnknownNameIsRefused) {
    storeProfiles({"A"});
    const uint64_t changes = reg.changeCount;
    for (const char* name : {"ThirdPartyConfig", "Nobody", ""}) EXPECT_EQ(DeleteRadioConfig(name), RADIO_BAD_NAME) << name;
    EXPECT_EQ(reg.changeCount, changes);
    // "A" is still stored, but without a count no name is found, so deletion refuses it like an
    // unknown one.
    reg.deleteValue(kConfigsKey, "NumConfigs");
    EXPECT_EQ(DeleteRadioConfig("A"), RADIO_BAD_NAME);
}

// ---- Activating --------------------------------------------------------------------------

struct ActivationCase {
    int64_t before;  // -1: no "ActiveConfig"
    const char* name;
    bool driverPresent;
    bool driverAccepts;
    RadioResult result;
    int32_t after;
    // Whether "PowerCycled" is expected to be stored as 1; otherwise the value must be absent
    // altogether, not 0.
    bool powerCycled;
};

TEST_F(ProfileListTest, ActivationTellsTheDriverAndFlagsPowerCycles) {
    // A power cycle is needed only when activation crosses between "ThirdPartyConfig" and a
    // numbered profile, in either direction, and the driver is present and accepts the request. A
    // missing "ActiveConfig" counts as "ThirdPartyConfig". Going from 1 to 2 crosses nothing. An
    // absent or refusing driver does not make activation fail: the new index is stored and the
    // result is RADIO_SUCCESS without the flag.
    const ActivationCase cases[] = {
        {2, "ThirdPartyConfig", true, true, RADIO_POWER_CYCLE_NEEDED, 0, true},
        {0, "A", true, true, RADIO_POWER_CYCLE_NEEDED, 1, true},
        {-1, "B", true, true, RADIO_POWER_CYCLE_NEEDED, 2, true},
        {1, "B", true, true, RADIO_SUCCESS, 2, false},
        {0, "ThirdPartyConfig", true, true, RADIO_SUCCESS, 0, false},
        {2, "ThirdPartyConfig", false, true, RADIO_SUCCESS, 0, false},
        {0, "A", true, false, RADIO_SUCCESS, 1, false},
        {1, "Nobody", true, true, RADIO_BAD_NAME, 1, false},
    };
    for (const ActivationCase& c : cases) {
        const std::string label = std::to_string(c.before) + " -> " + c.name;
        storeProfiles({"A", "B"});
        if (c.before < 0)
            reg.deleteValue(kConfigsKey, "ActiveConfig");
        else
            reg.setDword(kConfigsKey, "ActiveConfig", uint32_t(c.before));
        // An earlier case may have set the flag, and activation without a power cycle is expected
        // to leave it absent, so each case starts without it.
        reg.deleteValue(kConfigsKey, "PowerCycled");
        device.radio.present = c.driverPresent;
        device.radio.refuseAll = !c.driverAccepts;
        device.radio.requests.clear();

        EXPECT_EQ(ActivateRadioConfig(c.name), c.result) << label;
        EXPECT_EQ(reg.dword(kConfigsKey, "ActiveConfig"), uint32_t(c.after)) << label;
        EXPECT_EQ(reg.dword(kConfigsKey, "PowerCycled"), c.powerCycled ? std::optional<uint32_t>(1) : std::nullopt)
            << label;
        // A driver that refuses still receives the request, so only its absence or an unknown name
        // means that nothing is sent.
        const bool sent = c.driverPresent && c.result != RADIO_BAD_NAME;
        EXPECT_EQ(appliedIndices(), sent ? std::vector<int32_t>{c.after} : std::vector<int32_t>{}) << label;
    }
}

// ---- Updating ----------------------------------------------------------------------------

TEST_F(ProfileListTest, UpdateRewritesTheProfileAndReappliesTheActiveOne) {
    storeProfiles({"A", "B"});
    reg.setDword(kConfigsKey, "ActiveConfig", 2);
    RadioConfig invalid = OpenProfile("B");
    invalid.BitRate.set(3);
    // The first name selects the profile to rewrite and the record carries the name it will have
    // afterwards. "ThirdPartyConfig" can be found, as index 0, but it has no numbered key to
    // rewrite, so it is refused like an unknown name.
    const struct {
        const char* name;
        RadioConfig record;
        RadioResult result;
    } refused[] = {
        {"Nobody", OpenProfile("Nobody"), RADIO_BAD_NAME},
        {"ThirdPartyConfig", OpenProfile("B"), RADIO_BAD_NAME},
        {"B", OpenProfile("A"), RADIO_BAD_NAME},  // would take another profile's name
        {"B", invalid, RADIO_BAD_CONFIG},
    };
    const uint64_t changes = reg.changeCount;
    for (const auto& c : refused) EXPECT_EQ(UpdateRadioConfig(c.name, &c.record), c.result) << c.name;
    EXPECT_EQ(UpdateRadioConfig("B", nullptr), RADIO_BAD_CONFIG);
    EXPECT_EQ(reg.changeCount, changes);

    // "A2" is not in use, so the update may rename the profile. It keeps index 1, and since
    // profile 2 is the active one the driver hears nothing.
    RadioConfig renamed = OpenProfile("A2");
    renamed.TxPower.set(30);
    EXPECT_EQ(UpdateRadioConfig("A", &renamed), RADIO_SUCCESS);
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"A2", "B"}));
    EXPECT_EQ(reg.dword(ProfileKey(1), "TxPower"), 30u);
    EXPECT_TRUE(appliedIndices().empty());

    // Keeping its own name does not count as taking another profile's. As this profile is active,
    // the driver must be told once to apply index 2 again, or it would go on using the old
    // settings.
    RadioConfig active = OpenProfile("B");
    active.PowerSave.set(1);
    EXPECT_EQ(UpdateRadioConfig("B", &active), RADIO_SUCCESS);
    EXPECT_EQ(reg.dword(ProfileKey(2), "PowerSave"), 1u);
    EXPECT_EQ(appliedIndices(), std::vector<int32_t>{2});
}

// ---- Replacing ---------------------------------------------------------------------------

TEST_F(ProfileListTest, ReplaceWritesNothingUnlessEveryRecordPasses) {
    storeProfiles({"Old1", "Old2", "Old3"});
    reg.setDword(kConfigsKey, "ActiveConfig", 3);
    RadioConfig invalid = OpenProfile("Second");
    // WEPType 4 needs an EAPType other than 0, so this record fails validation.
    invalid.WEPType.set(4);
    // In the first two cases the fault comes after at least one good record. Writing records while
    // still checking them would already have overwritten Config01, so all checks have to finish
    // before the first write. The count must lie between 1 and 20; the last case really supplies
    // 21 records, so only the limit can refuse it.
    const struct {
        const char* label;
        std::vector<RadioConfig> records;
        int32_t count;
        RadioResult result;
    } refused[] = {
        {"duplicate", {OpenProfile("First"), OpenProfile("Other"), OpenProfile("First")}, 3, RADIO_BAD_NAME},
        {"invalid second", {OpenProfile("First"), invalid}, 2, RADIO_BAD_CONFIG},
        {"count 0", {OpenProfile("First")}, 0, RADIO_FAIL},
        {"count 21", std::vector<RadioConfig>(21, OpenProfile("First")), 21, RADIO_FAIL},
    };
    const uint64_t changes = reg.changeCount;
    for (const auto& c : refused) EXPECT_EQ(ReplaceRadioConfigs(c.count, c.records.data()), c.result) << c.label;
    EXPECT_EQ(ReplaceRadioConfigs(1, nullptr), RADIO_FAIL);
    EXPECT_EQ(reg.changeCount, changes);
    EXPECT_TRUE(device.radio.requests.empty());

    const RadioConfig records[] = {OpenProfile("First"), OpenProfile("Second")};
    EXPECT_EQ(ReplaceRadioConfigs(2, records), RADIO_SUCCESS);
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(reg.string(ProfileKey(3), "ConfigName"), "Old3");  // above the count, no longer listed
    // The old index 3 would lie beyond the new count of 2, so replacing the list makes its first
    // profile active and has the driver apply it.
    EXPECT_EQ(reg.dword(kConfigsKey, "ActiveConfig"), 1u);
    EXPECT_EQ(appliedIndices(), std::vector<int32_t>{1});
}

}  // namespace
