// What the registry calls of the seam do, case by case. The same file runs against the
// simulated handheld's registry and, under Wine, against the real one: the simulation is
// right where it agrees with Windows.
#include <cstring>

#include "portable/platform_test.h"

namespace {

using portable::LeBytes;
using portable::WideBytes;

// Pins down what the registry calls return, what they write into the caller's buffers and what
// they leave stored. The fixture's helpers prepare and inspect the stored state, while the calls
// under test go straight to the platform functions, mostly on a handle held by OpenKey. Output
// arguments are often preset to recognizable values, so that an untouched one can be told from one
// that was written. Some tests expect keys to be absent that others create, so a test must not
// start with another's leftovers.
constexpr long kSuccess = platform::kSuccess;

// A key opened for one test step.
class OpenKey {
public:
    // The result is kept in status instead of being asserted here, so a test can check it; key is
    // usable only when status is kSuccess.
    explicit OpenKey(const char16_t* path, platform::KeyAccess::Value access = platform::KeyAccess::All)
        : status(platform::RegOpenKey(portable::Seam(path), access, &key)) {}
    // A failed open leaves no handle to close, hence the check.
    ~OpenKey() {
        if (status == kSuccess) platform::RegCloseKey(key);
    }
    // A copy would close the same handle a second time.
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

    // Must stay declared before status: members are initialized in declaration order, and the
    // initializer of status opens the key and writes the handle here. The other way round, the = 0
    // would run afterwards and wipe the handle.
    platform::RegKey key = 0;
    long status;
};

// Buffer of 0xAA bytes; a byte that still holds 0xAA after a query was not written.
std::vector<uint8_t> Filled(std::size_t n) { return std::vector<uint8_t>(n, 0xAA); }

class RegistrySemantics : public portable::PlatformTest {};

TEST_F(RegistrySemantics, MissingKeysAndValuesAreNotFound) {
    platform::RegKey key = 0;
    EXPECT_EQ(platform::RegOpenKey(portable::Seam(u"QARN\\DIPSW"), platform::KeyAccess::Query, &key), platform::kFileNotFound);
    EXPECT_EQ(platform::RegDeleteKey(portable::Seam(u"QARN\\DIPSW")), platform::kFileNotFound);

    // From here the key exists and only the value is missing, which gives the same error code.
    CreateKey(u"QARN\\DIPSW");
    OpenKey open(u"QARN\\DIPSW");
    ASSERT_EQ(open.status, kSuccess);
    uint32_t type = 77;
    uint32_t size = 4;
    auto buffer = Filled(4);
    EXPECT_EQ(platform::RegQueryValue(open.key, portable::Seam(u"Wifi"), &type, buffer.data(), &size), platform::kFileNotFound);
    // With a buffer offered, the failed query leaves type, size and data as they were preset.
    EXPECT_EQ(type, 77u);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(buffer, Filled(4));
    // Asked for the size alone, a missing value reports none.
    EXPECT_EQ(platform::RegQueryValue(open.key, portable::Seam(u"Wifi"), &type, nullptr, &size), platform::kFileNotFound);
    EXPECT_EQ(type, 77u);
    // Unlike the query with a buffer above, which kept the size at 4, this one sets it to 0.
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(platform::RegDeleteValue(open.key, portable::Seam(u"Wifi")), platform::kFileNotFound);
}

TEST_F(RegistrySemantics, TooSmallBufferFailsAndReportsTheStoredSize) {
    SetString(u"K", u"Name", u"hello");  // 12 bytes with the terminator
    OpenKey open(u"K");
    auto buffer = Filled(16);
    // Nothing offered, too little, and one byte short of the 12 needed.
    for (uint32_t offered : {0u, 4u, 11u}) {
        uint32_t size = offered;
        uint32_t type = 0;
        EXPECT_EQ(platform::RegQueryValue(open.key, portable::Seam(u"Name"), &type, buffer.data(), &size), platform::kMoreData)
            << offered;
        EXPECT_EQ(size, 12u) << offered;
        EXPECT_EQ(type, uint32_t(platform::kRegSz)) << offered;
    }
    // Exactly the stored size is enough, and the type pointer may be null.
    uint32_t size = 12;
    EXPECT_EQ(platform::RegQueryValue(open.key, portable::Seam(u"Name"), nullptr, buffer.data(), &size), kSuccess);
    EXPECT_EQ(size, 12u);
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 12), WideBytes(u"hello", true));
}

TEST_F(RegistrySemantics, ShorterValueWritesOnlyItsOwnBytes) {
    struct Case {
        const char* what;
        uint32_t type;
        std::vector<uint8_t> stored;
    };
    // The strings here already end in NUL, so no terminator is added and the reported size equals
    // the bytes written in every case.
    const Case cases[] = {
        {"one-byte REG_DWORD", platform::kRegDword, {0x02}},
        {"three-byte REG_BINARY", platform::kRegBinary, {1, 2, 3}},
        {"terminated REG_SZ", platform::kRegSz, WideBytes(u"ab", true)},
        {"terminated REG_MULTI_SZ", platform::kRegMultiSz, {'a', 0, 0, 0, 0, 0}},
        {"empty REG_BINARY", platform::kRegBinary, {}},
    };
    for (const Case& c : cases) {
        // The same value is overwritten on each pass, so its type and length must come from the
        // current case alone.
        SetValue(u"K", u"V", c.type, c.stored);
        OpenKey open(u"K");
        auto buffer = Filled(16);
        uint32_t size = 16;
        uint32_t type = 0;
        // Asked for as "v" though stored as "V": value names ignore letter case.
        ASSERT_EQ(platform::RegQueryValue(open.key, portable::Seam(u"v"), &type, buffer.data(), &size), kSuccess) << c.what;
        EXPECT_EQ(type, c.type) << c.what;
        EXPECT_EQ(size, c.stored.size()) << c.what;
        auto expected = Filled(16);
        // Stored bytes over the 0xAA fill: the one-byte case expects 02 followed by fifteen AA,
        // the empty one sixteen AA.
        std::copy(c.stored.begin(), c.stored.end(), expected.begin());
        EXPECT_EQ(buffer, expected) << c.what;
    }
}

TEST_F(RegistrySemantics, OneByteDwordFillsTheLowByteOfAPresetWord) {
    SetValue(u"QARN\\DIPSW", u"Wifi", platform::kRegDword, {0x02});
    OpenKey open(u"QARN\\DIPSW", platform::KeyAccess::Query);
    // A short value does not clear the rest of the word: 02 over all ones gives 0xFFFFFF02 when
    // read low byte first. A caller that wants 2 has to preset the word to 0.
    uint8_t word[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    uint32_t size = sizeof word;
    ASSERT_EQ(platform::RegQueryValue(open.key, portable::Seam(u"Wifi"), nullptr, word, &size), kSuccess);
    EXPECT_EQ(size, 1u);
    const uint8_t expected[4] = {0x02, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(std::memcmp(word, expected, 4), 0);
}

TEST_F(RegistrySemantics, StringStoredWithoutTerminatorGetsOneWhenThereIsRoom) {
    SetValue(u"K", u"Sz", platform::kRegSz, WideBytes(u"ab", false));
    SetValue(u"K", u"Bin", platform::kRegBinary, WideBytes(u"ab", false));
    OpenKey open(u"K");
    struct Case {
        const char16_t* name;
        uint32_t offered;
        std::vector<uint8_t> expected;  // the first 8 bytes of the buffer
    };
    // "ab" takes 4 bytes and its NUL 2 more. An offer of 16 has room for both; an offer of 5
    // leaves one byte, and no half terminator is written there.
    const Case cases[] = {
        {u"Sz", 16, {'a', 0, 'b', 0, 0, 0, 0xAA, 0xAA}},
        {u"Sz", 5, {'a', 0, 'b', 0, 0xAA, 0xAA, 0xAA, 0xAA}},   // no room for a whole NUL
        {u"Bin", 16, {'a', 0, 'b', 0, 0xAA, 0xAA, 0xAA, 0xAA}},  // binary data is no string
    };
    for (const Case& c : cases) {
        auto buffer = Filled(16);
        uint32_t size = c.offered;
        ASSERT_EQ(platform::RegQueryValue(open.key, portable::Seam(c.name), nullptr, buffer.data(), &size), kSuccess);
        // A caller cannot tell from the size whether a terminator was added: it is 4 with and
        // without one.
        EXPECT_EQ(size, 4u) << "the reported size stays the stored one";
        EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 8), c.expected) << c.offered;
    }
}

TEST_F(RegistrySemantics, QueryWithoutDataReportsTypeAndSize) {
    SetString(u"K", u"Name", u"hello");
    SetDword(u"K", u"Word", 7);
    OpenKey open(u"K", platform::KeyAccess::Query);
    uint32_t type = 0;
    uint32_t size = 999;
    EXPECT_EQ(platform::RegQueryValue(open.key, portable::Seam(u"Name"), &type, nullptr, &size), kSuccess);
    EXPECT_EQ(type, uint32_t(platform::kRegSz));
    EXPECT_EQ(size, 12u);
    // Without a data buffer the incoming size does not matter: neither 999 above nor 0 here causes
    // kMoreData.
    size = 0;
    EXPECT_EQ(platform::RegQueryValue(open.key, portable::Seam(u"Word"), nullptr, nullptr, &size), kSuccess);
    EXPECT_EQ(size, 4u);
    uint8_t word[4];
    // A buffer without a size pointer is refused, since the call could not know how much fits.
    EXPECT_EQ(platform::RegQueryValue(open.key, portable::Seam(u"Word"), &type, word, nullptr), platform::kInvalidParameter);
}

TEST_F(RegistrySemantics, SetWithoutDataStoresNothingUnlessTheSizeIsZero) {
    CreateKey(u"K");
    OpenKey open(u"K");
    EXPECT_EQ(platform::RegSetValue(open.key, portable::Seam(u"V"), platform::kRegBinary, nullptr, 4), platform::kNoAccess);
    // The refused call did not create the value either; nullopt means absent, while the empty
    // vector below means present with no data.
    EXPECT_EQ(Bytes(u"K", u"V"), std::nullopt);
    EXPECT_EQ(platform::RegSetValue(open.key, portable::Seam(u"V"), platform::kRegBinary, nullptr, 0), kSuccess);
    EXPECT_EQ(Bytes(u"K", u"V"), std::vector<uint8_t>{});
}

TEST_F(RegistrySemantics, DeletingAKeyTakesItsSubkeysAndValues) {
    SetDword(u"Comm\\SDCCF10G1\\Parms\\Configs", u"NumConfigs", 2);
    SetString(u"Comm\\SDCCF10G1\\Parms\\Configs\\Config01", u"ConfigName", u"A");
    SetString(u"Comm\\SDCCF10G1\\Parms\\Configs\\Config01\\Deeper\\Still", u"X", u"x");
    SetString(u"Comm\\SDCCF10G1\\Parms\\Configs\\Config02", u"ConfigName", u"B");
    // A sibling whose name merely begins with "Configs"; it would be lost if the deletion matched
    // path text without regard to where a key name ends.
    SetDword(u"Comm\\SDCCF10G1\\Parms\\ConfigsToo", u"Kept", 1);

    EXPECT_EQ(platform::RegDeleteKey(portable::Seam(u"Comm\\SDCCF10G1\\Parms\\Configs")), kSuccess);
    for (const char16_t* gone : {u"Comm\\SDCCF10G1\\Parms\\Configs", u"Comm\\SDCCF10G1\\Parms\\Configs\\Config01",
                                 u"Comm\\SDCCF10G1\\Parms\\Configs\\Config01\\Deeper\\Still"})
        EXPECT_FALSE(KeyExists(gone));
    // The deletion stops at the named key; its parent stays.
    EXPECT_TRUE(KeyExists(u"Comm\\SDCCF10G1\\Parms"));
    EXPECT_EQ(Dword(u"Comm\\SDCCF10G1\\Parms\\ConfigsToo", u"Kept"), 1u);
    EXPECT_EQ(platform::RegDeleteKey(portable::Seam(u"Comm\\SDCCF10G1\\Parms\\Configs")), platform::kFileNotFound);
}

TEST_F(RegistrySemantics, HandleOfADeletedKeyStaysDeadWhenTheKeyIsMadeAgain) {
    SetDword(u"K\\Sub", u"V", 1);
    OpenKey open(u"K\\Sub");
    ASSERT_EQ(open.status, kSuccess);
    // Deletes the parent while a handle to the subkey is still open; the deletion succeeds all the
    // same.
    ASSERT_EQ(platform::RegDeleteKey(portable::Seam(u"K")), kSuccess);
    const uint8_t word[4] = {2, 0, 0, 0};
    EXPECT_EQ(platform::RegSetValue(open.key, portable::Seam(u"V"), platform::kRegDword, word, 4), platform::kKeyDeleted);
    // The same path exists again, but the old handle belongs to the deleted key and not to the
    // path, so the calls below must still fail.
    SetDword(u"K\\Sub", u"V", 3);
    uint8_t read[4];
    uint32_t size = 4;
    EXPECT_EQ(platform::RegQueryValue(open.key, portable::Seam(u"V"), nullptr, read, &size), platform::kKeyDeleted);
    EXPECT_EQ(platform::RegSetValue(open.key, portable::Seam(u"V"), platform::kRegDword, word, 4), platform::kKeyDeleted);
    EXPECT_EQ(platform::RegDeleteValue(open.key, portable::Seam(u"V")), platform::kKeyDeleted);
    // Still 3: neither the 2 written through the dead handle nor the deletion reached the new key.
    EXPECT_EQ(Dword(u"K\\Sub", u"V"), 3u);
}

TEST_F(RegistrySemantics, KeyAndValueNamesIgnoreLetterCase) {
    SetDword(u"QARN\\DIPSW", u"Wifi", 2);
    EXPECT_EQ(Dword(u"qarn\\dipsw", u"WIFI"), 2u);
    EXPECT_EQ(Dword(u"Qarn\\DipSw", u"wifi"), 2u);

    // Each pair names one value; the simple upper case of every script counts.
    const std::pair<std::u16string, std::u16string> same[] = {
        {u"\u00e9t\u00e9", u"\u00c9T\u00c9"},  // Latin-1
        {u"\u00ff", u"\u0178"},                // ÿ Ÿ: the pair straddles Latin-1
        {u"\u0101\u017e", u"\u0100\u017d"},    // Latin Extended-A
        {u"\u03b1\u03c9", u"\u0391\u03a9"},    // Greek
        {u"\u0434\u0451", u"\u0414\u0401"},    // Cyrillic
        {u"\u0561", u"\u0531"},                // Armenian
        {u"\u1e01", u"\u1e00"},                // Latin Extended Additional
        {u"\u24d0", u"\u24b6"},                // circled letters
        {u"\uff41", u"\uff21"},                // full-width Latin
    };
    for (const auto& [lower, upper] : same) {
        // Each pair is tried as a value name first, stored in lower and read in upper case, then
        // as a key name the other way round.
        SetDword(u"Names", lower.c_str(), 5);
        EXPECT_EQ(Dword(u"Names", upper.c_str()), 5u);
        SetDword(upper.c_str(), u"V", 6);
        EXPECT_EQ(Dword(lower.c_str(), u"v"), 6u);
    }
    // Names that only a full case mapping or a compatibility fold would make equal.
    const std::pair<std::u16string, std::u16string> different[] = {
        {u"\u00df", u"SS"},      // ß
        {u"\u00b5", u"\u039c"},  // micro sign, Greek capital mu
        {u"\u0131", u"I"},       // dotless i
        {u"\u03c2", u"\u03a3"},  // final sigma
        {u"\u212a", u"K"},       // Kelvin sign
    };
    for (const auto& [a, b] : different) {
        // Only the first name of a pair is stored. The names pile up in one key, so the second
        // must match none of the earlier ones either.
        SetDword(u"Distinct", a.c_str(), 7);
        EXPECT_EQ(Dword(u"Distinct", b.c_str()), std::nullopt);
    }
}

TEST_F(RegistrySemantics, EmptyStringsAndTheUnnamedValue) {
    SetString(u"K", u"Empty", u"");
    SetValue(u"K", u"Zero", platform::kRegSz, {});
    // Both read as strings of type REG_SZ, yet they differ in storage: "Empty" holds a lone NUL,
    // "Zero" no bytes at all.
    EXPECT_EQ(Bytes(u"K", u"Empty"), WideBytes(u"", true));
    EXPECT_EQ(String(u"K", u"Empty"), u"");
    EXPECT_EQ(Bytes(u"K", u"Zero"), std::vector<uint8_t>{});
    EXPECT_EQ(Type(u"K", u"Zero"), platform::kRegSz);

    // The empty name and no name at all are both the key's unnamed value.
    SetDword(u"K", u"", 9);
    OpenKey open(u"K");
    uint8_t word[4] = {};
    uint32_t size = 4;
    // The 9 was stored under the empty name and is read here with a null name.
    ASSERT_EQ(platform::RegQueryValue(open.key, nullptr, nullptr, word, &size), kSuccess);
    EXPECT_EQ(word[0], 9);
    EXPECT_EQ(platform::RegDeleteValue(open.key, nullptr), kSuccess);
    EXPECT_EQ(Dword(u"K", u""), std::nullopt);
}

TEST_F(RegistrySemantics, CreateMakesMissingParentsAndOpensAnExistingKey) {
    platform::RegKey key = 0;
    // Only the last key is named for creation; QARN and QARN\StaticIP have to come into being on
    // the way.
    ASSERT_EQ(platform::RegCreateKey(portable::Seam(u"QARN\\StaticIP\\Configs1"), &key), kSuccess);
    const uint8_t word[4] = {1, 0, 0, 0};
    EXPECT_EQ(platform::RegSetValue(key, portable::Seam(u"DHCPenable"), platform::kRegDword, word, 4), kSuccess);
    platform::RegCloseKey(key);
    EXPECT_TRUE(KeyExists(u"QARN"));
    EXPECT_TRUE(KeyExists(u"QARN\\StaticIP"));

    // Creating an existing key, here in other letter case, opens it and keeps its values:
    // DHCPenable is still 1 below.
    ASSERT_EQ(platform::RegCreateKey(portable::Seam(u"qarn\\staticip\\CONFIGS1"), &key), kSuccess);
    platform::RegCloseKey(key);
    EXPECT_EQ(Dword(u"QARN\\StaticIP\\Configs1", u"DHCPenable"), 1u);
}

TEST_F(RegistrySemantics, OverwritingAValueReplacesItsTypeAndSize) {
    SetString(u"K", u"V", u"a longer text");
    // Replaces 28 bytes (13 characters and the NUL) with 4; nothing of the longer text may remain
    // behind the new data.
    SetValue(u"K", u"V", platform::kRegDword, LeBytes(4));
    EXPECT_EQ(Type(u"K", u"V"), platform::kRegDword);
    EXPECT_EQ(Bytes(u"K", u"V"), LeBytes(4));
}

TEST_F(RegistrySemantics, PathSyntax) {
    SetDword(u"A\\B", u"V", 1);
    platform::RegKey key = 0;
    // One trailing backslash is tolerated, a leading one is refused by open, create and delete
    // alike.
    EXPECT_EQ(platform::RegOpenKey(portable::Seam(u"A\\B\\"), platform::KeyAccess::Query, &key), kSuccess);
    platform::RegCloseKey(key);
    EXPECT_EQ(platform::RegOpenKey(portable::Seam(u"\\A\\B"), platform::KeyAccess::Query, &key), platform::kBadPathname);
    EXPECT_EQ(platform::RegCreateKey(portable::Seam(u"\\A\\C"), &key), platform::kBadPathname);
    // The refused path was not quietly taken as A\C.
    EXPECT_FALSE(KeyExists(u"A\\C"));
    EXPECT_EQ(platform::RegDeleteKey(portable::Seam(u"\\A")), platform::kBadPathname);
    EXPECT_TRUE(KeyExists(u"A\\B"));

    // Windows takes key names of up to 255 units (Wine one more); far longer is refused.
    const std::u16string longest(255, u'k');
    // Well past 256, so that Windows and Wine agree on the refusal.
    const std::u16string tooLong(300, u'k');
    // The whole path is 257 units long and still accepted, so the limit counts a single key name,
    // not the path.
    ASSERT_EQ(platform::RegCreateKey(portable::Seam((u"A\\" + longest).c_str()), &key), kSuccess);
    platform::RegCloseKey(key);
    EXPECT_EQ(platform::RegCreateKey(portable::Seam((u"A\\" + tooLong).c_str()), &key), platform::kInvalidParameter);
    // Opening reports the overlong name as an invalid parameter too, not as a key that was not
    // found.
    EXPECT_EQ(platform::RegOpenKey(portable::Seam((u"A\\" + tooLong).c_str()), platform::KeyAccess::Query, &key),
              platform::kInvalidParameter);
}

}  // namespace
