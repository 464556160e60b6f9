// Profile names and SSIDs on a handheld whose ANSI code page is double-byte (Japanese,
// Simplified and Traditional Chinese, Korean), on both platforms: the seam's conversions as
// the interface relies on them, then the profile exports' text in and out. The host runs
// every code page; the Windows suite runs once under a double-byte locale and skips the
// code pages its system does not have.
#include <cstring>
#include <string>
#include <vector>

#include "portable/double_byte_pages.h"
#include "portable/platform_test.h"
#include "portable/profile_input.h"

namespace {

using portable::DoubleBytePage;
using portable::FromHex;
using portable::kDoubleBytePages;
using portable::ProfileKey;
using portable::Seam;
using portable::Widened;
using portable::Z;

constexpr const char16_t* kTcpIp = u"Comm\\SDCSD40N1\\Parms\\TcpIp";

class DoubleByteNames : public portable::PlatformTest, public ::testing::WithParamInterface<DoubleBytePage> {
protected:
    void SetUp() override {
        if (!UseAnsiCodePage(GetParam().page))
            GTEST_SKIP() << "the system's ANSI code page is not " << GetParam().page;
    }
    const DoubleBytePage& page() const { return GetParam(); }
};

TEST_P(DoubleByteNames, SeamConvertsWholeCharactersAndCountsUnits) {
    const std::string bytes = FromHex(page().nameHex);
    platform::WideChar wide[40];
    std::memset(wide, 0x5A, sizeof wide);
    EXPECT_EQ(platform::AnsiToWide(bytes.c_str(), -1, wide, 0), 17);  // 16 characters and the terminator
    ASSERT_EQ(platform::AnsiToWide(bytes.c_str(), -1, wide, 40), 17);
    EXPECT_EQ(std::u16string(wide, wide + 17), std::u16string(page().name) + u'\0');
    EXPECT_EQ(platform::AnsiToWide(bytes.c_str(), -1, wide, 16), 0);  // too small

    char narrow[40];
    std::memset(narrow, 0x5A, sizeof narrow);
    EXPECT_EQ(platform::WideToAnsi(Seam(page().name), -1, narrow, 0), 33);
    ASSERT_EQ(platform::WideToAnsi(Seam(page().name), -1, narrow, 40), 33);
    EXPECT_EQ(std::string(narrow, 33), bytes + '\0');
    EXPECT_EQ(platform::WideToAnsi(Seam(page().name), -1, narrow, 32), 0);
    // A character the code page lacks (Thai) becomes '?'.
    ASSERT_EQ(platform::WideToAnsi(Seam(u"a\u0E01b"), -1, narrow, 40), 4);
    EXPECT_EQ(std::string(narrow, 4), std::string("a?b\0", 4));
}

TEST_P(DoubleByteNames, SeamGivesTheDefaultCharacterForBrokenSequences) {
    const char lead = FromHex(page().nameHex)[0];
    const char16_t fallback = page().unicodeDefault;
    platform::WideChar wide[8];
    // A lead byte before the terminator: the terminator is not taken as its trail byte.
    const char atEnd[] = {'a', lead, 0};
    ASSERT_EQ(platform::AnsiToWide(atEnd, -1, wide, 8), 3);
    EXPECT_EQ(std::u16string(wide, wide + 3), std::u16string({u'a', fallback, u'\0'}));
    // A lead byte that ends the given length.
    ASSERT_EQ(platform::AnsiToWide(atEnd, 2, wide, 8), 2);
    EXPECT_EQ(std::u16string(wide, wide + 2), std::u16string({u'a', fallback}));
    // A lead byte before a byte that ends no character: both give one default character.
    const char badTrail[] = {lead, ' ', 'z'};
    ASSERT_EQ(platform::AnsiToWide(badTrail, 3, wide, 8), 2);
    EXPECT_EQ(std::u16string(wide, wide + 2), std::u16string({fallback, u'z'}));
}

TEST_P(DoubleByteNames, NamesAndSsidsRoundTripThroughTheProfileExports) {
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    const AddConfigInfo info = portable::StaticInput(page().ssid, portable::kLagerAddresses);
    ASSERT_EQ(ZNAPIWLAN_AddConfig(Z(page().name), &info), RADIO_SUCCESS);
    // The store keeps the code page's bytes.
    EXPECT_EQ(String(ProfileKey(1).c_str(), u"ConfigName"), Widened(FromHex(page().nameHex)));
    EXPECT_EQ(String(ProfileKey(1).c_str(), u"SSID"), Widened(FromHex(page().ssidHex)));

    // The names come back exactly, ended right after their 16 characters: none of the
    // caller's own units shows before the terminator.
    int32_t count = -1;
    ConfigNameList list;
    std::memset(&list, 0x5A, sizeof list);
    ASSERT_EQ(ZNAPIWLAN_GetAllConfigName(&count, &list), RADIO_SUCCESS);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(list.names[0])), page().name);
    EXPECT_EQ(list.names[0][16], 0);

    // The static setting is found under the name when the profile is activated.
    CreateKey(kTcpIp);
    ASSERT_EQ(ZNAPIWLAN_ActiveConfig(Z(page().name)), RADIO_SUCCESS);
    EXPECT_EQ(String(kTcpIp, u"IpAddress"), u"10.0.0.50");
    int32_t index = -1;
    ZNWCHAR current[33];
    std::memset(current, 0x5A, sizeof current);
    ASSERT_EQ(ZNAPIWLAN_GetCurrentConfig(&index, current), RADIO_SUCCESS);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(current)), page().name);

    // One more character is 34 bytes, more than the store's name holds; a character the
    // code page lacks cannot be stored at all.
    const std::u16string longer = std::u16string(page().name) + page().name[0];
    EXPECT_EQ(ZNAPIWLAN_AddConfig(Z(longer.c_str()), &info), RADIO_BAD_CONFIG);
    EXPECT_EQ(ZNAPIWLAN_AddConfig(Z(u"Thai \u0E01"), &info), RADIO_BAD_CONFIG);
    EXPECT_EQ(ZNAPIWLAN_ActiveConfig(Z(longer.c_str())), RADIO_BAD_NAME);

    // Deleted by the same name once another profile is active.
    const AddConfigInfo other = portable::DhcpInput(page().ssid, ZNWLAN_SECURITY_OPEN, u"");
    ASSERT_EQ(ZNAPIWLAN_AddConfig(Z(page().ssid), &other), RADIO_SUCCESS);
    ASSERT_EQ(ZNAPIWLAN_ActiveConfig(Z(page().ssid)), RADIO_SUCCESS);
    ASSERT_EQ(ZNAPIWLAN_DeleteConfig(Z(page().name)), RADIO_SUCCESS);
    ASSERT_EQ(ZNAPIWLAN_GetAllConfigName(&count, &list), RADIO_SUCCESS);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(list.names[0])), page().ssid);
}

INSTANTIATE_TEST_SUITE_P(CodePages, DoubleByteNames, ::testing::ValuesIn(kDoubleBytePages),
                         [](const ::testing::TestParamInfo<DoubleBytePage>& info) {
                             return std::string(info.param.label) + std::to_string(info.param.page);
                         });

}  // namespace
