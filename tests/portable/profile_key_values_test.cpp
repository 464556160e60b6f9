// A stored profile, as the radio driver finds it in the registry on both platforms: its key
// ConfigNN holds the fourteen values of the profile and nothing else, and its pre-shared key
// is nowhere in the clear.
#include <algorithm>
#include <string>
#include <vector>

#include "portable/platform_test.h"
#include "portable/profile_input.h"

namespace {

using portable::kConfigsKey;
using portable::ProfileKey;
using portable::StaticKey;
using portable::Z;

struct DriverValue {
    const char16_t* name;
    platform::RegType type;
};

constexpr DriverValue kProfileValues[] = {
    {u"ConfigName", platform::kRegSz}, {u"SSID", platform::kRegSz},         {u"ClientName", platform::kRegSz},
    {u"TxPower", platform::kRegDword}, {u"AuthType", platform::kRegDword},  {u"EAPType", platform::kRegDword},
    {u"PowerSave", platform::kRegDword}, {u"WEPType", platform::kRegDword}, {u"BitRate", platform::kRegDword},
    {u"RadioMode", platform::kRegDword}, {u"Save1", platform::kRegBinary},  {u"Save2", platform::kRegBinary},
    {u"Save3", platform::kRegBinary},  {u"Save4", platform::kRegBinary},
};

bool Contains(const std::vector<uint8_t>& haystack, const std::vector<uint8_t>& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

std::vector<uint8_t> Narrow(const std::u16string& text) {
    std::vector<uint8_t> bytes;
    for (char16_t unit : text) bytes.push_back(uint8_t(unit));
    return bytes;
}

class ProfileKeyValues : public portable::PlatformTest {
protected:
    static std::vector<std::u16string> Sorted(std::vector<std::u16string> names) {
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ProfileKeyValues, ProfileKeyHoldsTheFourteenValuesAndNoKeyInTheClear) {
    const std::u16string officeKey = u"correct horse battery";
    const std::u16string guestKey = u"guest passphrase";
    // A value some other program left in the key does not survive the profile's writing.
    SetDword(ProfileKey(1).c_str(), u"LeftOver", 1);
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    const AddConfigInfo office = portable::DhcpInput(u"ZN-Office", ZNWLAN_SECURITY_PSK, officeKey.c_str());
    ASSERT_EQ(ZNAPIWLAN_AddConfig(Z(u"Office"), &office), RADIO_SUCCESS);
    ASSERT_EQ(ZNAPIWLAN_ConnectAP(Z(u"ZN-Guest"), Z(guestKey.c_str()), ZNWLAN_SECURITY_PSK_ALT), RADIO_SUCCESS);

    std::vector<std::u16string> expected;
    for (const DriverValue& v : kProfileValues) expected.emplace_back(v.name);
    for (int n : {1, 2}) {
        const std::u16string key = ProfileKey(n);
        EXPECT_EQ(Sorted(ValueNames(key.c_str())), Sorted(expected)) << n;
        for (const DriverValue& v : kProfileValues) {
            EXPECT_EQ(Type(key.c_str(), v.name), v.type) << n;
            if (v.type == platform::kRegBinary) {
                const auto block = Bytes(key.c_str(), v.name);
                ASSERT_TRUE(block);
                EXPECT_EQ(block->size(), 128u) << n;
            }
        }
    }
    EXPECT_EQ(Dword(ProfileKey(1).c_str(), u"WEPType"), 3u);
    EXPECT_EQ(Dword(ProfileKey(2).c_str(), u"WEPType"), 5u);

    // Neither key, in 8-bit or in wide text, in any value the library wrote.
    for (const std::u16string& key : {ProfileKey(1), ProfileKey(2), StaticKey(1), std::u16string(kConfigsKey)}) {
        for (const std::u16string& name : ValueNames(key.c_str())) {
            const auto data = Bytes(key.c_str(), name.c_str());
            ASSERT_TRUE(data);
            for (const std::u16string& secret : {officeKey, guestKey}) {
                EXPECT_FALSE(Contains(*data, Narrow(secret))) << "in clear text";
                EXPECT_FALSE(Contains(*data, portable::WideBytes(secret, false))) << "in wide text";
            }
        }
    }
}

}  // namespace
