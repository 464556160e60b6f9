// The registry layer under the radio driver's keys, and its credential scrambler.
#include <cstdlib>
#include <random>

#include "radiocfg/registry_access.h"
#include "radiocfg/scrambler.h"
#include "support/handheld.h"

namespace {

using namespace znwlan;
using testsupport::HandheldTest;
using testsupport::kConfigsKey;

// Gives the tests the same full path that ConfigKeyPath builds, so what they look up or plant in
// the registry sits under the key the tested functions open. The buffer is turned into a string up
// to its first zero, so ConfigKeyPath has to end the text within kConfigKeyPathUnits.
std::string Path(int32_t index, bool scrambled) {
    char path[kConfigKeyPathUnits];
    ConfigKeyPath(index, scrambled, path);
    return path;
}

// Indexes -1 and 100 have fixed names, and the others print the number in at least two digits: 5
// gives Config05 and 123 gives Config123. Index 0 is the one row where the flag matters, with
// ThirdPartyConfig for plain values and Config00 for scrambled ones.
TEST(ConfigKeyPathTest, IndexSelectsTheSubkey) {
    const std::string base = std::string(kConfigsKey) + "\\";
    struct Case {
        int32_t index;
        const char* text;
        const char* scrambled;
    };
    for (const Case& c : {Case{-1, "GlobalConfig", "GlobalConfig"}, Case{0, "ThirdPartyConfig", "Config00"},
                          Case{5, "Config05", "Config05"}, Case{20, "Config20", "Config20"},
                          Case{100, "DefaultConfigSettings", "DefaultConfigSettings"},
                          Case{123, "Config123", "Config123"}}) {
        EXPECT_EQ(Path(c.index, false), base + c.text) << c.index;
        EXPECT_EQ(Path(c.index, true), base + c.scrambled) << c.index;
    }
}

// The byte 0xE9 is -23 as a signed char, so it widens to 0xFFE9 rather than 0x00E9. Narrowing
// drops the high byte and gets 0xE9 back, which is why the round trip holds.
TEST(TextTest, WideningSignExtendsAndNarrowingTakesTheLowByte) {
    const char text[] = {0x43, 0x61, 0x66, char(0xE9), 0};
    // Filled with ones so that the zero expected at index 4 can only come from WidenText writing
    // the terminator.
    WideChar wide[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    WidenText(text, wide, 8);
    EXPECT_EQ(std::vector<WideChar>(wide, wide + 5), (std::vector<WideChar>{0x0043, 0x0061, 0x0066, 0xFFE9, 0}));
    char back[8] = {};
    NarrowText(wide, back, sizeof back);
    EXPECT_STREQ(back, text);
}

TEST(TextTest, EveryByteWidensAsASignedByteWhateverTheSignOfChar) {
    // Starts at 1 because a zero byte would end the text before the position under test.
    for (unsigned byte = 1; byte <= 0xFF; ++byte) {
        const char text[] = {'A', char(byte), 0};
        WideChar wide[3] = {1, 1, 1};
        WidenText(text, wide, 3);
        // Worked out in unsigned arithmetic, so the expectation is the same where plain char is
        // unsigned: 0x7F stays 0x007F, 0x80 becomes 0xFF80.
        EXPECT_EQ(wide[1], WideChar(byte < 0x80 ? byte : 0xFF00 | byte)) << byte;
        EXPECT_EQ(wide[2], 0) << byte;
        char back[3] = {};
        NarrowText(wide, back, sizeof back);
        EXPECT_EQ(uint8_t(back[1]), byte);
    }
}

TEST(TextTest, BoundedLength) {
    // 31 characters in an array of 33, so the count must stop at the first zero and not at the
    // limit. The array of x has no zero at all, and there the limit itself is the answer.
    const char full[33] = "0123456789012345678901234567890";
    char unterminated[33];
    std::memset(unterminated, 'x', sizeof unterminated);
    EXPECT_EQ(BoundedLength(unterminated, 33), 33u);
    EXPECT_EQ(BoundedLength("", 33), 0u);
    EXPECT_EQ(BoundedLength(full, 33), 31u);
}

class RegistryAccessTest : public HandheldTest {};

// A write doesn't create the key it misses, and a failed read leaves the caller's variable alone.
// Callers can therefore preset a default and read over it.
TEST_F(RegistryAccessTest, DwordUnderAMissingKeyFailsAndCreatesNothing) {
    EXPECT_EQ(WriteConfigDword(7, "TxPower", 5), RADIO_FAIL);
    EXPECT_FALSE(reg.keyExists(Path(7, false)));
    uint32_t value = 0xDEAD;
    EXPECT_EQ(ReadConfigDword(7, "TxPower", &value), RADIO_FAIL);
    EXPECT_EQ(value, 0xDEADu);
}

TEST_F(RegistryAccessTest, MissingOrOversizedDwordLeavesTheVariable) {
    // With the key in place, the next failure comes from the missing value alone.
    reg.createKey(Path(-1, false));
    uint32_t value = 0xBEEF;
    EXPECT_EQ(ReadConfigDword(-1, "Frag", &value), RADIO_FAIL);
    // Five bytes don't fit a uint32_t. The read has to fail as a whole instead of copying the
    // first four.
    reg.setValue(Path(-1, false), "Frag", 4, {1, 2, 3, 4, 5});
    EXPECT_EQ(ReadConfigDword(-1, "Frag", &value), RADIO_FAIL);
    EXPECT_EQ(value, 0xBEEFu);
    reg.setDword(Path(-1, false), "Frag", 2346);
    EXPECT_EQ(ReadConfigDword(-1, "frag", &value), RADIO_SUCCESS);  // names are case-insensitive
    EXPECT_EQ(value, 2346u);
}

TEST_F(RegistryAccessTest, TextsAreStoredWideAndReadBackNarrow) {
    reg.createKey(Path(3, false));
    const char cafe[] = {0x43, 0x61, 0x66, char(0xE9), 0};
    ASSERT_EQ(WriteConfigString(3, "SSID", cafe), RADIO_SUCCESS);
    // Units are stored low byte first, so 0xFFE9 appears as E9 FF. The terminator is stored too:
    // four characters take ten bytes.
    EXPECT_EQ(reg.value(Path(3, false), "SSID")->data,
              (std::vector<uint8_t>{0x43, 0, 0x61, 0, 0x66, 0, 0xE9, 0xFF, 0, 0}));
    char back[33] = {};
    ASSERT_EQ(ReadConfigString(3, "SSID", back, sizeof back), RADIO_SUCCESS);
    EXPECT_STREQ(back, cafe);

    // A null text is stored as an empty one, which is just the two-byte terminator. Reading it
    // back succeeds and overwrites the old contents of the field.
    ASSERT_EQ(WriteConfigString(3, "ClientName", nullptr), RADIO_SUCCESS);
    EXPECT_EQ(reg.value(Path(3, false), "ClientName")->data.size(), 2u);
    char empty[17] = "untouched";
    ASSERT_EQ(ReadConfigString(3, "ClientName", empty, sizeof empty), RADIO_SUCCESS);
    EXPECT_STREQ(empty, "");
}

TEST_F(RegistryAccessTest, StoredTextLongerThanTheFieldIsCutWithItsTerminator) {
    // Twenty characters for a field of 17: sixteen are kept and the last place goes to the
    // terminator. The cut still counts as success.
    reg.setString(Path(3, false), "ClientName", "twenty-characters-xx");
    char field[17];
    std::memset(field, 'Q', sizeof field);
    ASSERT_EQ(ReadConfigString(3, "ClientName", field, sizeof field), RADIO_SUCCESS);
    EXPECT_EQ(std::string(field), "twenty-character");
}

TEST_F(RegistryAccessTest, StoredTextWithoutTerminatorEndsWithTheData) {
    // Six bytes make three units with no zero after them, so the reader must add the terminator
    // itself. The Q filling would show up after "abc" if it didn't.
    reg.setValue(Path(3, false), "SSID", 1, {'a', 0, 'b', 0, 'c', 0});
    char field[33];
    std::memset(field, 'Q', sizeof field);
    ASSERT_EQ(ReadConfigString(3, "SSID", field, sizeof field), RADIO_SUCCESS);
    EXPECT_STREQ(field, "abc");
}

TEST_F(RegistryAccessTest, ScrambledBlocksRoundTripOnlyAtExactly128Bytes) {
    reg.createKey(Path(2, true));
    uint8_t block[128];
    // The product wraps at a byte, so i = 86 gives 258 and is stored as 2. The varying pattern
    // lets the comparison notice bytes that change places.
    for (int i = 0; i < 128; ++i) block[i] = uint8_t(i * 3);
    ASSERT_EQ(WriteScrambledBlock(2, "Save3", block, kSeedSave3), RADIO_SUCCESS);
    auto stored = reg.value(Path(2, true), "Save3");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, 3u);
    EXPECT_EQ(stored->data.size(), 128u);
    EXPECT_NE(stored->data, std::vector<uint8_t>(block, block + 128));  // never in the clear
    uint8_t back[128] = {};
    ASSERT_EQ(ReadScrambledBlock(2, "Save3", back, kSeedSave3), RADIO_SUCCESS);
    EXPECT_EQ(0, std::memcmp(back, block, 128));

    // One byte short and one byte long are both refused, and before anything reaches the caller's
    // block: its first and last bytes keep the 0x11 filling.
    for (std::size_t size : {127u, 129u}) {
        reg.setValue(Path(2, true), "Save3", 3, std::vector<uint8_t>(size, 0x55));
        uint8_t untouched[128];
        std::memset(untouched, 0x11, sizeof untouched);
        EXPECT_EQ(ReadScrambledBlock(2, "Save3", untouched, kSeedSave3), RADIO_FAIL) << size;
        EXPECT_EQ(untouched[0], 0x11) << size;
        EXPECT_EQ(untouched[127], 0x11) << size;
    }
    EXPECT_EQ(ReadScrambledBlock(2, "Save3", nullptr, kSeedSave3), RADIO_FAIL);
    EXPECT_EQ(WriteScrambledBlock(2, "Save3", nullptr, kSeedSave3), RADIO_FAIL);
}

TEST(ScramblerTest, UnscrambleInvertsScrambleForManyBlocksAndSeeds) {
    // A fixed seed makes each run draw the same blocks, so a failing round can be repeated.
    std::mt19937 random(20261223);
    for (int round = 0; round < 2000; ++round) {
        uint8_t block[128], copy[128];
        for (auto& b : block) b = uint8_t(random());
        std::memcpy(copy, block, sizeof block);
        // The first five rounds use the small seeds 0 to 4, and the rest take any 32-bit value.
        const uint32_t seed = round < 5 ? uint32_t(round) : uint32_t(random());
        ScrambleBlock(copy, seed);
        UnscrambleBlock(copy, seed);
        ASSERT_EQ(0, std::memcmp(copy, block, sizeof block)) << "seed " << seed;
    }
}

// Both blocks start as zeros, so a difference afterwards can come only from the seed.
TEST(ScramblerTest, SeedsGiveDifferentStorageForms) {
    uint8_t a[128] = {}, b[128] = {};
    ScrambleBlock(a, kSeedSave1);
    ScrambleBlock(b, kSeedSave2);
    EXPECT_NE(0, std::memcmp(a, b, sizeof a));
}

TEST(ScramblerTest, RuntimeGeneratorMatchesTheCRuntimeSequence) {
    // The first outputs of the C runtime's rand() after srand(1), which every program built
    // with it sees; scrambling on the host and on the device must agree on them.
    RuntimeRandom random(1);
    EXPECT_EQ(random.next(), 41);
    EXPECT_EQ(random.next(), 18467);
    EXPECT_EQ(random.next(), 6334);
    EXPECT_EQ(random.next(), 26500);
}

// Two numbers are drawn for reference, then the sequence is restarted and scrambling is put
// between the same two draws. If either direction called rand() or srand() on the process's
// generator, the second draw would no longer match.
TEST(ScramblerTest, ProcessRandomSequenceIsUntouched) {
    std::srand(4242);
    const int first = std::rand();
    const int second = std::rand();
    std::srand(4242);
    EXPECT_EQ(std::rand(), first);
    uint8_t block[128] = {};
    ScrambleBlock(block, kSeedSave4);
    UnscrambleBlock(block, kSeedSave4);
    EXPECT_EQ(std::rand(), second);
}

}  // namespace
