// The profile exports on both platforms, where no radio driver answers: profiles added with
// their IPv4 settings, listed, activated (the static setting written into the adapter's
// TCP/IP key), asked for and deleted, each step checked in the registry.
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "portable/platform_test.h"
#include "portable/profile_input.h"

namespace {

using portable::kConfigsKey;
using portable::kStaticIpKey;
using portable::ProfileKey;
using portable::StaticKey;
using portable::WideBytes;
using portable::Z;

constexpr const char16_t* kTcpIp = u"Comm\\SDCSD40N1\\Parms\\TcpIp";
constexpr const char16_t* kGlobalConfig = u"Comm\\SDCCF10G1\\Parms\\Configs\\GlobalConfig";

// A REG_MULTI_SZ as the adapter's key gets it: both strings with their NULs, then three
// more NULs.
std::vector<uint8_t> AddressPair(const std::u16string& first, const std::u16string& second) {
    std::vector<uint8_t> bytes = WideBytes(first, true);
    const std::vector<uint8_t> tail = WideBytes(second, true);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    bytes.insert(bytes.end(), 6, 0);
    return bytes;
}

class ProfilesOnPlatform : public portable::PlatformTest {
protected:
    // "Office" (DHCP, pre-shared key) and "Lager" (static, open) through ZNAPIWLAN_AddConfig,
    // then "ZN-Guest" through ZNAPIWLAN_ConnectAP, which makes it the active profile 3.
    static void AddThreeProfiles() {
        ASSERT_EQ(ZNAPIWLAN_Init(), 1);
        const AddConfigInfo office = portable::DhcpInput(u"ZN-Office", ZNWLAN_SECURITY_PSK, u"correct horse battery");
        ASSERT_EQ(ZNAPIWLAN_AddConfig(Z(u"Office"), &office), RADIO_SUCCESS);
        const AddConfigInfo lager = portable::StaticInput(u"ZN-Lager", portable::kLagerAddresses);
        ASSERT_EQ(ZNAPIWLAN_AddConfig(Z(u"Lager"), &lager), RADIO_SUCCESS);
        ASSERT_EQ(ZNAPIWLAN_ConnectAP(Z(u"ZN-Guest"), Z(u"guest passphrase"), ZNWLAN_SECURITY_PSK), RADIO_SUCCESS);
    }

    static std::vector<std::u16string> ListedNames() {
        int32_t count = -1;
        ConfigNameList list{};
        EXPECT_EQ(ZNAPIWLAN_GetAllConfigName(&count, &list), RADIO_SUCCESS);
        std::vector<std::u16string> names;
        for (int32_t i = 0; i < count && i < 20; ++i) names.emplace_back(reinterpret_cast<const char16_t*>(list.names[i]));
        return names;
    }

    static std::pair<int32_t, std::u16string> CurrentConfig() {
        int32_t index = -1;
        ZNWCHAR name[33] = {};
        EXPECT_EQ(ZNAPIWLAN_GetCurrentConfig(&index, name), RADIO_SUCCESS);
        return {index, reinterpret_cast<const char16_t*>(name)};
    }

    static std::optional<std::u16string> Text(const std::u16string& key, const char16_t* name) {
        return String(key.c_str(), name);
    }
    static std::optional<uint32_t> Word(const std::u16string& key, const char16_t* name) {
        return Dword(key.c_str(), name);
    }

    static void ExpectProfile(int n, const char16_t* name, const char16_t* ssid, const char16_t* client,
                              uint32_t wepType) {
        const std::u16string key = ProfileKey(n);
        EXPECT_EQ(Text(key, u"ConfigName"), name) << n;
        EXPECT_EQ(Text(key, u"SSID"), ssid) << n;
        EXPECT_EQ(Text(key, u"ClientName"), client) << n;
        EXPECT_EQ(Word(key, u"WEPType"), wepType) << n;
        EXPECT_EQ(Word(key, u"PowerSave"), 2u) << n;
        EXPECT_EQ(Word(key, u"RadioMode"), 1u) << n;
        EXPECT_EQ(Word(key, u"TxPower"), 0u) << n;
    }

    static void ExpectLagerStatic(int n) {
        const std::u16string key = StaticKey(n);
        EXPECT_EQ(Text(key, u"Profilename"), u"Lager");
        EXPECT_EQ(Word(key, u"DHCPenable"), 0u);
        EXPECT_EQ(Text(key, u"IPv4addr"), u"10.0.0.50");
        EXPECT_EQ(Text(key, u"SubnetMask"), u"255.255.255.0");
        EXPECT_EQ(Text(key, u"Gateway"), u"10.0.0.254");
        EXPECT_EQ(Text(key, u"DNS1"), u"10.0.0.1");
        EXPECT_EQ(Text(key, u"DNS2"), u"10.0.0.2");
        EXPECT_EQ(Text(key, u"WINS1"), u"10.0.0.3");
        EXPECT_EQ(Text(key, u"WINS2"), u"");
    }

    static void ExpectDhcpStatic(int n, const char16_t* name) {
        const std::u16string key = StaticKey(n);
        EXPECT_EQ(Text(key, u"Profilename"), name) << n;
        EXPECT_EQ(Word(key, u"DHCPenable"), 1u) << n;
        EXPECT_EQ(Text(key, u"IPv4addr"), u"") << n;
    }
};

TEST_F(ProfilesOnPlatform, AddedProfilesAreStoredWithTheirSettings) {
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    const AddConfigInfo office = portable::DhcpInput(u"ZN-Office", ZNWLAN_SECURITY_PSK, u"correct horse battery");
    EXPECT_EQ(ZNAPIWLAN_AddConfig(Z(u"Office"), &office), RADIO_SUCCESS);
    const AddConfigInfo lager = portable::StaticInput(u"ZN-Lager", portable::kLagerAddresses);
    EXPECT_EQ(ZNAPIWLAN_AddConfig(Z(u"Lager"), &lager), RADIO_SUCCESS);
    EXPECT_EQ(ZNAPIWLAN_AddConfig(Z(u"Lager"), &office), RADIO_BAD_NAME);

    EXPECT_EQ(Dword(kConfigsKey, u"NumConfigs"), 2u);
    ExpectProfile(1, u"Office", u"ZN-Office", u"", 3);
    ExpectProfile(2, u"Lager", u"ZN-Lager", u"", 0);
    // Adding activates nothing.
    EXPECT_EQ(Dword(kConfigsKey, u"ActiveConfig"), std::nullopt);
    EXPECT_EQ(Dword(kStaticIpKey, u"NumConfigs"), 2u);
    ExpectDhcpStatic(1, u"Office");
    ExpectLagerStatic(2);

    // With no driver to tell, the connection still stores and activates its profile.
    EXPECT_EQ(ZNAPIWLAN_ConnectAP(Z(u"ZN-Guest"), Z(u"guest passphrase"), ZNWLAN_SECURITY_PSK), RADIO_SUCCESS);
    EXPECT_EQ(Dword(kConfigsKey, u"NumConfigs"), 3u);
    ExpectProfile(3, u"ZN-Guest", u"ZN-Guest", u"Client1", 3);
    EXPECT_EQ(Dword(kConfigsKey, u"ActiveConfig"), 3u);
    EXPECT_EQ(Dword(kConfigsKey, u"PowerCycled"), std::nullopt);
    // The one-call connection leaves the static table alone.
    EXPECT_EQ(Dword(kStaticIpKey, u"NumConfigs"), 2u);
    EXPECT_FALSE(KeyExists(StaticKey(3).c_str()));

    EXPECT_EQ(ListedNames(), (std::vector<std::u16string>{u"Office", u"Lager", u"ZN-Guest"}));
    EXPECT_EQ(CurrentConfig(), std::make_pair(int32_t(3), std::u16string(u"ZN-Guest")));
}

TEST_F(ProfilesOnPlatform, ListingFillsOnlyTheNamesOfTheProfiles) {
    AddThreeProfiles();
    int32_t count = -1;
    ConfigNameList list;
    std::memset(&list, 0x5A, sizeof list);
    EXPECT_EQ(ZNAPIWLAN_GetAllConfigName(&count, &list), RADIO_SUCCESS);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(list.reserved, 0x5A5A5A5A);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(list.names[1])), u"Lager");
    EXPECT_EQ(list.names[3][0], ZNWCHAR(0x5A5A));
}

TEST_F(ProfilesOnPlatform, ActivationWritesAStaticSettingIntoTheAdapterKey) {
    AddThreeProfiles();
    // Without the adapter's key the activation goes on and no key is made.
    EXPECT_EQ(ZNAPIWLAN_ActiveConfig(Z(u"Lager")), RADIO_SUCCESS);
    EXPECT_EQ(Dword(kConfigsKey, u"ActiveConfig"), 2u);
    EXPECT_FALSE(KeyExists(kTcpIp));

    CreateKey(kTcpIp);
    EXPECT_EQ(ZNAPIWLAN_ActiveConfig(Z(u"Lager")), RADIO_SUCCESS);
    EXPECT_EQ(Dword(kTcpIp, u"EnableDHCP"), 0u);
    EXPECT_EQ(String(kTcpIp, u"IpAddress"), u"10.0.0.50");
    EXPECT_EQ(String(kTcpIp, u"SubnetMask"), u"255.255.255.0");
    EXPECT_EQ(String(kTcpIp, u"DefaultGateway"), u"10.0.0.254");
    EXPECT_EQ(Type(kTcpIp, u"IpAddress"), platform::kRegSz);
    EXPECT_EQ(Bytes(kTcpIp, u"IpAddress"), WideBytes(u"10.0.0.50", true));
    const auto dns = Bytes(kTcpIp, u"DNS");
    ASSERT_TRUE(dns);
    EXPECT_EQ(dns->size(), 42u);
    EXPECT_EQ(*dns, AddressPair(u"10.0.0.1", u"10.0.0.2"));
    EXPECT_EQ(Type(kTcpIp, u"DNS"), platform::kRegMultiSz);
    EXPECT_EQ(Bytes(kTcpIp, u"WINS"), AddressPair(u"10.0.0.3", u""));
    EXPECT_EQ(Type(kTcpIp, u"WINS"), platform::kRegMultiSz);
    EXPECT_EQ(CurrentConfig(), std::make_pair(int32_t(2), std::u16string(u"Lager")));

    // A DHCP profile switches the adapter back to DHCP; the stack ignores the address left.
    EXPECT_EQ(ZNAPIWLAN_ActiveConfig(Z(u"Office")), RADIO_SUCCESS);
    EXPECT_EQ(Dword(kConfigsKey, u"ActiveConfig"), 1u);
    EXPECT_EQ(Dword(kTcpIp, u"EnableDHCP"), 1u);
    EXPECT_EQ(String(kTcpIp, u"IpAddress"), u"10.0.0.50");
    EXPECT_EQ(CurrentConfig(), std::make_pair(int32_t(1), std::u16string(u"Office")));


    EXPECT_EQ(ZNAPIWLAN_ActiveConfig(Z(u"Nowhere")), RADIO_BAD_NAME);
    EXPECT_EQ(Dword(kConfigsKey, u"ActiveConfig"), 1u);
    EXPECT_EQ(Dword(kConfigsKey, u"PowerCycled"), std::nullopt);

    // A profile without an entry (the one-call connection's) leaves the key as it is.
    EXPECT_EQ(ZNAPIWLAN_ActiveConfig(Z(u"Lager")), RADIO_SUCCESS);
    EXPECT_EQ(ZNAPIWLAN_ActiveConfig(Z(u"ZN-Guest")), RADIO_SUCCESS);
    EXPECT_EQ(Dword(kTcpIp, u"EnableDHCP"), 0u);
    EXPECT_EQ(String(kTcpIp, u"IpAddress"), u"10.0.0.50");
}

TEST_F(ProfilesOnPlatform, DeletionClosesTheGapAndTheStaticEntriesFollow) {
    AddThreeProfiles();
    ASSERT_EQ(ZNAPIWLAN_ActiveConfig(Z(u"Lager")), RADIO_SUCCESS);
    const auto guestKey = Bytes(ProfileKey(3).c_str(), u"Save3");
    ASSERT_TRUE(guestKey);

    EXPECT_EQ(ZNAPIWLAN_DeleteConfig(Z(u"Office")), RADIO_SUCCESS);
    EXPECT_EQ(Dword(kConfigsKey, u"NumConfigs"), 2u);
    ExpectProfile(1, u"Lager", u"ZN-Lager", u"", 0);
    ExpectProfile(2, u"ZN-Guest", u"ZN-Guest", u"Client1", 3);
    EXPECT_EQ(Bytes(ProfileKey(2).c_str(), u"Save3"), guestKey);  // the key moved with its profile
    EXPECT_FALSE(KeyExists(ProfileKey(3).c_str()));
    EXPECT_EQ(Dword(kConfigsKey, u"ActiveConfig"), 1u);
    EXPECT_EQ(CurrentConfig(), std::make_pair(int32_t(1), std::u16string(u"Lager")));
    EXPECT_EQ(ListedNames(), (std::vector<std::u16string>{u"Lager", u"ZN-Guest"}));

    EXPECT_EQ(Dword(kStaticIpKey, u"NumConfigs"), 2u);
    ExpectLagerStatic(1);
    ExpectDhcpStatic(2, u"ZN-Guest");
    EXPECT_FALSE(KeyExists(StaticKey(3).c_str()));
    // The deletion stores the global settings with the renumbered autoProfile.
    EXPECT_EQ(Dword(kGlobalConfig, u"autoProfile"), 0u);
    EXPECT_EQ(Dword(kGlobalConfig, u"Frag"), 2346u);

    EXPECT_EQ(ZNAPIWLAN_DeleteConfig(Z(u"Office")), RADIO_BAD_NAME);
    EXPECT_EQ(ZNAPIWLAN_DeleteConfig(Z(u"ThirdPartyConfig")), RADIO_BAD_NAME);
    EXPECT_EQ(Dword(kConfigsKey, u"NumConfigs"), 2u);
}

TEST_F(ProfilesOnPlatform, DeletingTheActiveProfileGivesWayToDefault) {
    AddThreeProfiles();
    // No profile "Default" to fall back to: nothing is deleted.
    EXPECT_EQ(ZNAPIWLAN_DeleteConfig(Z(u"ZN-Guest")), RADIO_BAD_NAME);
    EXPECT_EQ(Dword(kConfigsKey, u"NumConfigs"), 3u);
    EXPECT_EQ(Dword(kConfigsKey, u"ActiveConfig"), 3u);
    ExpectProfile(3, u"ZN-Guest", u"ZN-Guest", u"Client1", 3);

    const AddConfigInfo fallback = portable::DhcpInput(u"ZN-Default", ZNWLAN_SECURITY_OPEN, u"");
    ASSERT_EQ(ZNAPIWLAN_AddConfig(Z(u"Default"), &fallback), RADIO_SUCCESS);
    EXPECT_EQ(ZNAPIWLAN_DeleteConfig(Z(u"ZN-Guest")), RADIO_SUCCESS);
    EXPECT_EQ(Dword(kConfigsKey, u"NumConfigs"), 3u);
    ExpectProfile(3, u"Default", u"ZN-Default", u"", 0);
    EXPECT_FALSE(KeyExists(ProfileKey(4).c_str()));
    EXPECT_EQ(Dword(kConfigsKey, u"ActiveConfig"), 3u);
    EXPECT_EQ(CurrentConfig(), std::make_pair(int32_t(3), std::u16string(u"Default")));

    EXPECT_EQ(Dword(kStaticIpKey, u"NumConfigs"), 3u);
    ExpectDhcpStatic(1, u"Office");
    ExpectLagerStatic(2);
    ExpectDhcpStatic(3, u"Default");
    // Beyond the new count the old key stays, hidden by NumConfigs.
    ExpectDhcpStatic(4, u"Default");
}

// The device's code page holds few characters. A name or SSID it cannot hold exactly would
// be stored as another one (two names in Chinese characters both as "??", an A with a
// macron as "A" on Windows and as "?" on the simulated handheld), so it is refused where it
// would be stored and names no profile where one is looked up. A name the code page holds
// is taken as it is, up to 32 characters.
TEST_F(ProfilesOnPlatform, NamesTheCodePageCannotHoldAreNeverTakenForOthers) {
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    // What the names below would come out as, stored before them.
    const std::vector<std::u16string> stored = {u"??", u"?", u"A", u"a", u"L\u00f3dz", u"Lodz"};
    for (const std::u16string& name : stored) {
        const AddConfigInfo open = portable::DhcpInput(u"ZN-Office", ZNWLAN_SECURITY_OPEN, u"");
        ASSERT_EQ(ZNAPIWLAN_AddConfig(Z(name.c_str()), &open), RADIO_SUCCESS);
    }
    const char16_t* const inexact[] = {
        u"\u65e5\u672c",        // Chinese characters: none in the code page
        u"\u4e2d\u56fd",
        u"\u0100",              // A with a macron
        u"\u0101",              // a with a macron
        u"\u0141\u00f3d\u017a",  // the first and the last have look-alikes only
        u"\U0001F600",          // beyond the 16-bit range: a surrogate pair
    };
    for (const char16_t* name : inexact) {
        SCOPED_TRACE(::testing::PrintToString(std::u16string(name)));
        const AddConfigInfo open = portable::DhcpInput(u"ZN-Office", ZNWLAN_SECURITY_OPEN, u"");
        EXPECT_EQ(ZNAPIWLAN_AddConfig(Z(name), &open), RADIO_BAD_CONFIG);
        const AddConfigInfo ssid = portable::DhcpInput(name, ZNWLAN_SECURITY_OPEN, u"");
        EXPECT_EQ(ZNAPIWLAN_AddConfig(Z(u"Fresh"), &ssid), RADIO_BAD_CONFIG);
        EXPECT_EQ(ZNAPIWLAN_ConnectAP(Z(name), nullptr, ZNWLAN_SECURITY_OPEN), RADIO_BAD_CONFIG);
        EXPECT_EQ(ZNAPIWLAN_ActiveConfig(Z(name)), RADIO_BAD_NAME);
        EXPECT_EQ(ZNAPIWLAN_DeleteConfig(Z(name)), RADIO_BAD_NAME);
    }
    EXPECT_EQ(ListedNames(), stored);
    EXPECT_EQ(Dword(kConfigsKey, u"ActiveConfig"), std::nullopt);
    EXPECT_EQ(Dword(kStaticIpKey, u"NumConfigs"), uint32_t(stored.size()));

    // Exact names, the longest included, pass every call untouched.
    const std::u16string longest(32, u'\u00e9');
    const char16_t* const exact[] = {u"Caf\u00e9", u"\u20acuro", u"Stra\u00dfe", longest.c_str()};
    for (const char16_t* name : exact) {
        SCOPED_TRACE(::testing::PrintToString(std::u16string(name)));
        const AddConfigInfo open = portable::DhcpInput(name, ZNWLAN_SECURITY_OPEN, u"");
        ASSERT_EQ(ZNAPIWLAN_AddConfig(Z(name), &open), RADIO_SUCCESS);
        EXPECT_EQ(ListedNames().back(), name);
        EXPECT_EQ(ZNAPIWLAN_ActiveConfig(Z(name)), RADIO_SUCCESS);
        EXPECT_EQ(CurrentConfig().second, name);
        EXPECT_EQ(ZNAPIWLAN_ActiveConfig(Z(u"??")), RADIO_SUCCESS);
        EXPECT_EQ(ZNAPIWLAN_DeleteConfig(Z(name)), RADIO_SUCCESS);
    }
    EXPECT_EQ(ListedNames(), stored);
}

// Two threads adding and deleting profiles of their own at once: the list ends as each thread
// left it, with no blank name, none lost and none deleted come back, and each static entry at
// the key of its profile.
TEST_F(ProfilesOnPlatform, ThreadsAddingAndDeletingAtOnceLeaveAWholeList) {
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    constexpr int kThreads = 2, kCalls = 300, kNames = 3;
    auto name = [](int thread, int j) { return portable::Numbered("T%d", thread) + portable::Numbered("N%d", j); };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &name] {
            const AddConfigInfo input = portable::StaticInput(u"ZN-Office", portable::kLagerAddresses);
            for (int i = 0; i < kCalls; ++i) {
                const std::u16string profile = name(t, i % kNames);
                const int32_t result = (i / kNames) % 2 == 0 ? ZNAPIWLAN_AddConfig(Z(profile.c_str()), &input)
                                                             : ZNAPIWLAN_DeleteConfig(Z(profile.c_str()));
                ASSERT_EQ(result, RADIO_SUCCESS) << t << " call " << i;
            }
        });
    for (std::thread& thread : threads) thread.join();
    // 300 calls: 50 rounds of three additions and three deletions; the last round deletes.
    EXPECT_EQ(ListedNames(), std::vector<std::u16string>{});
    EXPECT_EQ(Dword(kConfigsKey, u"NumConfigs"), 0u);
    EXPECT_EQ(Dword(kStaticIpKey, u"NumConfigs"), 0u);
}

}  // namespace
