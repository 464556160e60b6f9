// The static IPv4 table follows the radio's profile list by name; ZNAPIWLAN_Init is the
// export that brings it into line.
#include "profiles/static_ip_table.h"
#include "support/handheld.h"

namespace {

using testsupport::HandheldTest;
using testsupport::kConfigsKey;
using testsupport::kStaticIpKey;

// Radio keys are padded to two digits, so 3 gives Config03 and 20 gives Config20. Static keys have
// no padding and another stem: Configs3.
std::string RadioKey(int n) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s\\Config%02d", kConfigsKey, n);
    return buffer;
}

std::string StaticKey(int n) { return std::string(kStaticIpKey) + "\\Configs" + std::to_string(n); }

// Sets up the two lists that ZNAPIWLAN_Init reconciles, the radio's profiles and the static
// address keys, and reads the static side back from the registry.
class StaticIpTableTest : public HandheldTest {
protected:
    // Keys are numbered from 1. Keys of a longer earlier list are not removed, so a test that
    // shortens the list deletes them itself.
    void radioProfiles(const std::vector<std::string>& names) {
        reg.setDword(kConfigsKey, "NumConfigs", uint32_t(names.size()));
        for (std::size_t i = 0; i < names.size(); ++i) reg.setString(RadioKey(int(i + 1)), "ConfigName", names[i]);
    }
    void staticKey(int n, const std::string& name, uint32_t dhcp, const std::string& ip) {
        reg.setString(StaticKey(n), "Profilename", name);
        reg.setDword(StaticKey(n), "DHCPenable", dhcp);
        reg.setString(StaticKey(n), "IPv4addr", ip);
        reg.setString(StaticKey(n), "SubnetMask", ip.empty() ? "" : "255.255.255.0");
        // A marker: an entry that Init creates gets 0 here, so a 7 found later shows that the
        // stored entry was carried over or left alone.
        reg.setDword(StaticKey(n), "PROFILELIST", 7);
        const uint32_t count = reg.dword(kStaticIpKey, "NumConfigs").value_or(0);
        // Raises the count to cover this key but never lowers it, so keys can be added in any
        // order.
        if (uint32_t(n) > count) reg.setDword(kStaticIpKey, "NumConfigs", uint32_t(n));
    }
    std::string ip(int n) { return reg.string(StaticKey(n), "IPv4addr").value_or("<none>"); }
    std::string name(int n) { return reg.string(StaticKey(n), "Profilename").value_or("<none>"); }
    std::optional<uint32_t> dhcp(int n) { return reg.dword(StaticKey(n), "DHCPenable"); }
};

TEST_F(StaticIpTableTest, NoProfilesWritesACountOfZeroAndNoKey) {
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    EXPECT_EQ(reg.dword(kStaticIpKey, "NumConfigs"), 0u);
    EXPECT_TRUE(reg.subkeyNames(kStaticIpKey).empty());
    znwlan::StaticIpConfig found{};
    // An empty name must not match when the table has no entries.
    EXPECT_FALSE(znwlan::WLAN_FindStaticIpConfig(testsupport::S("").data(), &found));
}

TEST_F(StaticIpTableTest, NewProfileGetsADhcpEntryWithAllTenValues) {
    radioProfiles({"Office"});
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    EXPECT_EQ(reg.dword(kStaticIpKey, "NumConfigs"), 1u);
    EXPECT_EQ(name(1), "Office");
    EXPECT_EQ(dhcp(1), 1u);
    EXPECT_EQ(reg.dword(StaticKey(1), "PROFILELIST"), 0u);
    for (const char* value : {"IPv4addr", "SubnetMask", "Gateway", "DNS1", "DNS2", "WINS1", "WINS2"}) {
        EXPECT_EQ(reg.string(StaticKey(1), value), "") << value;
        // Two bytes are the UTF-16 terminator alone: the value is an empty string, not a value
        // without data.
        EXPECT_EQ(reg.value(StaticKey(1), value)->data.size(), 2u) << value;
    }
    // The seven strings above plus "Profilename", "DHCPenable" and "PROFILELIST".
    EXPECT_EQ(reg.valueNames(StaticKey(1)).size(), 10u);
}

TEST_F(StaticIpTableTest, MatchingKeyIsReadAndEmptyStringsMeanDhcp) {
    radioProfiles({"Static", "Blank"});
    staticKey(1, "Static", 0, "10.1.2.3");
    staticKey(2, "Blank", 0, "");  // claims static, but has no address at all
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    EXPECT_EQ(dhcp(1), 0u);
    EXPECT_EQ(ip(1), "10.1.2.3");
    EXPECT_EQ(reg.dword(StaticKey(1), "PROFILELIST"), 7u);
    // The stored 0 is overruled, since an entry without any address cannot be static.
    EXPECT_EQ(dhcp(2), 1u);
    znwlan::StaticIpConfig found{};
    ASSERT_TRUE(znwlan::WLAN_FindStaticIpConfig(testsupport::S("Static").data(), &found));
    EXPECT_EQ(testsupport::U(found.IPv4addr), "10.1.2.3");
    EXPECT_FALSE(znwlan::WLAN_FindStaticIpConfig(testsupport::S("static").data(), &found));  // names are case-sensitive
}

TEST_F(StaticIpTableTest, SettingsFollowTheirProfilesWhenTheListIsRenumbered) {
    radioProfiles({"A", "B", "C"});
    staticKey(1, "A", 0, "10.0.0.1");
    staticKey(2, "B", 0, "10.0.0.2");
    staticKey(3, "C", 0, "10.0.0.3");
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);

    radioProfiles({"A", "C"});  // B left the middle of the radio's list
    // radioProfiles leaves the old third key in place, so it is deleted here to make the radio's
    // list really shorter.
    reg.deleteKey(RadioKey(3));
    // Entries are matched by name, not by number: C is now second in the radio's list, so its
    // settings move from key 3 to key 2.
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    EXPECT_EQ(reg.dword(kStaticIpKey, "NumConfigs"), 2u);
    EXPECT_EQ(name(2), "C");
    EXPECT_EQ(ip(2), "10.0.0.3");
    // The key beyond the count stays; NumConfigs hides it.
    EXPECT_EQ(name(3), "C");
    znwlan::StaticIpConfig found{};
    EXPECT_FALSE(znwlan::WLAN_FindStaticIpConfig(testsupport::S("B").data(), &found));
}

TEST_F(StaticIpTableTest, UnmatchedKeyWithinTheCountIsOverwritten) {
    radioProfiles({"New"});
    staticKey(1, "Gone", 0, "10.9.9.9");
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    EXPECT_EQ(name(1), "New");
    // The new profile must not inherit the address of the one that held this number before.
    EXPECT_EQ(ip(1), "");
    EXPECT_EQ(dhcp(1), 1u);
}

// Both static keys are called Twin. The later one supplies the address for entry 1, and key 2 is
// free for Other.
TEST_F(StaticIpTableTest, LastOfSeveralKeysWithTheSameNameWins) {
    radioProfiles({"Twin", "Other"});
    staticKey(1, "Twin", 0, "10.0.0.1");
    staticKey(2, "Twin", 0, "10.0.0.2");
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    EXPECT_EQ(ip(1), "10.0.0.2");
}

TEST_F(StaticIpTableTest, MissingMiddleRadioKeyStopsReadingThere) {
    radioProfiles({"A", "B", "C"});
    staticKey(1, "A", 0, "10.0.0.1");
    staticKey(2, "B", 0, "10.0.0.2");
    staticKey(3, "C", 0, "10.0.0.3");
    // The count still says three, but reading ends at the gap. C's own radio key and static
    // settings are there and yet not used: entries 2 and 3 come out blank with DHCP on.
    reg.deleteKey(RadioKey(2));
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    EXPECT_EQ(reg.dword(kStaticIpKey, "NumConfigs"), 3u);
    EXPECT_EQ(ip(1), "10.0.0.1");
    for (int n : {2, 3}) {
        EXPECT_EQ(name(n), "") << n;
        EXPECT_EQ(ip(n), "") << n;
        EXPECT_EQ(dhcp(n), 1u) << n;
    }
}

TEST_F(StaticIpTableTest, MissingFirstRadioKeyWritesTheTableBackAsItStood) {
    radioProfiles({"A", "B"});
    staticKey(1, "A", 0, "10.0.0.1");
    // This first call fills the table that the second one falls back on.
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    reg.deleteKey(RadioKey(1));
    staticKey(1, "Changed", 0, "10.7.7.7");
    // With no first radio key there is nothing to read, so the table from the earlier call is
    // written out again and replaces the "Changed" entry made in between.
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    EXPECT_EQ(name(1), "A");
    EXPECT_EQ(ip(1), "10.0.0.1");
    EXPECT_EQ(name(2), "B");
}

TEST_F(StaticIpTableTest, CountAbove20UsesTwenty) {
    std::vector<std::string> names;
    for (int i = 1; i <= 20; ++i) names.push_back("P" + std::to_string(i));
    radioProfiles(names);
    // The count claims five more profiles than there are keys. The table stops at 20, and no key
    // 21 may appear.
    reg.setDword(kConfigsKey, "NumConfigs", 25);
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    EXPECT_EQ(reg.dword(kStaticIpKey, "NumConfigs"), 20u);
    EXPECT_EQ(name(20), "P20");
    EXPECT_FALSE(reg.keyExists(StaticKey(21)));
}

// Either count below zero means no key in use, read alike for the radio's list and for the
// static keys: no static key is written for a radio list of no profile, and no static key
// is consulted beyond a static count of none.
TEST_F(StaticIpTableTest, NegativeCountsAreReadAsZero) {
    struct Case {
        const char* what;
        const char* key;  // whose NumConfigs is negative
        uint32_t stored;
    };
    const Case cases[] = {
        {"radio count -1", kConfigsKey, 0xFFFFFFFF},
        {"radio count -2147483648", kConfigsKey, 0x80000000},
        {"static count -1", kStaticIpKey, 0xFFFFFFFF},
        {"static count -2147483648", kStaticIpKey, 0x80000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one registry, so the QARN tree is cleared before the next case is set
        // up.
        reg.deleteKey("QARN");
        radioProfiles({"A"});
        staticKey(1, "A", 0, "10.0.0.1");
        // Stored last, because radioProfiles writes the radio's count itself and would replace the
        // negative one.
        reg.setDword(c.key, "NumConfigs", c.stored);
        const bool radioNegative = std::string(c.key) == kConfigsKey;

        ASSERT_EQ(ZNAPIWLAN_Init(), 1);
        EXPECT_EQ(reg.subkeyNames(kStaticIpKey), std::vector<std::string>{"Configs1"});
        if (radioNegative) {
            EXPECT_EQ(reg.dword(kStaticIpKey, "NumConfigs"), 0u);
            EXPECT_EQ(reg.dword(StaticKey(1), "PROFILELIST"), 7u);  // not written again
        } else {
            // The radio still has profile A, but its static key lies beyond a count of none. A is
            // treated as new: DHCP on and no address.
            EXPECT_EQ(reg.dword(kStaticIpKey, "NumConfigs"), 1u);
            EXPECT_EQ(dhcp(1), 1u);
            EXPECT_EQ(ip(1), "");
        }

        // A lookup reads the static count afresh.
        reg.setDword(kConfigsKey, "NumConfigs", 1);
        // Restores a matching pair of lists, since the call above may have blanked the entry or
        // set the static count to 0.
        staticKey(1, "A", 0, "10.0.0.1");
        ASSERT_EQ(ZNAPIWLAN_Init(), 1);
        reg.setDword(c.key, "NumConfigs", c.stored);
        znwlan::StaticIpConfig found{};
        // A negative radio count does not touch the lookup, so A is found; a negative static count
        // hides the entry. The flag thus doubles as the expected result.
        EXPECT_EQ(znwlan::WLAN_FindStaticIpConfig(testsupport::S("A").data(), &found), radioNegative);
    }
}

TEST_F(StaticIpTableTest, SaveReplacesTheEntryOfTheSameName) {
    radioProfiles({"A", "B"});
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    // Zeroed first, so the names copied in without a terminator still end properly, and DHCP is
    // off in the saved entry.
    znwlan::StaticIpConfig entry{};
    std::u16string b = u"B";
    std::copy(b.begin(), b.end(), entry.Profilename);
    std::u16string address = u"172.16.0.9";
    std::copy(address.begin(), address.end(), entry.IPv4addr);
    EXPECT_TRUE(znwlan::WLAN_SaveStaticIpConfig(entry));
    EXPECT_EQ(ip(2), "172.16.0.9");
    EXPECT_EQ(dhcp(2), 0u);
    std::u16string unknown = u"Z";
    // Z replaces B character for character; a shorter name would leave the tail of the old one
    // behind.
    std::copy(unknown.begin(), unknown.end(), entry.Profilename);
    // Saving replaces existing entries and adds none: an unknown name is refused and no third key
    // appears.
    EXPECT_FALSE(znwlan::WLAN_SaveStaticIpConfig(entry));
    EXPECT_FALSE(reg.keyExists(StaticKey(3)));
}

}  // namespace
