// The device folder's registry.reg: regedit 5.00 text that gives back exactly the registry
// it was made from, and that refuses a malformed file without touching anything.
#include "devicefolder/reg_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>

#include "platform/platform.h"
#include "support/temp_folder.h"

namespace {

using sim::Registry;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;

constexpr const char* kHeader = "Windows Registry Editor Version 5.00\r\n\r\n";

// Gives the text as UTF-16 with the low byte of each unit first, by default closed by a zero unit.
// Wide("ab", false) is 61 00 62 00, and Wide("") is just 00 00, which is how the closing zero of a
// multi-string is added below.
std::vector<uint8_t> Wide(const std::string& utf8, bool terminated = true) {
    std::vector<uint8_t> bytes;
    std::u16string text = sim::Utf8ToUtf16(utf8);
    if (terminated) text.push_back(u'\0');
    for (char16_t c : text) {
        bytes.push_back(uint8_t(c));
        bytes.push_back(uint8_t(c >> 8));
    }
    return bytes;
}

// The left operand is taken by value, so a chain such as Wide("A") + Wide("B") + Wide("") grows a
// temporary and leaves named vectors unchanged.
std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Builds parser input independently of FormatRegFile: the mark FF FE, then the text without a
// closing zero unit. The string holds zero bytes, so its size, not a terminator, marks its end.
std::string Utf16File(const std::string& utf8) {
    const std::vector<uint8_t> bytes = std::vector<uint8_t>{0xFF, 0xFE} + Wide(utf8, false);
    return std::string(bytes.begin(), bytes.end());
}

// The formatted file as UTF-8 text, after its byte-order mark.
std::string Text(const std::vector<uint8_t>& file) {
    // Starting at byte 2 skips the mark, and a lone last byte is ignored. Each pair is joined low
    // byte first, so 3D 04 becomes 0x043D.
    std::u16string text;
    for (std::size_t i = 2; i + 1 < file.size(); i += 2) text.push_back(char16_t(file[i] | file[i + 1] << 8));
    return sim::Utf16ToUtf8(text);
}

// The view borrows the bytes without copying them. A temporary vector may be passed only where the
// view is used up within the same full expression, as the calls below do.
std::string_view View(const std::vector<uint8_t>& bytes) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Splits at CRLF only, so a bare line feed stays inside its line. Text after the last CRLF is
// dropped: "a\r\nb" gives just "a".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Directory iteration has no fixed order, so the names are sorted to make them comparable with a
// list. The save tests use this to show that no temporary file stays behind.
std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// One value together with the exact line it must produce. The same table drives the round-trip
// test through type and data, and the formatting test through line.
struct ValueCase {
    const char* name;
    uint32_t type;
    std::vector<uint8_t> data;
    const char* line;  // how the value is written
};

// The quoted form is expected only when it can give back the same bytes: an even size, one zero
// unit at the end, none inside, and no line break. Otherwise text falls back to hex(1). In the
// same way dword: needs exactly four bytes, read low byte first, so 78 56 34 12 is written
// 12345678, while one or eight bytes become hex(4). Other types carry their number in hex, so 0xB
// is hex(b).
const std::vector<ValueCase>& ValueCases() {
    static const std::vector<ValueCase> cases = {
        {"Text", platform::kRegSz, Wide("plain"), R"("Text"="plain")"},
        {"", platform::kRegSz, Wide("default value"), R"(@="default value")"},
        {"Empty", platform::kRegSz, {0, 0}, R"("Empty"="")"},
        {"Quote\"Back\\slash", platform::kRegSz, Wide("C:\\Nand \"q\""), R"("Quote\"Back\\slash"="C:\\Nand \"q\"")"},
        {"Ünïcode名", platform::kRegSz, Wide("café ☕ 𝄞"), R"("Ünïcode名"="café ☕ 𝄞")"},
        {"OddSize", platform::kRegSz, {'a', 0, 'b'}, R"("OddSize"=hex(1):61,00,62)"},
        {"NoTerminator", platform::kRegSz, Wide("ab", false), R"("NoTerminator"=hex(1):61,00,62,00)"},
        {"InnerNul", platform::kRegSz, Wide("a") + Wide("b"), R"("InnerNul"=hex(1):61,00,00,00,62,00,00,00)"},
        {"LineBreak", platform::kRegSz, Wide("a\nb"), R"("LineBreak"=hex(1):61,00,0a,00,62,00,00,00)"},
        {"NoBytesText", platform::kRegSz, {}, R"("NoBytesText"=hex(1):)"},
        {"Dword", platform::kRegDword, {0x78, 0x56, 0x34, 0x12}, R"("Dword"=dword:12345678)"},
        {"Wifi", platform::kRegDword, {0x02}, R"("Wifi"=hex(4):02)"},
        {"NoBytes", platform::kRegDword, {}, R"("NoBytes"=hex(4):)"},
        {"Eight", platform::kRegDword, {1, 2, 3, 4, 5, 6, 7, 8}, R"("Eight"=hex(4):01,02,03,04,05,06,07,08)"},
        {"Binary", platform::kRegBinary, {0xDE, 0xAD, 0xBE, 0xEF}, R"("Binary"=hex:de,ad,be,ef)"},
        {"EmptyBinary", platform::kRegBinary, {}, R"("EmptyBinary"=hex:)"},
        {"Multi", platform::kRegMultiSz, Wide("A") + Wide("B") + Wide(""),
         R"("Multi"=hex(7):41,00,00,00,42,00,00,00,00,00)"},
        {"Expand", platform::kRegExpandSz, Wide("%A%"), R"("Expand"=hex(2):25,00,41,00,25,00,00,00)"},
        {"None", platform::kRegNone, {0x01}, R"("None"=hex(0):01)"},
        {"Qword", 0xB, {1, 0, 0, 0, 0, 0, 0, 0}, R"("Qword"=hex(b):01,00,00,00,00,00,00,00)"},
        {"Odd type", 0x12345678, {0xFF}, R"("Odd type"=hex(12345678):ff)"},
    };
    return cases;
}

// Every kind of value, empty keys, a value on the root key, odd key names.
void FillEveryKind(Registry& reg) {
    for (const auto& c : ValueCases()) reg.setValue("Comm\\Sample", c.name, c.type, c.data);
    // The empty path addresses the root key itself, written as HKEY_LOCAL_MACHINE with no subkey.
    reg.setValue("", "OnRoot", platform::kRegDword, {1, 0, 0, 0});
    reg.createKey("Empty\\Deep\\Key");
    reg.createKey(std::string(255, 'L'));  // the longest name a key can have
    // A ] inside the name checks that the key line ends at its last bracket, not at the first one
    // met.
    reg.setDword("Brack]et Key", "x", 1);
    reg.setString("Ключ", "Имя", "значение");
    // With 200 bytes the index never exceeds 199, so every byte differs and a lost, doubled or
    // swapped byte at a line wrap shows up in the comparison. The list is also too long for one
    // line, which the wrapping test needs.
    std::vector<uint8_t> longBlob(200);
    for (std::size_t i = 0; i < longBlob.size(); ++i) longBlob[i] = uint8_t(i);
    reg.setValue("Comm\\Sample", "Long", platform::kRegBinary, longBlob);
}

// Formats the registry, parses the text into an empty one and compares the two. The types and data
// are then checked again value by value, so the result doesn't rest on the registry's own
// comparison operator alone.
TEST(RegFile, EveryValueKindSurvivesTheRoundTripExactly) {
    Registry reg;
    FillEveryKind(reg);
    const std::vector<uint8_t> file = devicefolder::FormatRegFile(reg);
    Registry parsed;
    std::string error;
    ASSERT_TRUE(devicefolder::ParseRegFile(View(file), parsed, &error)) << error;
    EXPECT_TRUE(parsed == reg);
    // Formatting the parsed copy must give identical bytes, so loading and saving a registry
    // without changes leaves its file as it was.
    EXPECT_EQ(devicefolder::FormatRegFile(parsed), file);
    for (const auto& c : ValueCases()) {
        auto value = parsed.value("Comm\\Sample", c.name);
        ASSERT_TRUE(value) << c.line;
        EXPECT_EQ(value->type, c.type) << c.line;
        EXPECT_EQ(value->data, c.data) << c.line;
    }
    // The comparison itself tells a changed byte.
    parsed.setValue("Comm\\Sample", "Wifi", platform::kRegDword, {0x03});
    EXPECT_FALSE(parsed == reg);
}

TEST(RegFile, EachValueIsWrittenInTheShortFormOnlyWhenThatIsExact) {
    Registry reg;
    FillEveryKind(reg);
    const std::vector<std::string> lines = Lines(Text(devicefolder::FormatRegFile(reg)));
    // The search is for a whole line, so a value written in the wrong form, or with anything added
    // after it, counts as missing. It also means that every line in the table must be short enough
    // not to be wrapped.
    for (const auto& c : ValueCases())
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << "missing line: " << c.line;
}

TEST(RegFile, FileIsUtf16WithByteOrderMarkCrlfAndEveryKeyParentsFirst) {
    Registry reg;
    FillEveryKind(reg);
    const std::vector<uint8_t> file = devicefolder::FormatRegFile(reg);
    ASSERT_GE(file.size(), 2u);
    EXPECT_EQ(file[0], 0xFF);
    EXPECT_EQ(file[1], 0xFE);
    const std::string text = Text(file);
    EXPECT_EQ(text.rfind(kHeader, 0), 0u);
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        ASSERT_EQ(text[at - 1], '\r') << "bare line feed at " << at;

    // Keys are collected in file order and each is added only after its own check, so finding the
    // parent in the list proves that it came earlier in the file.
    std::vector<std::string> keys;
    for (const auto& line : Lines(text)) {
        if (line.empty() || line[0] != '[') continue;
        // Only the first and last characters are cut off, which keeps the bracket inside "Brack]et
        // Key".
        const std::string path = line.substr(1, line.size() - 2);
        const std::size_t cut = path.rfind('\\');
        // HKEY_LOCAL_MACHINE has no backslash and therefore no parent to look for.
        if (cut != std::string::npos) {
            EXPECT_NE(std::find(keys.begin(), keys.end(), path.substr(0, cut)), keys.end())
                << path << " before its parent";
        }
        keys.push_back(path);
    }
    // These include keys that hold no values, which have to be written as well or they would
    // vanish on the next load.
    for (const char* key : {"HKEY_LOCAL_MACHINE", "HKEY_LOCAL_MACHINE\\Empty", "HKEY_LOCAL_MACHINE\\Empty\\Deep\\Key",
                            "HKEY_LOCAL_MACHINE\\Brack]et Key", "HKEY_LOCAL_MACHINE\\Ключ"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
}

TEST(RegFile, LongHexListsWrapAsRegeditWrapsThem) {
    Registry reg;
    FillEveryKind(reg);
    const std::vector<std::string> lines = Lines(Text(devicefolder::FormatRegFile(reg)));
    // Only the start of the line is matched, because the rest of the value runs on over the
    // following lines.
    auto first =
        std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("\"Long\"=hex:", 0) == 0; });
    ASSERT_NE(first, lines.end());
    std::size_t bytes = 0;
    // Follows the continuation lines until one doesn't end in a backslash. The assertion at the
    // top stops the walk if the file ends while a continuation is still expected.
    for (auto line = first;; ++line) {
        ASSERT_NE(line, lines.end());
        EXPECT_LE(line->size(), 80u) << *line;
        if (line != first) {
            EXPECT_EQ(line->rfind("  ", 0), 0u) << *line;
        }
        // On a wrapped line every byte is followed by a comma, so commas equal bytes: "01,02,\"
        // has two of each. The last line has no trailing comma, so "03,04" has one comma and two
        // bytes, hence the added 1.
        bytes += std::size_t(std::count(line->begin(), line->end(), ',')) + (line->back() == '\\' ? 0 : 1);
        if (line->back() != '\\') break;
        EXPECT_EQ(line->substr(line->size() - 2), ",\\");
    }
    EXPECT_EQ(bytes, 200u);
}

// Siblings come in the order of their names' 16-bit units, a name before the longer ones it
// begins, whatever the units' bytes or where the names first differ.
TEST(RegFile, SiblingsAreWrittenInTheOrderOfTheirUnits) {
    // The names catch typical shortcuts in comparing. U+00FF is stored as FF 00 and U+0100 as 00
    // 01, so comparing bytes in memory order would swap them, and signed units would put U+8000
    // before U+7FFF. The digit strings share prefixes of several lengths, so they first differ at
    // different positions or only in length.
    const std::vector<std::u16string> names = {
        u"1",         u"12",        u"123",       u"1234",      u"12345",     u"12344",     u"1235",
        u"12340000",  u"12340001",  u"1234000",   u"123400000", u"\u00ff",    u"\u0100",    u"\u01ff",
        u"\u7fff",    u"\u8000",    u"\uff10",    u"\u4e00\u4e01", u"\u4e00", u"\u4e00\u4dff", u"1234\u0100",
        u"1234\u00ff", u"0",        u"00",        u"000",       u"0000",      u"00000",     u"9999\u00ff9",
    };
    Registry reg;
    for (const std::u16string& name : names) reg.createKey("T\\" + sim::Utf16ToUtf8(name));  // no letters: folded as written
    std::vector<std::u16string> ordered = names;
    // Comparing u16string goes unit by unit as unsigned numbers and puts a prefix first, which is
    // exactly the order the file must have.
    std::sort(ordered.begin(), ordered.end());
    // The trailing backslash in the pattern leaves out the line of T itself, so the count can be
    // compared with the number of names.
    std::vector<std::string> keyLines;
    for (const std::string& line : Lines(Text(devicefolder::FormatRegFile(reg))))
        if (line.rfind("[HKEY_LOCAL_MACHINE\\T\\", 0) == 0) keyLines.push_back(line);
    ASSERT_EQ(keyLines.size(), ordered.size());
    for (std::size_t i = 0; i < ordered.size(); ++i)
        EXPECT_EQ(keyLines[i], "[HKEY_LOCAL_MACHINE\\T\\" + sim::Utf16ToUtf8(ordered[i]) + "]") << i;
    // An equal count shows that no two names were merged into one key, and the lookups that each
    // can still be found among its close neighbours.
    EXPECT_EQ(reg.subkeyNames("T").size(), names.size());
    for (const std::u16string& name : names) EXPECT_TRUE(reg.keyExists("T\\" + sim::Utf16ToUtf8(name)));
}

// Reading a file replaces the whole tree: a handle opened before it stands for a key that is
// gone, and a key opened after it is the one the file holds.
TEST(RegFile, AFileReadInLeavesTheHandlesOpenedBeforeItDead) {
    Registry reg;
    reg.setDword("Comm\\Sub", "V", 1);
    uintptr_t before = 0;
    ASSERT_EQ(reg.open(u"Comm\\Sub", false, &before), platform::kSuccess);
    // The replacement holds the same path with another value, so the old handle could wrongly seem
    // to work if it were tied to the path and not to the key that was opened.
    Registry file;
    file.setDword("Comm\\Sub", "V", 2);
    std::string error;
    ASSERT_TRUE(devicefolder::ParseRegFile(View(devicefolder::FormatRegFile(file)), reg, &error)) << error;

    uint8_t word[4] = {};
    uint32_t size = sizeof word;
    EXPECT_EQ(reg.query(before, u"V", nullptr, word, &size), platform::kKeyDeleted);
    const uint8_t three[4] = {3, 0, 0, 0};
    EXPECT_EQ(reg.set(before, u"V", platform::kRegDword, three, 4), platform::kKeyDeleted);
    uintptr_t after = 0;
    // The path and the value name are given in another case than the file's, because lookups
    // ignore case.
    ASSERT_EQ(reg.open(u"comm\\SUB", false, &after), platform::kSuccess);
    // The size is passed by pointer as both input and output, so it is set again before the buffer
    // is reused.
    size = sizeof word;
    ASSERT_EQ(reg.query(after, u"v", nullptr, word, &size), platform::kSuccess);
    // A 2 means the file's value is in place: 1 would be the old tree, and 3 would mean that the
    // refused write through the dead handle had still reached the new key.
    EXPECT_EQ(word[0], 2);
    EXPECT_EQ(reg.dword("Comm\\Sub", "V"), 2u);
    reg.close(before);
    reg.close(after);
}

// As regedit exports it, with what people add by hand.
constexpr const char* kExport =
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "; exported from a handheld\r\n"
    "[HKEY_LOCAL_MACHINE\\QARN\\DIPSW]\r\n"
    "\"Wifi\"=dword:00000000\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\Comm\\SDCCF10G1\\Parms]\r\n"
    "@=\"Summit radio\"\r\n"
    "\"DriverVersion\"=dword:00030105\r\n"
    "\"Names\"=hex(7):41,00,00,00,42,00,\\\r\n"
    "  00,00,00,00\r\n"
    "\"Blob\" = hex:01,02,\\\r\n"
    "\t    03\r\n"
    "\"Gone\"=\"soon\"\r\n"
    "\"Gone\"=-\r\n"
    "  ; an indented comment\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\Old\\Sub]\r\n"
    "\"x\"=dword:1\r\n"
    "[-HKEY_LOCAL_MACHINE\\Old]\r\n"
    "[-HKEY_LOCAL_MACHINE\\Never\\There]\r\n"
    "[hkey_local_machine\\qarn\\WirelessPower]   \r\n"
    "\"WLANPower\"=DWORD:7\r\n";

// What kExport must amount to. "Gone" is set and then removed by =-, Old takes its subkey with it,
// and deleting Never\There changes nothing. The two pieces of "Names" join to 41 00 00 00 42 00 00
// 00 00 00, that is A, B and the closing zero.
void FillExport(Registry& reg) {
    reg.setDword("QARN\\DIPSW", "Wifi", 0);
    reg.setString("Comm\\SDCCF10G1\\Parms", "", "Summit radio");
    reg.setDword("Comm\\SDCCF10G1\\Parms", "DriverVersion", 0x00030105);
    reg.setMultiString("Comm\\SDCCF10G1\\Parms", "Names", {"A", "B"});
    reg.setValue("Comm\\SDCCF10G1\\Parms", "Blob", platform::kRegBinary, {1, 2, 3});
    reg.setDword("QARN\\WirelessPower", "WLANPower", 7);
}

TEST(RegFile, ReadsRegeditTextInUtf16AndUtf8) {
    Registry expected;
    FillExport(expected);
    std::string unixLines = kExport;
    // Only the carriage return is erased, so each CRLF turns into a line feed and the loop ends
    // when no pair is left.
    for (std::size_t at; (at = unixLines.find("\r\n")) != std::string::npos;) unixLines.erase(at, 1);
    const std::pair<const char*, std::string> encodings[] = {
        {"UTF-16LE with byte-order mark", Utf16File(kExport)},
        {"UTF-8 with byte-order mark", "\xEF\xBB\xBF" + std::string(kExport)},
        {"UTF-8", kExport},
        {"UTF-8 with bare line feeds", unixLines},
    };
    for (const auto& [encoding, bytes] : encodings) {
        Registry reg;
        std::string error;
        ASSERT_TRUE(devicefolder::ParseRegFile(bytes, reg, &error)) << encoding << ": " << error;
        EXPECT_TRUE(reg == expected) << encoding;
        EXPECT_FALSE(reg.keyExists("Old")) << encoding;
        // The export spells the second path "qarn" in lower case. It must join the existing QARN
        // key, which then has both subkeys.
        EXPECT_EQ(reg.subkeyNames("QARN"), (std::vector<std::string>{"DIPSW", "WirelessPower"})) << encoding;
    }
}

// The input, the line counted from 1 that the message must name, and a piece of text the message
// must contain.
struct Malformed {
    std::string bytes;
    int line;
    const char* says;
};

TEST(RegFile, MalformedFileIsRefusedWithItsLineAndReplacesNothing) {
    const std::string h = kHeader;                            // lines 1 and 2
    const std::string k = h + "[HKEY_LOCAL_MACHINE\\A]\r\n";  // line 3
    std::string deep = "[HKEY_LOCAL_MACHINE";
    // One level more than the 512 allowed, with HKEY_LOCAL_MACHINE itself not counted.
    for (int i = 0; i < 513; ++i) deep += "\\k";
    const Malformed cases[] = {
        {"", 1, "expected \"Windows Registry Editor Version 5.00\""},
        {"REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n", 1, "expected \"Windows Registry Editor Version 5.00\""},
        {h + "[HKEY_LOCAL_MACHINE\\A\r\n", 3, "expected ] at the end of the key line"},
        {h + "[HKEY_CURRENT_USER\\Software]\r\n", 3, "key under HKEY_CURRENT_USER: only keys under HKEY_LOCAL_MACHINE"},
        {h + "[HKLM\\Software]\r\n", 3, "key under HKLM"},
        {h + "[]\r\n", 3, "expected a key path"},
        {h + "[HKEY_LOCAL_MACHINE\\A\\\\B]\r\n", 3, "empty key name"},
        {h + "[HKEY_LOCAL_MACHINE\\A\\]\r\n", 3, "empty key name"},
        {h + deep + "]\r\n", 3, "deeper than 512 levels"},
        {h + "[HKEY_LOCAL_MACHINE\\" + std::string(256, 'k') + "]\r\n", 3, "key name longer than 255 characters"},
        {h + "[-HKEY_LOCAL_MACHINE]\r\n", 3, "HKEY_LOCAL_MACHINE itself cannot be deleted"},
        {h + "\"x\"=dword:1\r\n", 3, "value before the first key"},
        {k + "[-HKEY_LOCAL_MACHINE\\A]\r\n\"x\"=dword:1\r\n", 5, "value under a deleted key"},
        {k + "\"x\"=dword:123456789\r\n", 4, "expected 1 to 8 hex digits after dword:"},
        {k + "\"x\"=dword:\r\n", 4, "expected 1 to 8 hex digits after dword:"},
        {k + "\"x\"=dword:1 2\r\n", 4, "unexpected text after the value"},
        {k + "\"x\"=hex:01,zz\r\n", 4, "expected a byte in hex"},
        {k + "\"x\"=hex:01,\r\n", 4, "expected a byte in hex"},
        {k + "\"x\"=hex:100\r\n", 4, "expected a byte in hex"},
        {k + "\"x\"=hex:01 02\r\n", 4, "unexpected text after the value"},
        {k + "\"x\"=hex:01,\\ 02\r\n", 4, "expected the end of the line after the \\"},
        {k + "\"x\"=hex:01,\\\r\n", 4, "the hex list goes on past the end of the file"},
        {k + "\"x\"=hex:01,\\\r\n\r\n\"y\"=dword:1\r\n", 5, "expected a byte in hex"},
        {k + "\"x\"=hex:01,\\\r\n  02,\\\r\n  zz\r\n", 6, "expected a byte in hex"},
        {k + "\"x\"=hex(7:00\r\n", 4, "expected ): after the type"},
        {k + "\"x\"=hex():00\r\n", 4, "expected 1 to 8 hex digits as the type"},
        {k + "\"x\"=hex(123456789):00\r\n", 4, "expected 1 to 8 hex digits as the type"},
        {k + "\"x\"=\"open\r\n", 4, "expected \" to close the quoted text"},
        {k + "\"x=dword:1\r\n", 4, "expected \" to close the quoted text"},
        {k + "\"x\"=\"C:\\Nand\"\r\n", 4, "expected \\\\ or \\\" after a backslash"},
        {k + "\"x\" dword:1\r\n", 4, "expected = after the value name"},
        {k + "\"x\"=word:1\r\n", 4, "expected \"text\", dword:, hex:, hex(type): or - after ="},
        {k + "\"x\"=\"a\" b\r\n", 4, "unexpected text after the value"},
        {k + "x=dword:1\r\n", 4, "expected a [key], a \"name\"= or @= value, or a ; comment"},
        {k + "\"x\"=\"\xC3\x28\"\r\n", 4, "invalid UTF-8"},
        {k + "\"x\"=\"\xC0\xAF\"\r\n", 4, "invalid UTF-8"},
        {k + "\"x\"=\"\xED\xA0\x80\"\r\n", 4, "invalid UTF-8"},
        {k + "\"x\"=\"\xE2\x82\"", 4, "invalid UTF-8"},
        {Utf16File(k + "\"x\"=dword:1\r\n") + "\x41", 5, "the UTF-16 text ends in half a character"},
        {Utf16File(k + "\"x\"=dword:1\r\n\"y\"=dwrd:1\r\n"), 5, "expected \"text\", dword:"},
        {k + "\"ok\"=dword:1\r\n[HKEY_LOCAL_MACHINE\\B]\r\n\"ok\"=hex:01\r\n[HKEY_USERS\\X]\r\n", 7,
         "key under HKEY_USERS"},
    };
    for (const auto& c : cases) {
        Registry reg, before;
        // Both registries start out the same and only one is parsed into. Key A is also the key
        // most cases open, so partial results would show up beside "Name".
        for (Registry* r : {&reg, &before}) {
            r->setDword("Kept\\Key", "Value", 1);
            r->setString("A", "Name", "as it was");
        }
        std::string error;
        EXPECT_FALSE(devicefolder::ParseRegFile(c.bytes, reg, &error)) << c.says;
        const std::string prefix = "line " + std::to_string(c.line) + ": ";
        EXPECT_EQ(error.rfind(prefix, 0), 0u) << "expected " << prefix << c.says << "\n     got " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << "expected " << prefix << c.says << "\n     got " << error;
        EXPECT_TRUE(reg == before) << c.says;
    }
}

// A file cut short is damaged, not a smaller registry: what is left of its last line (half a
// number, half a hex list, a name without its closing quote) must not load as something else.
TEST(RegFile, FileCutShortIsRefusedWithTheLineWhereItStops) {
    // Even text that reads as complete, such as dword:0000, is refused without its line end, since
    // digits may be lost. A carriage return without its line feed is not a line end either.
    const std::string k = std::string(kHeader) + "[HKEY_LOCAL_MACHINE\\A]\r\n";  // line 3
    const Malformed cases[] = {
        {k + "\"x\"=dword:0000", 4, "cut short"},
        {k + "\"x\"=hex:01,02", 4, "cut short"},
        {k + "\"x\"=dword:00000001\r", 4, "cut short"},
        {k + "\"ConfigName\"=\"Off", 4, "cut short"},
        {k + "\"x\"=hex:01,\\\r\n", 4, "the hex list goes on past the end of the file"},
        {k + "[HKEY_LOCAL_MACHINE\\B", 4, "cut short"},
        {Utf16File(k + "\"x\"=dword:1"), 4, "cut short"},
    };
    for (const auto& c : cases) {
        Registry reg;
        std::string error;
        EXPECT_FALSE(devicefolder::ParseRegFile(c.bytes, reg, &error)) << c.bytes;
        EXPECT_EQ(error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }

    // Every cut of a saved file either fails or falls where a line ends.
    Registry reg;
    reg.setDword("Comm\\SDCCF10G1\\Parms\\Configs", "NumConfigs", 1);
    reg.setString("Comm\\SDCCF10G1\\Parms\\Configs\\Config01", "ConfigName", "Office");
    // At 128 bytes this value wraps over several lines, so some cuts fall right after a
    // continuation line. Those must fail too, although they end in a line feed.
    reg.setValue("Comm\\SDCCF10G1\\Parms\\Configs\\Config01", "Save3", platform::kRegBinary,
                 std::vector<uint8_t>(128, 0x5A));
    reg.setMultiString("Comm\\SDCSD40N1\\Parms\\TcpIp", "DNS", {"10.0.0.1", "10.0.0.2"});
    const std::vector<uint8_t> file = devicefolder::FormatRegFile(reg);
    std::size_t loaded = 0;
    // Begins with the bare byte-order mark and tries each shorter length of the file. Passing
    // nullptr shows that the error text is optional.
    for (std::size_t cut = 2; cut < file.size(); ++cut) {
        Registry partial;
        if (!devicefolder::ParseRegFile(std::string(file.begin(), file.begin() + std::ptrdiff_t(cut)), partial, nullptr))
            continue;
        ++loaded;
        // A line feed in UTF-16 is 0A 00, so a cut that loads must end in those two bytes. A cut
        // between them leaves half a character and has to be refused.
        EXPECT_TRUE(cut >= 4 && file[cut - 2] == '\n' && file[cut - 1] == 0) << "a cut at byte " << cut << " loads";
    }
    EXPECT_LT(loaded, file.size() / 20);  // the cuts at line ends, and nothing else
}

TEST(RegFile, LoadNamesTheFileAndTheLine) {
    TempFolder folder;
    const auto file = folder / "registry.reg";
    WriteBytes(file, std::string(kHeader) + "[HKEY_LOCAL_MACHINE\\A]\r\n\"x\"=dword:xyz\r\n");
    Registry reg;
    std::string error;
    EXPECT_FALSE(devicefolder::LoadRegFile(file, reg, &error));
    EXPECT_EQ(error.rfind(file.string() + ": line 4: expected 1 to 8 hex digits", 0), 0u) << error;

    // The same error string is used again, and the new path must stand at its very start, so an
    // earlier message has to be replaced and not added to.
    EXPECT_FALSE(devicefolder::LoadRegFile(folder / "missing.reg", reg, &error));
    EXPECT_EQ(error.rfind((folder / "missing.reg").string() + ": ", 0), 0u) << error;
}

TEST(RegFile, SaveWritesAFileThatLoadsBackAndLeavesNothingElse) {
    TempFolder folder;
    const auto file = folder / "registry.reg";
    Registry reg;
    FillEveryKind(reg);
    std::string error;
    ASSERT_TRUE(devicefolder::SaveRegFile(file, reg, &error)) << error;
    // The change between the two saves makes the files differ, so the load below can match only if
    // the second save really replaced the first.
    reg.setDword("QARN\\WirelessPower", "WLANPower", 9);
    ASSERT_TRUE(devicefolder::SaveRegFile(file, reg, &error)) << error;  // over the old one

    Registry loaded;
    ASSERT_TRUE(devicefolder::LoadRegFile(file, loaded, &error)) << error;
    EXPECT_TRUE(loaded == reg);
    EXPECT_EQ(ReadBytes(file), std::string(View(devicefolder::FormatRegFile(reg))));
    EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{"registry.reg"});
}

TEST(RegFile, SaveThatCannotReplaceTheTargetLeavesItAndNoTemporary) {
    TempFolder folder;
    const auto target = folder / "registry.reg";
    std::filesystem::create_directory(target);  // a folder cannot be renamed over, even by root
    // The file inside makes the folder non-empty and gives the test something to check afterwards,
    // as the failed save must not have emptied or removed it.
    WriteBytes(target / "inside", "kept");
    Registry reg;
    FillEveryKind(reg);
    std::string error;
    EXPECT_FALSE(devicefolder::SaveRegFile(target, reg, &error));
    EXPECT_EQ(error.rfind(target.string() + ": ", 0), 0u) << error;
    EXPECT_EQ(ReadBytes(target / "inside"), "kept");
    EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{"registry.reg"});
}

// Lowers the process's file size limit so that the second save breaks off midway, then checks that
// the first file still has its exact bytes. This holds only if the new content goes to a separate
// file that replaces the old one once it is complete.
TEST(RegFile, SaveThatFailsWhileWritingKeepsTheOldFile) {
    TempFolder folder;
    const auto file = folder / "registry.reg";
    Registry old;
    old.setDword("QARN\\WirelessPower", "WLANPower", 1);
    std::string error;
    ASSERT_TRUE(devicefolder::SaveRegFile(file, old, &error)) << error;
    const std::string oldBytes = ReadBytes(file);

    Registry bigger;
    FillEveryKind(bigger);
    // A file size limit holds for root too: the temporary cannot grow past it.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // The limit leaves room for the old file and 16 bytes more, far less than the bigger registry
    // needs. Only the soft limit is lowered; the hard one stays, so the process may raise it again
    // afterwards.
    small.rlim_cur = oldBytes.size() + 16;
    // Exceeding the limit raises SIGXFSZ, which by default ends the process. While it is ignored,
    // the write returns an error that the save can report.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after the limit and the signal handler are restored, so
    // that nothing the checks or later tests write is subject to the small limit.
    const bool saved_ok = devicefolder::SaveRegFile(file, bigger, &error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(saved_ok);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(file), oldBytes);
    EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{"registry.reg"});
}

}  // namespace
