// The wireless power setting: stored and read back as it is, never gated.
#include "support/handheld.h"

namespace {

using testsupport::HandheldTest;

constexpr const char* kKey = "QARN\\WirelessPower";

TEST_F(HandheldTest, PowerRoundTripsEveryBit) {
    // The values include the largest signed number and all bits set, so a range check or a signed
    // conversion on the way would show.
    for (uint32_t value : {0u, 1u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        EXPECT_EQ(ZNAPIWLAN_SetPower(value), 1);
        EXPECT_EQ(reg.dword(kKey, "WLANPower"), value);
        // The marker is none of the values under test, so a read that left it untouched would
        // fail.
        uint32_t read = 0x12345678;
        EXPECT_EQ(ZNAPIWLAN_GetPower(&read), 1);
        EXPECT_EQ(read, value);
    }
}

TEST_F(HandheldTest, PowerWithoutTheKeyFailsAndCreatesNothing) {
    reg.deleteKey(kKey);
    // The setter opens the key but does not create it.
    EXPECT_EQ(ZNAPIWLAN_SetPower(5), 0);
    EXPECT_FALSE(reg.keyExists(kKey));
    uint32_t read = 0xA5A5A5A5;
    EXPECT_EQ(ZNAPIWLAN_GetPower(&read), 0);
    // A failed read leaves the caller's variable as it was.
    EXPECT_EQ(read, 0xA5A5A5A5u);
}

TEST_F(HandheldTest, PowerWithoutTheValueReadsZero) {
    reg.deleteValue(kKey, "WLANPower");
    uint32_t read = 77;
    EXPECT_EQ(ZNAPIWLAN_GetPower(&read), 1);
    EXPECT_EQ(read, 0u);
}

TEST_F(HandheldTest, RefusedPowerWriteStillReportsTheOpenedKey) {
    reg.setDword(kKey, "WLANPower", 3);
    reg.failSet(kKey, "WLANPower");
    // The result tells whether the key could be opened, not whether the value was written: 1 comes
    // back while the old 3 stays.
    EXPECT_EQ(ZNAPIWLAN_SetPower(4), 1);
    EXPECT_EQ(reg.dword(kKey, "WLANPower"), 3u);
}

TEST_F(HandheldTest, GetPowerWithNullPointerReturnsZero) {
    EXPECT_EQ(ZNAPIWLAN_GetPower(nullptr), 0);
}

TEST_F(HandheldTest, PowerWorksWhateverTheGate) {
    reg.setDword("QARN\\DIPSW", "Wifi", 1);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(ZNAPIWLAN_SetPower(40u + uint32_t(round)), 1);
        uint32_t read = 0;
        EXPECT_EQ(ZNAPIWLAN_GetPower(&read), 1);
        EXPECT_EQ(read, 40u + uint32_t(round));
        // Init's 0 shows the gate is closed in the very round in which both power calls succeeded.
        EXPECT_EQ(ZNAPIWLAN_Init(), 0);
    }
}

}  // namespace
