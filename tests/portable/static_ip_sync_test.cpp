// ZNAPIWLAN_Init brings "QARN\StaticIP" into line with the radio's profile list, on both
// platforms. The radio's profiles are set up directly in the driver's keys, as the driver
// keeps them: "NumConfigs" under the list key and a "ConfigName" in each ConfigNN key.
#include "portable/platform_test.h"
#include "portable/profile_input.h"

namespace {

using portable::ProfileKey;
using portable::StaticKey;

constexpr const char16_t* kConfigs = portable::kConfigsKey;
constexpr const char16_t* kStaticIp = portable::kStaticIpKey;

// The address strings of a static entry. A DHCP entry is expected to hold each of them as an empty
// string, not to lack it.
constexpr const char16_t* kAddressValues[] = {u"IPv4addr", u"SubnetMask", u"Gateway", u"DNS1",
                                              u"DNS2",     u"WINS1",      u"WINS2"};

class StaticIpSync : public portable::PlatformTest {
protected:
    // The count is the vector's size and the keys are numbered from 1, so names[0] goes to the key
    // of profile 1. An empty vector writes a count of 0 and no profile key.
    static void RadioProfiles(const std::vector<std::u16string>& names) {
        SetDword(kConfigs, u"NumConfigs", uint32_t(names.size()));
        for (std::size_t i = 0; i < names.size(); ++i)
            SetString(ProfileKey(int(i + 1)).c_str(), u"ConfigName", names[i]);
    }
    // Writes one entry but not the table's NumConfigs, which each test sets itself. DHCPenable 0
    // and PROFILELIST 7 differ from the 1 and 0 a new entry gets, so a setting that was carried
    // over can be told from a fresh one.
    static void StaticSetting(int n, const std::u16string& name, const std::u16string& ip) {
        const std::u16string key = StaticKey(n);
        SetString(key.c_str(), u"Profilename", name);
        SetDword(key.c_str(), u"DHCPenable", 0);
        SetString(key.c_str(), u"IPv4addr", ip);
        SetString(key.c_str(), u"SubnetMask", u"255.255.255.0");
        SetDword(key.c_str(), u"PROFILELIST", 7);
    }
    static std::optional<std::u16string> Text(int n, const char16_t* value) {
        return String(StaticKey(n).c_str(), value);
    }
    static std::optional<uint32_t> Word(int n, const char16_t* value) { return Dword(StaticKey(n).c_str(), value); }
};

TEST_F(StaticIpSync, EveryProfileGetsAKeyAndNewOnesUseDhcp) {
    RadioProfiles({u"Office", u"Lager", u"Caf\u00e9"});
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    EXPECT_EQ(Dword(kStaticIp, u"NumConfigs"), 3u);
    const char16_t* names[] = {u"Office", u"Lager", u"Caf\u00e9"};
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(Text(n, u"Profilename"), names[n - 1]);
        EXPECT_EQ(Word(n, u"DHCPenable"), 1u);
        EXPECT_EQ(Word(n, u"PROFILELIST"), 0u);
        for (const char16_t* value : kAddressValues) {
            // Bytes and type are compared as well as the text, so a value of another registry type
            // cannot pass for an empty string.
            EXPECT_EQ(Bytes(StaticKey(n).c_str(), value), portable::WideBytes(u"", true));
            EXPECT_EQ(Type(StaticKey(n).c_str(), value), platform::kRegSz);
        }
    }
    EXPECT_FALSE(KeyExists(StaticKey(4).c_str()));
}

TEST_F(StaticIpSync, NoProfilesWritesACountOfZeroAndNoKey) {
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    EXPECT_EQ(Dword(kStaticIp, u"NumConfigs"), 0u);
    EXPECT_FALSE(KeyExists(StaticKey(1).c_str()));
}

TEST_F(StaticIpSync, SettingsFollowTheirProfilesByName) {
    // The radio's list lost its second profile: "C" moved from 3 to 2.
    RadioProfiles({u"A", u"C"});
    StaticSetting(1, u"A", u"10.0.0.1");
    StaticSetting(2, u"B", u"10.0.0.2");
    StaticSetting(3, u"C", u"10.0.0.3");
    SetDword(kStaticIp, u"NumConfigs", 3);
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    EXPECT_EQ(Dword(kStaticIp, u"NumConfigs"), 2u);
    EXPECT_EQ(Text(1, u"IPv4addr"), u"10.0.0.1");
    EXPECT_EQ(Text(2, u"Profilename"), u"C");
    EXPECT_EQ(Text(2, u"IPv4addr"), u"10.0.0.3");
    EXPECT_EQ(Word(2, u"DHCPenable"), 0u);
    EXPECT_EQ(Word(2, u"PROFILELIST"), 7u);
    // Beyond the new count the old key stays, hidden by NumConfigs.
    EXPECT_EQ(Text(3, u"Profilename"), u"C");
}

TEST_F(StaticIpSync, ProfileNamesMatchWithLetterCase) {
    RadioProfiles({u"office"});
    // Only the first letter differs from the radio's name, yet the entry counts as another
    // profile's: its address is emptied and DHCP is switched on.
    StaticSetting(1, u"Office", u"10.0.0.1");
    SetDword(kStaticIp, u"NumConfigs", 1);
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    EXPECT_EQ(Text(1, u"Profilename"), u"office");
    EXPECT_EQ(Text(1, u"IPv4addr"), u"");
    EXPECT_EQ(Word(1, u"DHCPenable"), 1u);
}

TEST_F(StaticIpSync, MissingRadioKeyEndsTheReading) {
    RadioProfiles({u"A", u"B", u"C"});
    DeleteKey(ProfileKey(2).c_str());
    StaticSetting(3, u"C", u"10.0.0.3");
    SetDword(kStaticIp, u"NumConfigs", 3);
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    // The table takes the radio's count, not the number of names that could be read, which is 1
    // here.
    EXPECT_EQ(Dword(kStaticIp, u"NumConfigs"), 3u);
    EXPECT_EQ(Text(1, u"Profilename"), u"A");
    for (int n = 2; n <= 3; ++n) {
        EXPECT_EQ(Text(n, u"Profilename"), u"") << n;
        EXPECT_EQ(Text(n, u"IPv4addr"), u"") << n;
        EXPECT_EQ(Word(n, u"DHCPenable"), 1u) << n;
    }
}

TEST_F(StaticIpSync, ClosedGateLeavesTheTableAlone) {
    // With this value Init returns 0 before it creates the table's key.
    SetDword(u"QARN\\DIPSW", u"Wifi", 1);
    RadioProfiles({u"A"});
    EXPECT_EQ(ZNAPIWLAN_Init(), 0);
    EXPECT_FALSE(KeyExists(kStaticIp));
}

}  // namespace
