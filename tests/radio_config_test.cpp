// The profile record in its registry form, and the two key setters.
#include <algorithm>
#include <functional>

#include "radiocfg/radio_config.h"
#include "radiocfg/registry_access.h"
#include "radiocfg/scrambler.h"
#include "support/handheld.h"
#include "support/radio_records.h"

using namespace znwlan;
using testsupport::FirstDifference;
using testsupport::OpenProfile;

namespace {

// Index 3 is written with two digits in the key's name. The tests look at this key directly,
// beside the calls that take the index 3.
const std::string kConfig03 = std::string(testsupport::kConfigsKey) + "\\Config03";

// Every field distinct, the credential blocks full of a pattern of their own.
RadioConfig FullProfile() {
    RadioConfig record = OpenProfile("Warehouse");
    std::strcpy(record.SSID, "ZN-Office");
    std::strcpy(record.ClientName, "Scanner7");
    record.TxPower.set(20);
    record.AuthType.set(1);
    record.EAPType.set(3);
    record.PowerSave.set(2);
    record.WEPType.set(4);
    record.BitRate.set(108);
    record.RadioMode.set(5);
    CredentialBlock* blocks[] = {&record.Save1, &record.Save2, &record.Save3, &record.Save4};
    for (int b = 0; b < 4; ++b) {
        auto* bytes = reinterpret_cast<uint8_t*>(blocks[b]);
        // Byte i of block b is 17 * b + 3 * i + 1, cut to eight bits, so the blocks start with 1,
        // 18, 35 and 52. No byte value repeats within a block and no two blocks are alike, so a
        // swapped block or a shifted byte shows in a comparison.
        for (int i = 0; i < 128; ++i) bytes[i] = uint8_t(17 * b + 3 * i + 1);
    }
    return record;
}

class RadioConfigTest : public testsupport::HandheldTest {};

TEST_F(RadioConfigTest, WriteLeavesExactlyTheFourteenValuesInTheKey) {
    // The key is dirtied in four ways before the write: a value the record does not have, a stale
    // number, a block's name holding text, and a subkey. Writing over the known names alone would
    // leave Foreign and Sub behind, so the write has to empty the key first.
    reg.setString(kConfig03, "Foreign", "left by another program");
    reg.setDword(kConfig03, "WEPType", 9);
    reg.setString(kConfig03, "Save4", "not a block");
    reg.setDword(kConfig03 + "\\Sub", "Deep", 1);

    const RadioConfig record = FullProfile();
    WriteRadioConfig(3, &record);

    std::vector<std::string> names = reg.valueNames(kConfig03);
    // Sorting makes the comparison independent of the order the registry lists names in. The order
    // is by byte, which puts SSID ahead of Save1 because capitals come before small letters.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"AuthType", "BitRate", "ClientName", "ConfigName", "EAPType",
                                               "PowerSave", "RadioMode", "SSID", "Save1", "Save2", "Save3", "Save4",
                                               "TxPower", "WEPType"}));
    EXPECT_TRUE(reg.subkeyNames(kConfig03).empty());
    EXPECT_EQ(reg.string(kConfig03, "ConfigName"), "Warehouse");
    EXPECT_EQ(reg.value(kConfig03, "SSID")->type, uint32_t(platform::kRegSz));
    EXPECT_EQ(reg.value(kConfig03, "SSID")->data.size(), 20u);  // nine characters and the terminator
    EXPECT_EQ(reg.string(kConfig03, "ClientName"), "Scanner7");
    EXPECT_EQ(reg.dword(kConfig03, "TxPower"), 20u);
    EXPECT_EQ(reg.dword(kConfig03, "WEPType"), 4u);
    EXPECT_EQ(reg.dword(kConfig03, "BitRate"), 108u);

    // The blocks are stored scrambled, each under its own seed.
    const std::pair<const char*, uint32_t> blocks[] = {
        {"Save1", kSeedSave1}, {"Save2", kSeedSave2}, {"Save3", kSeedSave3}, {"Save4", kSeedSave4}};
    const CredentialBlock* fields[] = {&record.Save1, &record.Save2, &record.Save3, &record.Save4};
    for (int b = 0; b < 4; ++b) {
        auto stored = reg.value(kConfig03, blocks[b].first);
        ASSERT_TRUE(stored) << blocks[b].first;
        EXPECT_EQ(stored->type, uint32_t(platform::kRegBinary));
        ASSERT_EQ(stored->data.size(), 128u);
        // FirstDifference gives -1 for equal ranges, so anything else here means that the stored
        // bytes are not the plain ones. This has to come before the next step, which unscrambles
        // the same buffer in place.
        EXPECT_NE(FirstDifference(stored->data.data(), fields[b], 128), -1) << blocks[b].first << " stored plain";
        // Each block must come back under its own seed. Had the writer used one seed for all four,
        // or exchanged two, the comparison after this would fail for the blocks concerned.
        UnscrambleBlock(stored->data.data(), blocks[b].second);
        EXPECT_EQ(FirstDifference(stored->data.data(), fields[b], 128), -1) << blocks[b].first;
    }
}

TEST_F(RadioConfigTest, WrittenProfileReadsBackByteForByte) {
    const RadioConfig written = FullProfile();
    WriteRadioConfig(3, &written);
    // The record starts as zeros, so whatever matches afterwards came from the registry. A field
    // the reader skipped would stay zero and differ from the filled profile.
    RadioConfig read{};
    ReadRadioConfig(3, &read);
    EXPECT_EQ(FirstDifference(&read, &written, sizeof read), -1);
}

TEST_F(RadioConfigTest, IndexOutsideOneToTwentyTouchesNothing) {
    // The keys just outside the range exist and hold values. Without them, a reader with no range
    // check would find nothing at Config00 or Config21 and leave the record alone anyway, and the
    // test would pass for the wrong reason.
    for (const char* key : {"Config00", "Config21"}) {
        const std::string path = std::string(testsupport::kConfigsKey) + "\\" + key;
        reg.setString(path, "ConfigName", "Stray");
        reg.setDword(path, "TxPower", 50);
    }
    const RadioConfig record = FullProfile();
    for (int32_t index : {0, 21}) {
        // The registry's change counter is compared instead of one key's content, so a write that
        // landed under another key would be noticed too.
        const uint64_t changes = reg.changeCount;
        WriteRadioConfig(index, &record);
        EXPECT_EQ(reg.changeCount, changes) << index;

        RadioConfig untouched = FullProfile();
        ReadRadioConfig(index, &untouched);
        EXPECT_EQ(FirstDifference(&untouched, &record, sizeof record), -1) << index;
    }
    EXPECT_EQ(reg.string(std::string(testsupport::kConfigsKey) + "\\Config21", "ConfigName"), "Stray");
}

// One way of making a single stored value unreadable, with the place of the matching field in the
// record. The spoiling function runs after a good profile was written, so the other values stay
// readable.
struct KeptFieldCase {
    const char* what;
    std::function<void(sim::Registry&)> spoil;
    std::size_t offset;  // the field that keeps the caller's content
    std::size_t width;
};

TEST_F(RadioConfigTest, UnreadableValueKeepsTheCallersField) {
    // A value counts as unreadable when it is missing or when its size is wrong: 8 bytes for a
    // 4-byte number, and 64 or 129 bytes for a block of 128. A block that is too short is not
    // taken in part, and one that is too long is not cut, unlike the texts in the test below.
    const KeptFieldCase cases[] = {
        {"missing BitRate", [](sim::Registry& r) { r.deleteValue(kConfig03, "BitRate"); },
         offsetof(RadioConfig, BitRate), 4},
        {"BitRate of 8 bytes", [](sim::Registry& r) { r.setValue(kConfig03, "BitRate", platform::kRegDword, {1, 0, 0, 0, 0, 0, 0, 0}); },
         offsetof(RadioConfig, BitRate), 4},
        {"missing ConfigName", [](sim::Registry& r) { r.deleteValue(kConfig03, "ConfigName"); },
         offsetof(RadioConfig, ConfigName), 33},
        {"Save3 of 64 bytes", [](sim::Registry& r) { r.setValue(kConfig03, "Save3", platform::kRegBinary, std::vector<uint8_t>(64, 7)); },
         offsetof(RadioConfig, Save3), 128},
        {"Save1 of 129 bytes", [](sim::Registry& r) { r.setValue(kConfig03, "Save1", platform::kRegBinary, std::vector<uint8_t>(129, 7)); },
         offsetof(RadioConfig, Save1), 128},
    };
    for (const KeptFieldCase& c : cases) {
        const RadioConfig stored = FullProfile();
        // Writing the whole profile again also undoes what the previous case spoiled, so the cases
        // do not depend on each other.
        WriteRadioConfig(3, &stored);
        c.spoil(reg);

        // Only the field under test differs from what is stored, so that keeping it shows.
        RadioConfig callers{};
        std::memset(reinterpret_cast<uint8_t*>(&callers) + c.offset, 0xA5, c.width);
        const RadioConfig prepared = callers;
        ReadRadioConfig(3, &callers);

        const auto* got = testsupport::Bytes(&callers);
        // Three comparisons cover the whole record: the field itself still holds 0xA5, and the
        // bytes before and after it equal the stored profile. One bad value must not stop the
        // reader from filling the fields that follow.
        EXPECT_EQ(FirstDifference(got + c.offset, testsupport::Bytes(&prepared) + c.offset, c.width), -1) << c.what;
        EXPECT_EQ(FirstDifference(got, &stored, c.offset), -1) << c.what;
        const std::size_t end = c.offset + c.width;
        EXPECT_EQ(FirstDifference(got + end, testsupport::Bytes(&stored) + end, sizeof stored - end), -1) << c.what;
    }
}

TEST_F(RadioConfigTest, LongStoredTextIsCutToItsField) {
    const struct {
        const char* name;
        std::size_t offset;
        std::size_t field;
    } texts[] = {
        {"ConfigName", offsetof(RadioConfig, ConfigName), 33},
        {"SSID", offsetof(RadioConfig, SSID), 33},
        {"ClientName", offsetof(RadioConfig, ClientName), 17},
    };
    const std::string longText = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // The 52 letters are cut to 32 for the 33-byte fields and to 16, ending in P, for the 17-byte
    // ClientName, with a terminator in the last byte. Texts set in earlier passes stay in the key,
    // so the order of the list matters: the field behind the tested one must have no stored text
    // yet, or its first byte would not stay 0xA5.
    for (const auto& t : texts) {
        reg.setString(kConfig03, t.name, longText);
        RadioConfig record;
        std::memset(&record, 0xA5, sizeof record);
        ReadRadioConfig(3, &record);
        const char* field = reinterpret_cast<const char*>(&record) + t.offset;
        EXPECT_EQ(std::string(field, t.field - 1), longText.substr(0, t.field - 1)) << t.name;
        EXPECT_EQ(field[t.field - 1], 0) << t.name;
        // The field after it is untouched.
        EXPECT_EQ(uint8_t(field[t.field]), 0xA5) << t.name;
    }
}

// ---- Setters ---------------------------------------------------------------------------

struct PreSharedKeyCase {
    int32_t wepType;
    int32_t eapType;
    const char* text;  // null: no text
    RadioResult expected;
};

TEST(PreSharedKey, ResultsInCheckOrderAndStoredImage) {
    const std::string hex64(64, 'a');
    std::string notHex64 = std::string(63, 'F') + "g";
    const std::string passphrase63(63, 'p');
    const std::string seven(7, 'x');
    const std::string sixtyFive(65, 'b');
    // WEPType 3 and 5 take a pre-shared key. A text of 8 to 63 characters is accepted, and one of
    // 64 only if all are hex digits, in either case; a single g at the end is refused. A null text
    // succeeds and empties the block, while an empty string is a bad parameter.
    const PreSharedKeyCase cases[] = {
        {3, 0, passphrase63.c_str(), RADIO_SUCCESS},
        {3, 0, "eightchr", RADIO_SUCCESS},
        {5, 0, hex64.c_str(), RADIO_SUCCESS},
        {3, 0, "0123456789abcdefABCDEF0123456789abcdefABCDEF0123456789abcdef0123", RADIO_SUCCESS},
        {3, 0, nullptr, RADIO_SUCCESS},
        {3, 0, notHex64.c_str(), RADIO_BAD_PARAMETER},
        {3, 0, seven.c_str(), RADIO_BAD_PARAMETER},
        {3, 0, sixtyFive.c_str(), RADIO_BAD_PARAMETER},
        {3, 0, "", RADIO_BAD_PARAMETER},
        {1, 0, "a good passphrase", RADIO_WRONG_WEP_TYPE},
        {1, 2, seven.c_str(), RADIO_WRONG_WEP_TYPE},  // the kind is looked at first
        {5, 2, "a good passphrase", RADIO_EAP_IN_USE},
        {3, 1, seven.c_str(), RADIO_EAP_IN_USE},      // then the EAP method, then the text
    };
    for (const PreSharedKeyCase& c : cases) {
        const std::string label = std::to_string(c.wepType) + "/" + std::to_string(c.eapType) + " " +
                                  (c.text ? std::to_string(std::strlen(c.text)) + " chars" : "null");
        RadioConfig record = OpenProfile("Office");
        record.WEPType.set(c.wepType);
        record.EAPType.set(c.eapType);
        // Filling the block with 0xEE makes leftovers visible: success must clear the bytes behind
        // the text, and a refused call must leave the filling as it was.
        std::memset(&record.Save3, 0xEE, sizeof record.Save3);
        const RadioConfig before = record;

        EXPECT_EQ(SetPreSharedKey(&record, c.text), c.expected) << label;
        if (c.expected != RADIO_SUCCESS) {
            EXPECT_EQ(FirstDifference(&record, &before, sizeof record), -1) << label;
            continue;
        }
        // The text begins at byte 4 and the rest is zero. The first four bytes stay zero even with
        // a text, so a key of 64 characters fills bytes 4 to 67 and its length is not recorded.
        uint8_t expected[128] = {};
        if (c.text) std::memcpy(expected + 4, c.text, std::strlen(c.text));
        EXPECT_EQ(FirstDifference(&record.Save3, expected, 128), -1) << label;
        EXPECT_EQ(FirstDifference(&record, &before, offsetof(RadioConfig, Save3)), -1) << label;
    }
    EXPECT_EQ(SetPreSharedKey(nullptr, "a good passphrase"), RADIO_BAD_CONFIG);
}

struct WepKeyCase {
    int32_t slot;
    int32_t keyKind;
    bool nullKey;
    uint8_t transmit;
    int32_t wepType;
    int32_t eapType;
    RadioResult expected;
};

TEST(WepKey, ResultsInCheckOrderAndSlotImage) {
    const uint8_t key[13] = {0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87, 0x98, 0xA9, 0xBA, 0xCB, 0xDC};
    // The order differs from the pre-shared key's: slot, kind and key pointer are checked first,
    // then WEPType, then the EAP method. Slots run from 1 to 4 and kinds from 0 to 2, and a null
    // key is accepted with kind 0.
    const WepKeyCase cases[] = {
        {2, 2, false, 1, 8, 0, RADIO_SUCCESS},
        {4, 1, false, 0, 1, 0, RADIO_SUCCESS},
        {1, 0, true, 1, 1, 0, RADIO_SUCCESS},  // empties the slot, transmit flag or not
        {0, 1, false, 1, 0, 2, RADIO_BAD_PARAMETER},  // before the kind is looked at
        {5, 1, false, 1, 0, 2, RADIO_BAD_PARAMETER},
        {1, 3, false, 1, 1, 0, RADIO_BAD_PARAMETER},
        {1, -1, false, 1, 1, 0, RADIO_BAD_PARAMETER},
        {1, 2, true, 1, 1, 0, RADIO_BAD_PARAMETER},
        {1, 1, false, 1, 3, 2, RADIO_WRONG_WEP_TYPE},  // before the EAP method
        {1, 1, false, 1, 0, 0, RADIO_WRONG_WEP_TYPE},
        {1, 1, false, 1, 1, 2, RADIO_EAP_IN_USE},
    };
    for (const WepKeyCase& c : cases) {
        const std::string label = "slot " + std::to_string(c.slot) + " kind " + std::to_string(c.keyKind) +
                                  " WEPType " + std::to_string(c.wepType);
        RadioConfig record = OpenProfile("Office");
        record.WEPType.set(c.wepType);
        record.EAPType.set(c.eapType);
        std::memset(&record.Save4, 0xEE, sizeof record.Save4);
        const RadioConfig before = record;

        EXPECT_EQ(SetWepKey(&record, c.slot, c.keyKind, c.nullKey ? nullptr : key, c.transmit), c.expected) << label;
        if (c.expected != RADIO_SUCCESS) {
            EXPECT_EQ(FirstDifference(&record, &before, sizeof record), -1) << label;
            continue;
        }
        // The expected record starts as a copy of the one before the call, so the other three
        // slots must keep their 0xEE bytes. Only the block's two header fields and the chosen slot
        // may change.
        RadioConfig expected = before;
        expected.Save4.dataLength.set(0);
        expected.Save4.dataOffset.set(0);
        // Slots are 20 bytes each from record offset 499, so slot 4 begins at 499 + 20 * 3 = 559.
        // In a slot come the kind, the transmit flag, two zero bytes, and then the key: 5 bytes
        // for kind 1, 13 for kind 2.
        uint8_t* slot = reinterpret_cast<uint8_t*>(&expected) + 499 + 20 * (c.slot - 1);
        std::memset(slot, 0, 20);
        if (c.keyKind != 0) {
            slot[0] = uint8_t(c.keyKind);
            slot[1] = c.transmit;
            std::memcpy(slot + 4, key, c.keyKind == 1 ? 5 : 13);
        }
        EXPECT_EQ(FirstDifference(&record, &expected, sizeof record), -1) << label;
    }
    EXPECT_EQ(SetWepKey(nullptr, 1, 1, key, 1), RADIO_BAD_CONFIG);
}

// The slot's image is written out as literal bytes at a literal offset, 499 + 20, so this test
// does not share the arithmetic of the one above.
TEST(WepKey, SlotTwoAtRecordOffset519) {
    const uint8_t key[13] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    RadioConfig record = OpenProfile("Office");
    record.WEPType.set(8);
    ASSERT_EQ(SetWepKey(&record, 2, 2, key, 1), RADIO_SUCCESS);
    const uint8_t expected[20] = {2, 1, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0, 0, 0};
    EXPECT_EQ(FirstDifference(testsupport::Bytes(&record) + 519, expected, 20), -1);
}

TEST(HexDigit, ValuesOfEveryKindOfByte) {
    // The refused characters include the direct neighbours of the three digit ranges, such as /
    // before 0 and : after 9. The last two are 0 and f with the top bit set, which a lookup that
    // drops that bit or mishandles negative chars would accept.
    const std::pair<char, int> cases[] = {
        {'0', 0},  {'9', 9},  {'a', 10}, {'f', 15}, {'A', 10}, {'F', 15}, {'g', -1}, {'G', -1},
        {'/', -1}, {':', -1}, {'@', -1}, {'`', -1}, {' ', -1}, {'\0', -1}, {char(0xB0), -1}, {char(0xE6), -1},
    };
    for (const auto& c : cases) EXPECT_EQ(HexDigitValue(c.first), c.second) << int(uint8_t(c.first));
}

}  // namespace
