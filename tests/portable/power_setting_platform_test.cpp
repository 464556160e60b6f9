// The wireless power setting under "QARN\WirelessPower" on both platforms: stored and read
// back as it is, never gated, and the key is never created.
#include "portable/platform_test.h"

namespace {

// Checks that ZNAPIWLAN_SetPower and ZNAPIWLAN_GetPower carry a 32-bit value unchanged through the
// REG_DWORD WLANPower, even while ZNAPIWLAN_Init returns 0. Both calls need the key to exist
// already; a missing or short value still reads successfully.
constexpr const char16_t* kKey = u"QARN\\WirelessPower";

class PowerOnPlatform : public portable::PlatformTest {};

TEST_F(PowerOnPlatform, RoundTripsEveryBitWhateverTheGate) {
    CreateKey(kKey);
    SetDword(u"QARN\\DIPSW", u"Wifi", 1);
    for (uint32_t value : {0u, 1u, 0x80000000u, 0xFFFFFFFFu}) {
        EXPECT_EQ(ZNAPIWLAN_SetPower(value), 1);
        EXPECT_EQ(Dword(kKey, u"WLANPower"), value);
        EXPECT_EQ(Type(kKey, u"WLANPower"), platform::kRegDword);
        // The preset differs from the value in half its bits (0 gives 0x5A5A5A5A), so a read that
        // writes nothing cannot pass.
        uint32_t read = value ^ 0x5A5A5A5Au;
        EXPECT_EQ(ZNAPIWLAN_GetPower(&read), 1);
        EXPECT_EQ(read, value);
        EXPECT_EQ(ZNAPIWLAN_Init(), 0);
    }
}

TEST_F(PowerOnPlatform, MissingKeyFailsAndIsNotCreated) {
    CreateKey(u"QARN");
    EXPECT_EQ(ZNAPIWLAN_SetPower(5), 0);
    EXPECT_FALSE(KeyExists(kKey));
    uint32_t read = 0xA5A5A5A5u;
    EXPECT_EQ(ZNAPIWLAN_GetPower(&read), 0);
    EXPECT_EQ(read, 0xA5A5A5A5u);
}

TEST_F(PowerOnPlatform, MissingValueReadsAsZero) {
    CreateKey(kKey);
    uint32_t read = 77;
    EXPECT_EQ(ZNAPIWLAN_GetPower(&read), 1);
    EXPECT_EQ(read, 0u);
}

TEST_F(PowerOnPlatform, ShortValueFillsTheLowBytesOfZero) {
    // Low byte first, 34 12 reads as 0x1234; the all-ones preset below proves the upper two bytes
    // are cleared.
    SetValue(kKey, u"WLANPower", platform::kRegDword, {0x34, 0x12});
    uint32_t read = 0xFFFFFFFFu;
    EXPECT_EQ(ZNAPIWLAN_GetPower(&read), 1);
    EXPECT_EQ(read, 0x1234u);
}

}  // namespace
