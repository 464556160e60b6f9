// The profile exports as an application uses them: connect in one call, add with an IPv4
// setting, activate, ask, list and delete.
#include "radiocfg/radio_config.h"
#include "support/handheld.h"

namespace {

using testsupport::HandheldTest;
using testsupport::kConfigsKey;
using testsupport::kStaticIpKey;
using testsupport::U;
using testsupport::W;

// The request code by which appliedIndices() picks out the radio requests that carry a profile
// index.
constexpr uint32_t kApplyConfig = 0xFFFEDA40;
constexpr const char* kTcpIp40 = "Comm\\SDCSD40N1\\Parms\\TcpIp";
constexpr const char* kTcpIp30 = "Comm\\SDCSD30AG1\\Parms\\TcpIp";

// Profile keys are numbered from 1 with at least two digits: 1 gives Config01, 20 gives Config20.
std::string ProfileKey(int n) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s\\Config%02d", kConfigsKey, n);
    return buffer;
}

// Static entries are numbered without padding and under another stem: entry 1 is Configs1, where
// the profile it belongs to is Config01.
std::string StaticKey(int n) { return std::string(kStaticIpKey) + "\\Configs" + std::to_string(n); }

// Clears the whole field before copying, so nothing of a longer earlier text remains behind a
// shorter one. The copy has no bound of its own: the text must be shorter than N for the field to
// keep a terminator.
template <std::size_t N>
void Put(ZNWCHAR (&field)[N], const std::string& text) {
    std::u16string wide = W(text);
    std::fill(std::begin(field), std::end(field), ZNWCHAR(0));
    std::copy(wide.begin(), wide.end(), field);
}

// An open profile with a fixed address. WINS2 stays empty so that the tests also see an empty
// string stored beside filled ones.
AddConfigInfo StaticInfo(const std::string& ssid, const std::string& ip) {
    AddConfigInfo info{};
    Put(info.SSID, ssid);
    info.securityType = 0;
    info.useDHCP = 0;
    Put(info.IPv4addr, ip);
    Put(info.SubnetMask, "255.255.255.0");
    Put(info.Gateway, "10.0.0.254");
    Put(info.DNS1, "10.0.0.1");
    Put(info.DNS2, "10.0.0.2");
    Put(info.WINS1, "10.0.0.3");
    Put(info.WINS2, "");
    return info;
}

// Everything not set here is zero from the initialiser: security code 0, an empty key and empty
// address strings.
AddConfigInfo DhcpInfo(const std::string& ssid) {
    AddConfigInfo info{};
    Put(info.SSID, ssid);
    info.useDHCP = 1;
    return info;
}

class ProfileExportsTest : public HandheldTest {
protected:
    // Each test starts from an initialised library. A test that changes the module kind afterwards
    // has to call Init again for it to count.
    void SetUp() override { ASSERT_EQ(ZNAPIWLAN_Init(), 1); }

    // The record is zeroed first, so whatever the read does not fill in compares as 0.
    znwlan::RadioConfig stored(int n) {
        znwlan::RadioConfig record;
        std::memset(&record, 0, sizeof record);
        znwlan::ReadRadioConfig(n, &record);
        return record;
    }
    // The passphrase is taken from Save3 up to its first zero byte.
    std::string psk(int n) {
        znwlan::RadioConfig record = stored(n);
        return std::string(reinterpret_cast<const char*>(record.Save3.data));
    }
    // Returns the first 20 bytes of Save4, the size of the slots the WEP test compares: a
    // four-byte head, then the key bytes and zeros.
    std::vector<uint8_t> wepSlot1(int n) {
        znwlan::RadioConfig record = stored(n);
        const uint8_t* slot = record.Save4.data;
        return std::vector<uint8_t>(slot, slot + 20);
    }
    uint32_t numConfigs() { return reg.dword(kConfigsKey, "NumConfigs").value_or(0); }
    // Collects, in the order of the requests, the little-endian index from each apply request with
    // a four-byte payload. The last element is thus the profile applied most recently.
    std::vector<int32_t> appliedIndices() {
        std::vector<int32_t> indices;
        for (const auto& r : device.radio.requests)
            if (r.code == kApplyConfig && r.payload.size() == 4)
                indices.push_back(int32_t(znwlan::LoadLe32(r.payload.data())));
        return indices;
    }
    std::vector<std::string> listNames() {
        ConfigNameList list{};
        // Starting at -1, a call that fails without setting the count yields an empty list instead
        // of reading name slots.
        int32_t count = -1;
        EXPECT_EQ(ZNAPIWLAN_GetAllConfigName(&count, &list), RADIO_SUCCESS);
        std::vector<std::string> names;
        for (int32_t i = 0; i < count; ++i) names.push_back(U(list.names[i]));
        return names;
    }
};

TEST_F(ProfileExportsTest, ConnectWithAPreSharedKeyTakesTheWholeRoad) {
    // Any index but 0 will do here. From 0 the same call asks for a power cycle, as the next test
    // shows.
    reg.setDword(kConfigsKey, "ActiveConfig", 1);
    reg.setDword(kConfigsKey, "NumConfigs", 0);
    EXPECT_EQ(ZNAPIWLAN_ConnectAP(u"ZN-Office", u"correct horse battery", 2), RADIO_SUCCESS);

    EXPECT_EQ(numConfigs(), 1u);
    EXPECT_EQ(reg.string(ProfileKey(1), "ConfigName"), "ZN-Office");
    EXPECT_EQ(reg.string(ProfileKey(1), "SSID"), "ZN-Office");
    EXPECT_EQ(reg.string(ProfileKey(1), "ClientName"), "Client1");
    // The caller's security code is not stored as it is: code 2 becomes WEPType 3, while code 1
    // stays 1 and the open codes become 0.
    EXPECT_EQ(reg.dword(ProfileKey(1), "WEPType"), 3u);
    EXPECT_EQ(reg.dword(ProfileKey(1), "PowerSave"), 2u);
    EXPECT_EQ(reg.dword(ProfileKey(1), "RadioMode"), 1u);
    EXPECT_EQ(psk(1), "correct horse battery");
    EXPECT_EQ(reg.dword(kConfigsKey, "ActiveConfig"), 1u);
    // The radio is told the index of the new profile, not only the registry.
    EXPECT_EQ(appliedIndices().back(), 1);
    ASSERT_EQ(device.network.rebinds.size(), 1u);
    EXPECT_EQ(device.network.rebinds[0], std::vector<std::string>{"SDCSD40N1"});
    EXPECT_FALSE(reg.value(kConfigsKey, "PowerCycled"));
    // The one-call connection writes no static setting.
    EXPECT_FALSE(reg.keyExists(StaticKey(1)));
}

TEST_F(ProfileExportsTest, ConnectFromTheThirdPartyConfigurationNeedsAPowerCycle) {
    // Index 0 is the third-party configuration. On leaving it the new index is already stored and
    // PowerCycled is set to 1, but the adapter is not rebound.
    reg.setDword(kConfigsKey, "ActiveConfig", 0);
    EXPECT_EQ(ZNAPIWLAN_ConnectAP(u"ZN-Office", u"correct horse battery", 2), RADIO_POWER_CYCLE_NEEDED);
    EXPECT_EQ(reg.dword(kConfigsKey, "ActiveConfig"), 1u);
    EXPECT_EQ(reg.dword(kConfigsKey, "PowerCycled"), 1u);
    EXPECT_TRUE(device.network.rebinds.empty());
    EXPECT_EQ(numConfigs(), 1u);
}

TEST_F(ProfileExportsTest, SecondConnectReusesTheProfileWithTheNewClientAndKey) {
    reg.setDword(kConfigsKey, "ActiveConfig", 1);
    ASSERT_EQ(ZNAPIWLAN_ConnectAP(u"Lab", u"first-passphrase", 2), RADIO_SUCCESS);
    // The SSID serves as the profile's name, so the second call finds the first one's profile and
    // rewrites it. The count stays 1 while the client number moves on to 2.
    ASSERT_EQ(ZNAPIWLAN_ConnectAP(u"Lab", u"second-passphrase", 2), RADIO_SUCCESS);
    EXPECT_EQ(numConfigs(), 1u);
    EXPECT_EQ(reg.string(ProfileKey(1), "ClientName"), "Client2");
    EXPECT_EQ(psk(1), "second-passphrase");
}

// Every connect call takes the next client number before its input is checked, so two refused
// calls make the first stored profile Client3. Close restarts the numbering but leaves the
// profiles, so "B" becomes profile 2 with Client1.
TEST_F(ProfileExportsTest, ClientCounterCountsFailuresAndRestartsAfterClose) {
    reg.setDword(kConfigsKey, "ActiveConfig", 1);
    EXPECT_EQ(ZNAPIWLAN_ConnectAP(u"", u"", 0), RADIO_BAD_CONFIG);  // uses up number 1
    EXPECT_EQ(ZNAPIWLAN_ConnectAP(nullptr, u"", 0), RADIO_FAIL);    // and number 2
    ASSERT_EQ(ZNAPIWLAN_ConnectAP(u"A", nullptr, 0), RADIO_SUCCESS);
    EXPECT_EQ(reg.string(ProfileKey(1), "ClientName"), "Client3");
    EXPECT_EQ(ZNAPIWLAN_Close(), 1);
    ASSERT_EQ(ZNAPIWLAN_ConnectAP(u"B", nullptr, 0), RADIO_SUCCESS);
    EXPECT_EQ(reg.string(ProfileKey(2), "ClientName"), "Client1");
}

// One key text with the result of connecting with it and the slot bytes the store should then
// hold.
struct WepCase {
    const char* key;
    int32_t result;
    std::vector<uint8_t> slot;  // empty: no key stored
};

TEST_F(ProfileExportsTest, WepKeysDecodeFromTheirLeadingHexDigits) {
    reg.setDword(kConfigsKey, "ActiveConfig", 1);
    // The head is 1 for a key of 10 digits and 2 for one of 26; the key bytes follow, two digits
    // to a byte.
    const std::vector<uint8_t> five = {1, 0, 0, 0, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<uint8_t> thirteen = {2, 0, 0, 0};
    for (int i = 0; i < 13; ++i) thirteen.push_back(uint8_t(0xA0 + i));
    // Four head bytes and 13 key bytes make 17; the last three of the slot's 20 are zero.
    thirteen.resize(20, 0);
    // Only the unbroken run of hex digits at the start counts, in either letter case. "1a2B3c4D5e,
    // then words" ends at the comma with 10 digits and is accepted; runs of 9 and 27 digits are
    // neither 10 nor 26 and fail.
    const WepCase cases[] = {
        {"1a2b3c4d5e", RADIO_SUCCESS, five},
        {"1A2B3C4D5E", RADIO_SUCCESS, five},
        {"1a2B3c4D5e, then words", RADIO_SUCCESS, five},
        {"a0a1a2a3a4a5a6a7a8a9aaabac", RADIO_SUCCESS, thirteen},
        {"A0A1A2A3A4A5A6A7A8A9AAABAC", RADIO_SUCCESS, thirteen},
        {"a0a1a2a3a4a5a6a7a8a9aaabacd", RADIO_FAIL, {}},
        {"123456789", RADIO_FAIL, {}},
    };
    int n = 0;
    for (const WepCase& c : cases) {
        ++n;
        const std::string ssid = "wep" + std::to_string(n);
        // Cleared for each key, so the check that a good key logs nothing sees this call's output
        // alone.
        device.debugLines.clear();
        EXPECT_EQ(ZNAPIWLAN_ConnectAP(W(ssid).c_str(), W(c.key).c_str(), 1), c.result) << c.key;
        // The profile is stored before its key is decoded, so a refused key leaves a profile of
        // type 1 too. That is why n advances on failures as well and still matches the profile's
        // number.
        EXPECT_EQ(reg.dword(ProfileKey(n), "WEPType"), 1u) << c.key;
        if (c.slot.empty()) {
            EXPECT_EQ(wepSlot1(n), std::vector<uint8_t>(20, 0)) << c.key;
            // A profile whose key was refused must not have become the active one.
            EXPECT_NE(reg.dword(kConfigsKey, "ActiveConfig"), uint32_t(n)) << c.key;
        } else {
            EXPECT_EQ(wepSlot1(n), c.slot) << c.key;
            EXPECT_TRUE(device.debugLines.empty()) << c.key;
        }
    }
    // The count stops after the 27th digit.
    device.debugLines.clear();
    EXPECT_EQ(ZNAPIWLAN_ConnectAP(u"wep-long", u"a0a1a2a3a4a5a6a7a8a9aaabacdddddddd", 1), RADIO_FAIL);
    EXPECT_EQ(device.debugLines, std::vector<std::string>{"error return: len: 27\r\n"});
}

TEST_F(ProfileExportsTest, OpenSecurityCodesLeaveTheKeyUnread) {
    reg.setDword(kConfigsKey, "ActiveConfig", 1);
    int n = 0;
    // Codes outside 1 to 3 count as open, negative ones included. The null key is accepted because
    // nothing reads it.
    for (int32_t code : {0, 4, -1}) {
        ++n;
        const std::string ssid = "open" + std::to_string(n);
        EXPECT_EQ(ZNAPIWLAN_ConnectAP(W(ssid).c_str(), nullptr, code), RADIO_SUCCESS) << code;
        EXPECT_EQ(reg.dword(ProfileKey(n), "WEPType"), 0u) << code;
    }
}

TEST_F(ProfileExportsTest, SpacesOnlySsidIsNeverStored) {
    reg.setDword(kConfigsKey, "ActiveConfig", 1);
    // Tried with a key and without one: the name is refused before a profile is counted, whatever
    // the security code.
    EXPECT_EQ(ZNAPIWLAN_ConnectAP(u"    ", u"passphrase", 2), RADIO_BAD_NAME);
    EXPECT_EQ(ZNAPIWLAN_ConnectAP(u"    ", nullptr, 0), RADIO_BAD_NAME);
    EXPECT_EQ(numConfigs(), 0u);
}

TEST_F(ProfileExportsTest, MistakenInputIsRefusedBeforeAnythingIsStored) {
    // This record is valid, so in the cases that use it the name or the missing pointer is the
    // only mistake.
    AddConfigInfo info = DhcpInfo("ssid");
    const std::u16string name33(33, u'n');
    const std::u16string name32(32, u'n');
    AddConfigInfo unterminated = StaticInfo("ssid", "10.0.0.9");
    // All 16 elements are filled, which leaves the gateway without a terminator.
    std::fill(std::begin(unterminated.Gateway), std::end(unterminated.Gateway), ZNWCHAR('1'));
    struct Case {
        const char* what;
        int32_t result;
        int32_t expected;
    };
    // The calls run while this array is being built, from top to bottom. The loop only compares
    // their results, and the checks after it look at what all of them together left in the store.
    const Case cases[] = {
        {"null ssid", ZNAPIWLAN_ConnectAP(nullptr, u"", 0), RADIO_FAIL},
        {"33-character ssid", ZNAPIWLAN_ConnectAP(name33.c_str(), nullptr, 0), RADIO_BAD_CONFIG},
        {"null name", ZNAPIWLAN_AddConfig(nullptr, &info), RADIO_FAIL},
        {"null info", ZNAPIWLAN_AddConfig(u"p", nullptr), RADIO_FAIL},
        {"33-character name", ZNAPIWLAN_AddConfig(name33.c_str(), &info), RADIO_BAD_CONFIG},
        {"unterminated gateway", ZNAPIWLAN_AddConfig(u"p", &unterminated), RADIO_BAD_CONFIG},
        {"null activate", ZNAPIWLAN_ActiveConfig(nullptr), RADIO_FAIL},
        {"null delete", ZNAPIWLAN_DeleteConfig(nullptr), RADIO_FAIL},
        {"null count", ZNAPIWLAN_GetAllConfigName(nullptr, nullptr), RADIO_FAIL},
        {"null name buffer", ZNAPIWLAN_GetCurrentConfig(nullptr, nullptr), RADIO_FAIL},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
    EXPECT_EQ(numConfigs(), 0u);
    EXPECT_FALSE(reg.keyExists(ProfileKey(1)));
    // 32 characters is the most a name may have.
    EXPECT_EQ(ZNAPIWLAN_AddConfig(name32.c_str(), &info), RADIO_SUCCESS);
}

// A field of the caller's record is looked at only when the call reads it: the key for the
// security codes that take one, the address strings for a static setting.
TEST_F(ProfileExportsTest, OnlyTheFieldsTheCallReadsMustEndWithinTheirSize) {
    // A case spoils the key, the addresses or neither; the result then shows whether the call
    // looked at the spoiled field.
    struct Case {
        const char* what;
        int32_t securityType;
        int32_t useDHCP;
        bool keyUnterminated;
        bool addressesUnterminated;
        int32_t result;
    };
    const Case cases[] = {
        {"open, key unterminated", 0, 1, true, false, RADIO_SUCCESS},
        {"code 4, key unterminated", 4, 1, true, false, RADIO_SUCCESS},
        {"code -1, key unterminated", -1, 1, true, false, RADIO_SUCCESS},
        {"DHCP, addresses unterminated", 0, 1, false, true, RADIO_SUCCESS},
        {"WEP, key unterminated", 1, 1, true, false, RADIO_BAD_CONFIG},
        {"code 2, key unterminated", 2, 1, true, false, RADIO_BAD_CONFIG},
        {"code 3, key unterminated", 3, 1, true, false, RADIO_BAD_CONFIG},
        {"static, addresses unterminated", 0, 0, false, true, RADIO_BAD_CONFIG},
    };
    // Counts the accepted cases only, so it is both the expected NumConfigs and the number of the
    // newest profile. After a refusal the same name is used again by the next case.
    int stored = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from a static record means the DHCP cases carry addresses too, which must have
        // no effect on the stored entry.
        AddConfigInfo info = StaticInfo("ZN-Office", "10.0.0.9");
        info.securityType = c.securityType;
        info.useDHCP = c.useDHCP;
        if (c.keyUnterminated) std::fill(std::begin(info.securityKey), std::end(info.securityKey), ZNWCHAR('k'));
        if (c.addressesUnterminated) {
            // Pointers to the whole arrays keep the size of 16 in the type, so std::end finds the
            // true end of each field.
            for (ZNWCHAR(*field)[16] : {&info.IPv4addr, &info.SubnetMask, &info.Gateway, &info.DNS1, &info.DNS2,
                                        &info.WINS1, &info.WINS2})
                std::fill(std::begin(*field), std::end(*field), ZNWCHAR('1'));
        }
        const std::string name = "P" + std::to_string(stored + 1);
        EXPECT_EQ(ZNAPIWLAN_AddConfig(W(name).c_str(), &info), c.result);
        if (c.result == RADIO_SUCCESS) ++stored;
        EXPECT_EQ(numConfigs(), uint32_t(stored));
        if (c.result != RADIO_SUCCESS) continue;
        EXPECT_EQ(reg.string(ProfileKey(stored), "ConfigName"), name);
        // Every accepted case in the table asks for DHCP, so the expected value is the same for
        // all of them.
        EXPECT_EQ(reg.dword(StaticKey(stored), "DHCPenable"), 1u);
    }
}

// Whatever the caller's memory holds after an address string's terminator stays out of the
// static table, its keys and the backup file.
TEST_F(ProfileExportsTest, AddressStringsAreTakenUpToTheirTerminator) {
    AddConfigInfo info = StaticInfo("ZN-Office", "10.0.0.50");
    ZNWCHAR(*fields[])[16] = {&info.IPv4addr, &info.SubnetMask, &info.Gateway, &info.DNS1,
                               &info.DNS2,     &info.WINS1,      &info.WINS2};
    for (ZNWCHAR(*field)[16] : fields) {
        std::size_t length = 0;
        while ((*field)[length] != 0) ++length;
        std::fill(*field + length + 1, std::end(*field), ZNWCHAR('9'));
    }
    ASSERT_EQ(ZNAPIWLAN_AddConfig(u"Desk", &info), RADIO_SUCCESS);
    EXPECT_EQ(reg.string(StaticKey(1), "IPv4addr"), "10.0.0.50");
    // An empty string is stored as its two-byte terminator alone, without any of the '9's behind
    // it.
    EXPECT_EQ(reg.value(StaticKey(1), "WINS2")->data.size(), 2u);

    ASSERT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_SUCCESS);
    const std::vector<uint8_t> file = device.files.read("\\Nand\\ZN_staticIP.cfg").value();
    const char* const texts[] = {"10.0.0.50", "255.255.255.0", "10.0.0.254", "10.0.0.1", "10.0.0.2", "10.0.0.3", ""};
    for (std::size_t k = 0; k < 7; ++k) {
        // Each string fills 32 bytes, 16 units of two bytes with the low byte first. The texts are
        // plain ASCII, so every high byte stays 0, as does all that follows the text.
        std::vector<uint8_t> expected(32, 0);
        for (std::size_t i = 0; texts[k][i] != 0; ++i) expected[2 * i] = uint8_t(texts[k][i]);
        // Entry 0's strings begin at byte 72: the address is at 72, the subnet mask at 104 and
        // WINS2, with k = 6, at 264.
        const std::size_t at = 72 + 32 * k;  // the seven strings of entry 0, one after another
        EXPECT_EQ(std::vector<uint8_t>(file.begin() + std::ptrdiff_t(at), file.begin() + std::ptrdiff_t(at + 32)),
                  expected)
            << texts[k];
    }
}

TEST_F(ProfileExportsTest, StaticProfileIsWrittenToTheAdapterWhenActivated) {
    AddConfigInfo info = StaticInfo("ZN-Office", "10.0.0.50");
    ASSERT_EQ(ZNAPIWLAN_AddConfig(u"Desk", &info), RADIO_SUCCESS);
    EXPECT_EQ(reg.dword(StaticKey(1), "DHCPenable"), 0u);
    EXPECT_EQ(reg.string(StaticKey(1), "IPv4addr"), "10.0.0.50");
    EXPECT_EQ(reg.string(StaticKey(1), "DNS2"), "10.0.0.2");
    EXPECT_EQ(reg.dword(StaticKey(1), "PROFILELIST"), 0u);
    // Adding activates nothing and leaves the adapter alone.
    EXPECT_EQ(reg.dword(kTcpIp40, "EnableDHCP"), 1u);
    EXPECT_TRUE(device.network.rebinds.empty());

    // No profile 3 exists. What matters is that the index is not 0, so activation goes through
    // without a power cycle.
    reg.setDword(kConfigsKey, "ActiveConfig", 3);
    const uint64_t before = device.clock.now();
    ASSERT_EQ(ZNAPIWLAN_ActiveConfig(u"Desk"), RADIO_SUCCESS);
    // The pause is measured on the test device's clock and is expected to be exactly 100.
    EXPECT_EQ(device.clock.now() - before, 100u);
    EXPECT_EQ(reg.dword(kTcpIp40, "EnableDHCP"), 0u);
    EXPECT_EQ(reg.string(kTcpIp40, "IpAddress"), "10.0.0.50");
    EXPECT_EQ(reg.string(kTcpIp40, "SubnetMask"), "255.255.255.0");
    EXPECT_EQ(reg.string(kTcpIp40, "DefaultGateway"), "10.0.0.254");
    std::vector<uint8_t> dns;
    // The two servers are joined as a multi-string, each with its terminator, and three more zeros
    // follow: 8 + 1 + 8 + 1 + 3 = 21 units, or 42 bytes. Type 7 below is REG_MULTI_SZ.
    for (char16_t c : W(std::string("10.0.0.1") + '\0' + "10.0.0.2" + '\0' + '\0' + '\0' + '\0')) {
        dns.push_back(uint8_t(c));
        dns.push_back(uint8_t(c >> 8));
    }
    ASSERT_EQ(dns.size(), 42u);
    EXPECT_EQ(reg.value(kTcpIp40, "DNS")->data, dns);
    EXPECT_EQ(reg.value(kTcpIp40, "DNS")->type, 7u);
    EXPECT_EQ(device.debugLines.back(), "---->[WLAN_IpConfigStaticSetting] staticIp : 10.0.0.50\r\n");
    EXPECT_EQ(reg.dword(kConfigsKey, "ActiveConfig"), 1u);
    ASSERT_EQ(device.network.rebinds.size(), 1u);
    EXPECT_EQ(device.network.rebinds[0], std::vector<std::string>{"SDCSD40N1"});

    // A DHCP profile afterwards switches the adapter back to DHCP before the same pause,
    // and the stack, told to rebind, takes a lease instead of the static address.
    AddConfigInfo dhcp = DhcpInfo("ZN-Guest");
    ASSERT_EQ(ZNAPIWLAN_AddConfig(u"Lobby", &dhcp), RADIO_SUCCESS);
    EXPECT_EQ(reg.dword(StaticKey(2), "DHCPenable"), 1u);
    const uint64_t second = device.clock.now();
    ASSERT_EQ(ZNAPIWLAN_ActiveConfig(u"Lobby"), RADIO_SUCCESS);
    EXPECT_EQ(device.clock.now() - second, 100u);
    // Only the switch changes; the address and mask written for "Desk" are not cleared.
    EXPECT_EQ(reg.dword(kTcpIp40, "EnableDHCP"), 1u);
    EXPECT_EQ(reg.string(kTcpIp40, "IpAddress"), "10.0.0.50");  // left; the stack ignores it
    EXPECT_EQ(reg.string(kTcpIp40, "SubnetMask"), "255.255.255.0");
    EXPECT_EQ(device.network.rebinds.size(), 2u);
}

TEST_F(ProfileExportsTest, RefusedNameTakesThePauseAllTheSame) {
    // U+4E00 has no byte in Windows-1252; 33 characters do not fit the store's name.
    for (const std::u16string& name : {std::u16string(u"\u4e00"), std::u16string(33, u'x')}) {
        // The time is taken afresh for each name, so each refusal must account for a full pause by
        // itself.
        const uint64_t before = device.clock.now();
        EXPECT_EQ(ZNAPIWLAN_ActiveConfig(name.c_str()), RADIO_BAD_NAME);
        EXPECT_EQ(device.clock.now() - before, 100u);
    }
    EXPECT_TRUE(device.network.rebinds.empty());
    // A refused name does not even create the ActiveConfig value.
    EXPECT_FALSE(reg.dword(kConfigsKey, "ActiveConfig").has_value());
}

TEST_F(ProfileExportsTest, CountAloneNeedsNoListWhenThereAreNoNames) {
    int32_t count = -1;
    // The list pointer matters only once there is a name to write, so null is accepted here and
    // refused after the first profile is added.
    ASSERT_EQ(ZNAPIWLAN_GetAllConfigName(&count, nullptr), RADIO_SUCCESS);
    EXPECT_EQ(count, 0);
    AddConfigInfo info = DhcpInfo("ssid");
    ASSERT_EQ(ZNAPIWLAN_AddConfig(u"Desk", &info), RADIO_SUCCESS);
    count = -1;
    EXPECT_EQ(ZNAPIWLAN_GetAllConfigName(&count, nullptr), RADIO_FAIL);  // a name with nowhere to go
    // On failure the caller's count is left alone, although the number of profiles was there to be
    // had.
    EXPECT_EQ(count, -1);
    EXPECT_EQ(ZNAPIWLAN_GetAllConfigName(nullptr, nullptr), RADIO_FAIL);
}

TEST_F(ProfileExportsTest, NonAsciiNameKeepsItsStaticSetting) {
    // The driver's registry holds "é" as U+FFE9; the table must match it, not the caller's U+00E9.
    AddConfigInfo info = StaticInfo("ZN-Office", "10.0.0.90");
    // In Windows-1252 "é" is the byte 0xE9, which widened with its sign gives U+FFE9. Were the
    // names compared in different forms, the entry would not be found and the profile would be
    // given DHCP and empty addresses.
    ASSERT_EQ(ZNAPIWLAN_AddConfig(u"Caf\u00e9", &info), RADIO_SUCCESS);
    EXPECT_EQ(reg.string(StaticKey(1), "IPv4addr"), "10.0.0.90");
    EXPECT_EQ(reg.dword(StaticKey(1), "DHCPenable"), 0u);
    reg.setDword(kConfigsKey, "ActiveConfig", 1);
    ASSERT_EQ(ZNAPIWLAN_ActiveConfig(u"Caf\u00e9"), RADIO_SUCCESS);
    EXPECT_EQ(reg.string(kTcpIp40, "IpAddress"), "10.0.0.90");
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);  // a later synchronisation keeps it too
    EXPECT_EQ(reg.string(StaticKey(1), "IPv4addr"), "10.0.0.90");
}

TEST_F(ProfileExportsTest, ModuleKindTwoUsesTheOtherAdapter) {
    // SetUp has already initialised the library for the other module kind, so Init must run again
    // before the new value takes effect.
    reg.setDword("QARN\\DIPSW", "Wifi", 2);
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    AddConfigInfo info = StaticInfo("ZN-Office", "10.0.0.60");
    ASSERT_EQ(ZNAPIWLAN_AddConfig(u"Desk", &info), RADIO_SUCCESS);
    reg.setDword(kConfigsKey, "ActiveConfig", 1);
    ASSERT_EQ(ZNAPIWLAN_ActiveConfig(u"Desk"), RADIO_SUCCESS);
    EXPECT_EQ(reg.string(kTcpIp30, "IpAddress"), "10.0.0.60");
    // The adapter of the other module kind must not receive the address.
    EXPECT_EQ(reg.string(kTcpIp40, "IpAddress"), "0.0.0.0");
    EXPECT_EQ(device.network.rebinds.back(), std::vector<std::string>{"SDCSD30AG1"});
}

TEST_F(ProfileExportsTest, ActivationThatFailsKeepsTheStaticSettingAndDoesNotRebind) {
    AddConfigInfo info = StaticInfo("ZN-Office", "10.0.0.70");
    ASSERT_EQ(ZNAPIWLAN_AddConfig(u"Desk", &info), RADIO_SUCCESS);
    reg.setDword(kConfigsKey, "ActiveConfig", 0);
    // The address goes to the adapter before the profile is activated, so it is already in place
    // when the call asks for a power cycle. Only the rebind depends on RADIO_SUCCESS.
    EXPECT_EQ(ZNAPIWLAN_ActiveConfig(u"Desk"), RADIO_POWER_CYCLE_NEEDED);
    EXPECT_EQ(reg.string(kTcpIp40, "IpAddress"), "10.0.0.70");
    EXPECT_TRUE(device.network.rebinds.empty());
    EXPECT_EQ(ZNAPIWLAN_ActiveConfig(u"Nowhere"), RADIO_BAD_NAME);
    // Back to the third-party configuration: the same power cycle, no rebind.
    EXPECT_EQ(ZNAPIWLAN_ActiveConfig(u"ThirdPartyConfig"), RADIO_POWER_CYCLE_NEEDED);
    EXPECT_EQ(reg.dword(kConfigsKey, "ActiveConfig"), 0u);
    EXPECT_TRUE(device.network.rebinds.empty());
}

TEST_F(ProfileExportsTest, MissingAdapterKeyStillActivatesAndRebinds) {
    reg.deleteKey(kTcpIp40);
    AddConfigInfo info = StaticInfo("ZN-Office", "10.0.0.80");
    ASSERT_EQ(ZNAPIWLAN_AddConfig(u"Desk", &info), RADIO_SUCCESS);
    reg.setDword(kConfigsKey, "ActiveConfig", 1);
    ASSERT_EQ(ZNAPIWLAN_ActiveConfig(u"Desk"), RADIO_SUCCESS);
    // The missing key is not created, and the next line checks that the address does not land on
    // the other adapter either. The activation carries on regardless.
    EXPECT_FALSE(reg.keyExists(kTcpIp40));
    EXPECT_FALSE(reg.string(kTcpIp30, "IpAddress") == std::optional<std::string>("10.0.0.80"));
    EXPECT_EQ(device.network.rebinds.size(), 1u);
}

TEST_F(ProfileExportsTest, KeyStepFailureKeepsTheProfileWithoutAStaticEntry) {
    AddConfigInfo wep = DhcpInfo("wep-ssid");
    wep.securityType = 1;
    // Three digits are no valid key length. The failure comes after the radio's profile is stored
    // but before the static entry is written, so the count is 1 and entry 1 does not exist.
    Put(wep.securityKey, "123");
    EXPECT_EQ(ZNAPIWLAN_AddConfig(u"BadWep", &wep), RADIO_FAIL);
    EXPECT_EQ(numConfigs(), 1u);
    EXPECT_FALSE(reg.keyExists(StaticKey(1)));
    AddConfigInfo next = StaticInfo("ssid", "10.1.1.1");
    ASSERT_EQ(ZNAPIWLAN_AddConfig(u"Next", &next), RADIO_SUCCESS);
    // Adding "Next" brings the whole table into line with the list, which gives the profile left
    // by the failed call its entry too, with DHCP.
    EXPECT_EQ(reg.string(StaticKey(1), "Profilename"), "BadWep");
    EXPECT_EQ(reg.dword(StaticKey(1), "DHCPenable"), 1u);
    EXPECT_EQ(reg.string(StaticKey(2), "IPv4addr"), "10.1.1.1");
    AddConfigInfo again = DhcpInfo("other");
    // Adding under a name in use is refused, where connecting to a known SSID reuses its profile.
    EXPECT_EQ(ZNAPIWLAN_AddConfig(u"Next", &again), RADIO_BAD_NAME);
}

TEST_F(ProfileExportsTest, DeletingAProfileMovesTheStaticEntriesWithTheList) {
    for (const char* name : {"A", "B", "C"}) {
        AddConfigInfo info = StaticInfo("ssid", std::string("10.0.0.") + char(name[0] - 'A' + '1'));
        ASSERT_EQ(ZNAPIWLAN_AddConfig(W(name).c_str(), &info), RADIO_SUCCESS);
    }
    // "C" is active, so deleting "A" needs no fallback. The index must still follow "C" from 3 to
    // 2 as the list closes up.
    reg.setDword(kConfigsKey, "ActiveConfig", 3);
    ASSERT_EQ(ZNAPIWLAN_DeleteConfig(u"A"), RADIO_SUCCESS);
    EXPECT_EQ(listNames(), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(reg.dword(kConfigsKey, "ActiveConfig"), 2u);
    EXPECT_EQ(reg.string(StaticKey(1), "Profilename"), "B");
    EXPECT_EQ(reg.string(StaticKey(1), "IPv4addr"), "10.0.0.2");
    EXPECT_EQ(reg.string(StaticKey(2), "IPv4addr"), "10.0.0.3");
    EXPECT_EQ(reg.dword(kStaticIpKey, "NumConfigs"), 2u);
    EXPECT_EQ(ZNAPIWLAN_DeleteConfig(u"A"), RADIO_BAD_NAME);
    EXPECT_EQ(ZNAPIWLAN_DeleteConfig(u"ThirdPartyConfig"), RADIO_BAD_NAME);
}

TEST_F(ProfileExportsTest, DeletingTheActiveProfileFallsBackToDefault) {
    reg.setDword("Comm\\SDCCF10G1\\Parms\\Configs\\GlobalConfig", "autoProfile", 1);  // may delete the active one
    for (const char* name : {"Default", "Field"}) {
        AddConfigInfo info = DhcpInfo("ssid");
        ASSERT_EQ(ZNAPIWLAN_AddConfig(W(name).c_str(), &info), RADIO_SUCCESS);
    }
    reg.setDword(kConfigsKey, "ActiveConfig", 2);
    // "Field" is active, so "Default" is activated first and then "Field" is deleted. The index
    // ends at 1 and entry 2 drops out of the table's count.
    ASSERT_EQ(ZNAPIWLAN_DeleteConfig(u"Field"), RADIO_SUCCESS);
    EXPECT_EQ(listNames(), std::vector<std::string>{"Default"});
    EXPECT_EQ(reg.dword(kConfigsKey, "ActiveConfig"), 1u);
    EXPECT_EQ(reg.dword(kStaticIpKey, "NumConfigs"), 1u);
    EXPECT_EQ(reg.string(StaticKey(2), "Profilename"), "Field");  // left beyond the count
    // No pause and no rebind for the fallback.
    EXPECT_EQ(device.clock.now(), 0u);
    EXPECT_TRUE(device.network.rebinds.empty());
    // "Default" itself: activated again, then the store refuses to delete its only profile.
    EXPECT_EQ(ZNAPIWLAN_DeleteConfig(u"Default"), RADIO_DELETE_REFUSED);
}

TEST_F(ProfileExportsTest, DeletingTheActiveProfileWithoutDefaultIsRefused) {
    AddConfigInfo info = DhcpInfo("ssid");
    ASSERT_EQ(ZNAPIWLAN_AddConfig(u"Only", &info), RADIO_SUCCESS);
    reg.setDword(kConfigsKey, "ActiveConfig", 1);
    // With no "Default" to activate, the call ends with that lookup's RADIO_BAD_NAME and the
    // profile stays in the list.
    EXPECT_EQ(ZNAPIWLAN_DeleteConfig(u"Only"), RADIO_BAD_NAME);
    EXPECT_EQ(listNames(), std::vector<std::string>{"Only"});
}

TEST_F(ProfileExportsTest, ListingWithNoProfilesTouchesNothing) {
    ConfigNameList list;
    // The fill pattern makes any byte the call writes visible, padding and the reserved word
    // included.
    std::memset(&list, 0xAB, sizeof list);
    int32_t count = -1;
    ASSERT_EQ(ZNAPIWLAN_GetAllConfigName(&count, &list), RADIO_SUCCESS);
    EXPECT_EQ(count, 0);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&list);
    EXPECT_TRUE(std::all_of(bytes, bytes + sizeof list, [](uint8_t b) { return b == 0xAB; }));
}

TEST_F(ProfileExportsTest, TwentyProfilesFillEverySlotAndNeverTheFirstWord) {
    // Holds 31 characters; the letter added to it, A to T, makes each name 32 long and different
    // from the rest in its last character only.
    const std::string name32(31, 'x');
    for (int i = 1; i <= 20; ++i) {
        AddConfigInfo info = DhcpInfo("ssid");
        const std::string name = name32 + char('A' + i - 1);  // 32 characters each
        ASSERT_EQ(ZNAPIWLAN_AddConfig(W(name).c_str(), &info), RADIO_SUCCESS) << i;
    }
    AddConfigInfo info = DhcpInfo("ssid");
    // Twenty profiles are the most the store takes, matching the slots of the caller's list.
    EXPECT_EQ(ZNAPIWLAN_AddConfig(u"twenty-first", &info), RADIO_FAIL);
    ConfigNameList list;
    std::memset(&list, 0xAB, sizeof list);
    int32_t count = 0;
    ASSERT_EQ(ZNAPIWLAN_GetAllConfigName(&count, &list), RADIO_SUCCESS);
    ASSERT_EQ(count, 20);
    EXPECT_EQ(uint32_t(list.reserved), 0xABABABABu);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(U(list.names[i]), name32 + char('A' + i));
    // The last slot's name uses all 32 characters, so its terminator must be in the 33rd element.
    EXPECT_EQ(list.names[19][32], 0);

    reg.setDword(kConfigsKey, "ActiveConfig", 20);
    char16_t current[33];
    // No element is zero beforehand, so the terminator that ends the 32-character name has to come
    // from the call.
    std::fill(std::begin(current), std::end(current), u'?');
    // The index pointer may be null as long as there is a buffer for the name.
    ASSERT_EQ(ZNAPIWLAN_GetCurrentConfig(nullptr, current), RADIO_SUCCESS);
    EXPECT_EQ(U(current), name32 + 'T');
}

TEST_F(ProfileExportsTest, CurrentConfigReportsIndexAndName) {
    AddConfigInfo info = DhcpInfo("ssid");
    ASSERT_EQ(ZNAPIWLAN_AddConfig(u"Caf\u00e9", &info), RADIO_SUCCESS);  // Windows-1252 both ways
    reg.setDword(kConfigsKey, "ActiveConfig", 1);
    int32_t index = -1;
    char16_t name[33] = {};
    ASSERT_EQ(ZNAPIWLAN_GetCurrentConfig(&index, name), RADIO_SUCCESS);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(std::u16string(name), u"Caf\u00e9");
    // A missing ActiveConfig value reads as 0, which is reported under the third-party
    // configuration's name.
    reg.deleteValue(kConfigsKey, "ActiveConfig");
    ASSERT_EQ(ZNAPIWLAN_GetCurrentConfig(&index, name), RADIO_SUCCESS);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(U(name), "ThirdPartyConfig");
}

TEST_F(ProfileExportsTest, IndexOutsideTheListNamesTheKeyItMapsTo) {
    AddConfigInfo info = DhcpInfo("ssid");
    ASSERT_EQ(ZNAPIWLAN_AddConfig(u"Desk", &info), RADIO_SUCCESS);
    reg.setString(std::string(kConfigsKey) + "\\DefaultConfigSettings", "ConfigName", "Factory");
    reg.setString(std::string(kConfigsKey) + "\\Config21", "ConfigName", "Left over");
    struct Case {
        uint32_t active;
        const char* name;  // nullptr: the key has no name, the caller's buffer stays
    };
    // Index 100 maps to the DefaultConfigSettings key, and 21 to Config21 although the list holds
    // a single profile. For 55 and 0xFFFFFFFF no name is found.
    for (const Case& c : {Case{100, "Factory"}, Case{21, "Left over"}, Case{0xFFFFFFFF, nullptr}, Case{55, nullptr}}) {
        reg.setDword(kConfigsKey, "ActiveConfig", c.active);
        int32_t index = 0;
        char16_t name[33] = {};
        // The last element stays 0, so reading the name would still stop inside the buffer if the
        // call wrote nothing; the question marks would then fail the comparison.
        std::fill(std::begin(name), std::end(name) - 1, u'?');
        ASSERT_EQ(ZNAPIWLAN_GetCurrentConfig(&index, name), RADIO_SUCCESS) << c.active;
        // The stored index is passed on without a range check: 0xFFFFFFFF comes back as -1.
        EXPECT_EQ(index, int32_t(c.active));
        // The library reads into a zeroed buffer: a key without a name gives an empty one.
        EXPECT_EQ(U(name), c.name ? c.name : "") << c.active;
    }
}

}  // namespace
