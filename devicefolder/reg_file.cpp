#include "devicefolder/reg_file.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "platform/platform.h"
#include "devicefolder/atomic_file.h"

namespace devicefolder {

using sim::RegValue;
using sim::Utf16ToUtf8;
using sim::Utf8ToUtf16;

namespace {

constexpr std::u16string_view kHeader = u"Windows Registry Editor Version 5.00";
constexpr std::u16string_view kRoot = u"HKEY_LOCAL_MACHINE";
constexpr std::size_t kWrapColumn = 76;    // regedit breaks a hex list once a line passes this
constexpr std::size_t kMaxKeyDepth = 512;  // the deepest key path Windows keeps
constexpr std::size_t kMaxKeyName = 255;   // the longest key name; the device refuses longer ones

// ---- Reading ---------------------------------------------------------------------------
// One pass over the text as it is in the file: no copy of it or of a line, no name or number
// built twice, so that a program's first look at a folder costs little (a copy of a
// 20-profile registry's text alone touched 188 KB of fresh memory).

struct Malformed {
    std::size_t line;
    std::string message;
};

[[noreturn]] void Refuse(std::size_t line, std::string message) { throw Malformed{line, std::move(message)}; }

// UTF-16LE text in place: the units of a file's bytes after its byte-order mark.
class Units {
public:
    Units(const uint8_t* bytes, std::size_t count) : bytes_(bytes), count_(count) {}
    std::size_t size() const { return count_; }
    char16_t operator[](std::size_t i) const {
        uint16_t unit;  // one load of both bytes
        std::memcpy(&unit, bytes_ + 2 * i, sizeof unit);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        unit = uint16_t(unit << 8 | unit >> 8);
#endif
        return char16_t(unit);
    }
    const uint8_t* bytesAt(std::size_t i) const { return bytes_ + 2 * i; }

private:
    const uint8_t* bytes_;
    std::size_t count_;
};

// The line that the unit at `at` is on.
std::size_t LineAt(const Units& text, std::size_t at) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < at; ++i) line += text[i] == u'\n';
    return line;
}

// How many bytes follow a UTF-8 lead byte; -1 for a byte that cannot start a character.
int ContinuationBytes(uint8_t lead) {
    if (lead < 0x80) return 0;
    if ((lead & 0xE0) == 0xC0) return 1;
    if ((lead & 0xF0) == 0xE0) return 2;
    if ((lead & 0xF8) == 0xF0) return 3;
    return -1;
}

// Strict: a file that is not UTF-8 is refused rather than read as something else. The text
// goes into utf16le as the units of a UTF-16 file (no more than two bytes a byte).
void DecodeUtf8(std::string_view bytes, std::vector<uint8_t>& utf16le) {
    utf16le.assign(2 * bytes.size(), 0);
    std::size_t units = 0;
    auto put = [&](uint32_t unit) {
        utf16le[2 * units] = uint8_t(unit);
        utf16le[2 * units + 1] = uint8_t(unit >> 8);
        ++units;
    };
    auto refuse = [&] { Refuse(LineAt(Units(utf16le.data(), units), units), "invalid UTF-8"); };
    for (std::size_t i = 0; i < bytes.size();) {
        const uint8_t lead = uint8_t(bytes[i]);
        if (lead < 0x80) {
            put(lead);
            ++i;
            continue;
        }
        const int extra = ContinuationBytes(lead);
        if (extra < 0) refuse();
        uint32_t c = lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= bytes.size() || (uint8_t(bytes[i + k]) & 0xC0) != 0x80) refuse();
            c = (c << 6) | (uint8_t(bytes[i + k]) & 0x3F);
        }
        static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) refuse();
        if (c >= 0x10000) {
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            put(c);
        }
        i += std::size_t(extra) + 1;
    }
    utf16le.resize(2 * units);
}

// UTF-16LE with its byte-order mark, as regedit writes, read where it is; otherwise UTF-8,
// with or without one, decoded into utf16le.
Units DecodeText(std::string_view bytes, std::vector<uint8_t>& utf16le) {
    if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xFE) {
        const Units text(reinterpret_cast<const uint8_t*>(bytes.data()) + 2, (bytes.size() - 2) / 2);
        if (bytes.size() % 2 != 0) Refuse(LineAt(text, text.size()), "the UTF-16 text ends in half a character");
        return text;
    }
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    DecodeUtf8(bytes, utf16le);
    return Units(utf16le.data(), utf16le.size() / 2);
}

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t'; }
bool IsLineEndSpace(char16_t c) { return IsSpace(c) || c == u'\r'; }

// A table, since a registry's hex lists are most of its text: -1 for a unit that is no digit.
struct HexDigits {
    int8_t of[128];
    constexpr HexDigits() : of() {
        for (int c = 0; c < 128; ++c) of[c] = -1;
        for (int c = '0'; c <= '9'; ++c) of[c] = int8_t(c - '0');
        for (int c = 'a'; c <= 'f'; ++c) of[c] = int8_t(c - 'a' + 10);
        for (int c = 'A'; c <= 'F'; ++c) of[c] = int8_t(c - 'A' + 10);
    }
};
constexpr HexDigits kHexDigits;

int HexDigit(char16_t c) { return c < 128 ? kHexDigits.of[c] : -1; }

std::u16string_view TrimEnd(std::u16string_view text) {
    while (!text.empty() && IsLineEndSpace(text.back())) text.remove_suffix(1);
    return text;
}

char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 0x20) : c; }

// The same ASCII word in any letter case. No unit beyond ASCII folds to an ASCII letter, so
// this is the registry's own comparison of such words.
bool SameWord(std::u16string_view text, std::u16string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (text[i] >= 0x80 || AsciiUpper(text[i]) != AsciiUpper(word[i])) return false;
    return true;
}

// The text's lines (a line break ends a line; the one that ends the last line starts none)
// and the place the reader has come to. A line ends where its line break is: the reader
// looks for it only when it goes to the next line, from where it has come to, which for a
// value's line is its end already.
class Reader {
public:
    explicit Reader(Units text) : text_(text) {}

    bool nextLine() {
        pos_ = lineEnd();
        if (pos_ + 1 >= text_.size()) return false;
        ++pos_;
        ++number_;
        return true;
    }
    std::size_t lineNumber() const { return number_; }
    // The rest of the line, copied into line.
    std::u16string_view rest(std::u16string& line) const {
        const std::size_t end = lineEnd();
        line.resize(end - pos_);
        for (std::size_t at = pos_; at < end; ++at) line[at - pos_] = text_[at];
        return line;
    }
    bool atLineEnd() const { return pos_ >= text_.size() || text_[pos_] == u'\n'; }
    char16_t peek() const { return atLineEnd() ? u'\0' : text_[pos_]; }
    char16_t take() { return atLineEnd() ? u'\0' : text_[pos_++]; }
    void skip(std::size_t units) { pos_ += units; }
    void skipSpace() {
        while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
    }
    bool restIsBlank() const {
        for (std::size_t at = pos_; at < text_.size() && text_[at] != u'\n'; ++at)
            if (!IsLineEndSpace(text_[at])) return false;
        return true;
    }
    // The bytes of a hex list as most of one has them, two digits and a comma each, up to the
    // line's end or whatever else comes, added to bytes; false when there were none.
    bool takeBytesAndCommas(std::vector<uint8_t>& bytes) {
        // The text and the output through locals, which the bytes written cannot alias.
        const Units text = text_;
        const std::size_t size = text.size();
        std::size_t at = pos_;
        for (bool room = true; room;) {
            constexpr std::size_t kAtOnce = 64;
            const std::size_t before = bytes.size();
            bytes.resize(before + kAtOnce);
            uint8_t* const first = bytes.data() + before;
            uint8_t* out = first;
            for (; out != first + kAtOnce && at + 2 < size && text[at + 2] == u','; at += 3) {
                const int high = HexDigit(text[at]), low = HexDigit(text[at + 1]);
                if (high < 0 || low < 0) break;
                *out++ = uint8_t(high << 4 | low);
            }
            room = out == first + kAtOnce;
            bytes.resize(before + std::size_t(out - first));
        }
        const bool took = at != pos_;
        pos_ = at;
        return took;
    }
    // A fixed word such as "dword:", in any letter case, compared as SameWord compares.
    bool accept(std::u16string_view word) {
        if (text_.size() - pos_ < word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            const char16_t c = text_[pos_ + i];
            if (c >= 0x80 || AsciiUpper(c) != AsciiUpper(word[i])) return false;
        }
        pos_ += word.size();
        return true;
    }
    [[noreturn]] void refuse(std::string message) const { Refuse(lineNumber(), std::move(message)); }

private:
    // Four units at a time up to the word that holds the line break: a lane of x is zero
    // where the text has one.
    std::size_t lineEnd() const {
        static constexpr uint8_t kBreakBytes[8] = {'\n', 0, '\n', 0, '\n', 0, '\n', 0};
        constexpr uint64_t kLanes = 0x0001000100010001u, kTops = 0x8000800080008000u;
        uint64_t breaks;
        std::memcpy(&breaks, kBreakBytes, sizeof breaks);
        std::size_t end = pos_;
        for (; text_.size() - end >= 4; end += 4) {
            uint64_t word;
            std::memcpy(&word, text_.bytesAt(end), sizeof word);
            const uint64_t x = word ^ breaks;
            if (((x - kLanes) & ~x & kTops) != 0) break;
        }
        while (end < text_.size() && text_[end] != u'\n') ++end;
        return end;
    }

    Units text_;
    std::size_t pos_ = 0;
    std::size_t number_ = 1;
};

// A name or text in double quotes, in which \\ and \" stand for \ and "; each unit goes to
// append.
template <class Append>
void QuotedText(Reader& in, Append append) {
    in.skip(1);
    for (;;) {
        if (in.atLineEnd()) in.refuse("expected \" to close the quoted text");
        char16_t c = in.take();
        if (c == u'"') return;
        if (c == u'\\') {
            c = in.take();
            if (c != u'\\' && c != u'"') in.refuse("expected \\\\ or \\\" after a backslash in quoted text");
        }
        append(c);
    }
}

uint32_t HexNumber(Reader& in, const char* where) {
    uint32_t value = 0;
    int digits = 0;
    for (int digit; (digit = HexDigit(in.peek())) >= 0; ++digits) {
        value = value << 4 | uint32_t(digit);
        in.skip(1);
    }
    if (digits < 1 || digits > 8) in.refuse(std::string("expected 1 to 8 hex digits ") + where);
    return value;
}

uint8_t HexByte(Reader& in) {
    const int high = HexDigit(in.take());
    if (high < 0) in.refuse("expected a byte in hex (00 to ff)");
    const int low = HexDigit(in.peek());
    if (low < 0) return uint8_t(high);
    in.skip(1);
    if (HexDigit(in.peek()) >= 0) in.refuse("expected a byte in hex (00 to ff)");
    return uint8_t(high << 4 | low);
}

// regedit breaks a long hex list after a comma with a backslash and goes on at the next
// line after some spaces.
void SkipContinuation(Reader& in) {
    in.skipSpace();
    if (in.peek() != u'\\') return;
    in.skip(1);
    if (!in.restIsBlank()) in.refuse("expected the end of the line after the \\ that continues a hex list");
    if (!in.nextLine()) in.refuse("the hex list goes on past the end of the file");
    in.skipSpace();
}

void HexList(Reader& in, std::vector<uint8_t>& bytes) {
    SkipContinuation(in);
    if (in.restIsBlank()) return;
    for (;;) {
        if (in.takeBytesAndCommas(bytes)) {
            SkipContinuation(in);
            continue;
        }
        bytes.push_back(HexByte(in));
        in.skipSpace();
        if (in.peek() != u',') return;
        in.skip(1);
        SkipContinuation(in);
    }
}

void AppendUnitBytes(std::vector<uint8_t>& bytes, char16_t c) {
    bytes.push_back(uint8_t(c));
    bytes.push_back(uint8_t(c >> 8));
}

std::vector<uint8_t> Utf16Bytes(std::u16string_view text) {
    std::vector<uint8_t> bytes;
    bytes.reserve(2 * text.size());
    for (char16_t c : text) AppendUnitBytes(bytes, c);
    return bytes;
}

// What a line is read into before it goes into the registry, kept from line to line so that
// a line allocates only what the registry keeps of it.
struct Scratch {
    std::u16string line;                     // a key line
    std::vector<std::u16string_view> parts;  // of a key path, in line
    std::u16string name;                     // of a value
    std::u16string folded;                   // a name folded
    std::vector<uint8_t> data;               // of a value

    std::u16string_view fold(std::u16string_view text) {
        folded.assign(text);
        for (char16_t& unit : folded) unit = sim::FoldCaseUnit(unit);
        return folded;
    }
};

// The value's type, its bytes in data; nothing for "-", which deletes the value.
std::optional<uint32_t> ValueData(Reader& in, std::vector<uint8_t>& data) {
    data.clear();
    if (in.peek() == u'-') {
        in.skip(1);
        return std::nullopt;
    }
    if (in.peek() == u'"') {
        QuotedText(in, [&](char16_t c) { AppendUnitBytes(data, c); });
        AppendUnitBytes(data, u'\0');
        return platform::kRegSz;
    }
    if (in.accept(u"dword:")) {
        const uint32_t word = HexNumber(in, "after dword:");
        data = {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
        return platform::kRegDword;
    }
    if (in.accept(u"hex:")) {
        HexList(in, data);
        return platform::kRegBinary;
    }
    if (in.accept(u"hex(")) {
        const uint32_t type = HexNumber(in, "as the type in hex(type):");
        if (!in.accept(u"):")) in.refuse("expected ): after the type in hex(type):");
        HexList(in, data);
        return type;
    }
    in.refuse("expected \"text\", dword:, hex:, hex(type): or - after =");
}

void ValueLine(Reader& in, Registry::Key& key, Scratch& scratch) {
    std::u16string& name = scratch.name;  // empty for @, the key's default value
    name.clear();
    if (in.peek() == u'@') {
        in.skip(1);
    } else {
        QuotedText(in, [&](char16_t c) { name.push_back(c); });
    }
    in.skipSpace();
    if (in.take() != u'=') in.refuse("expected = after the value name");
    in.skipSpace();
    const std::optional<uint32_t> type = ValueData(in, scratch.data);
    if (!in.restIsBlank()) in.refuse("unexpected text after the value");
    const std::u16string_view folded = scratch.fold(name);
    auto& values = key.values;
    RegValue value{type.value_or(0), std::vector<uint8_t>(scratch.data.begin(), scratch.data.end())};
    // A saved registry lists a key's values in their order, so each comes after those before.
    if (type && (values.empty() || values.key_comp()(values.rbegin()->first, folded))) {
        values.emplace_hint(values.end(), std::u16string(folded), std::make_pair(name, std::move(value)));
        return;
    }
    auto it = values.find(folded);
    if (!type) {
        if (it != values.end()) values.erase(it);
        return;
    }
    // The name is kept as first written, as the device keeps it.
    if (it == values.end()) it = values.emplace(std::u16string(folded), std::make_pair(name, RegValue{})).first;
    it->second.second = std::move(value);
}

// The names of a key path below HKEY_LOCAL_MACHINE, each checked as the device checks it.
void KeyPathParts(const Reader& in, std::u16string_view path, std::vector<std::u16string_view>& parts) {
    parts.clear();
    const std::u16string_view rootName = path.substr(0, path.find(u'\\'));
    if (rootName.empty()) in.refuse("expected a key path such as HKEY_LOCAL_MACHINE\\SOFTWARE in the brackets");
    if (!SameWord(rootName, kRoot))
        in.refuse("key under " + Utf16ToUtf8(rootName) + ": only keys under HKEY_LOCAL_MACHINE are kept on the device");
    if (rootName.size() == path.size()) return;
    path.remove_prefix(rootName.size() + 1);
    for (;;) {
        const std::u16string_view part = path.substr(0, path.find(u'\\'));
        if (part.empty()) in.refuse("empty key name in the key path");
        if (part.size() > kMaxKeyName) in.refuse("key name longer than 255 characters");
        parts.push_back(part);
        if (parts.size() > kMaxKeyDepth) in.refuse("key path deeper than 512 levels");
        if (part.size() == path.size()) return;
        path.remove_prefix(part.size() + 1);
    }
}

// The key that a [path] line selects, created with its parents; nothing for [-path], which
// deletes the key with everything under it.
Registry::Key* KeyLine(Reader& in, Registry::Key& root, Scratch& scratch) {
    const std::u16string_view line = TrimEnd(in.rest(scratch.line));
    const bool remove = line.size() > 1 && line[1] == u'-';
    const std::size_t start = remove ? 2 : 1;
    if (line.size() <= start || line.back() != u']') in.refuse("expected ] at the end of the key line");
    const std::vector<std::u16string_view>& parts = scratch.parts;
    KeyPathParts(in, line.substr(start, line.size() - 1 - start), scratch.parts);
    Registry::Key* key = &root;
    if (remove) {
        if (parts.empty()) in.refuse("HKEY_LOCAL_MACHINE itself cannot be deleted");
        for (std::size_t i = 0; i < parts.size(); ++i) {
            auto it = key->subkeys.find(scratch.fold(parts[i]));
            if (it == key->subkeys.end()) break;
            if (i + 1 == parts.size()) key->subkeys.erase(it);
            else key = it->second.get();
        }
        return nullptr;
    }
    for (const std::u16string_view part : parts) {
        const std::u16string_view folded = scratch.fold(part);
        auto& subkeys = key->subkeys;
        // In a saved registry a new key comes after its siblings; an older one is often the
        // last of them, the parent of the keys that follow.
        auto it = subkeys.end();
        if (!subkeys.empty() && !subkeys.key_comp()(std::prev(subkeys.end())->first, folded)) it = subkeys.find(folded);
        if (it == subkeys.end()) {
            it = subkeys.emplace_hint(it, std::u16string(folded), std::make_unique<Registry::Key>());
            it->second->name = part;
        }
        key = it->second.get();
    }
    return key;
}

void ParseLines(Reader& in, Registry::Key& root) {
    Scratch scratch;
    if (TrimEnd(in.rest(scratch.line)) != kHeader) in.refuse("expected \"Windows Registry Editor Version 5.00\"");
    Registry::Key* key = nullptr;
    bool deleted = false;
    while (in.nextLine()) {
        in.skipSpace();
        if (in.restIsBlank() || in.peek() == u';') continue;
        if (in.peek() == u'[') {
            key = KeyLine(in, root, scratch);
            deleted = key == nullptr;
        } else if (in.peek() == u'"' || in.peek() == u'@') {
            if (key == nullptr) in.refuse(deleted ? "value under a deleted key" : "value before the first key");
            ValueLine(in, *key, scratch);
        } else {
            in.refuse("expected a [key], a \"name\"= or @= value, or a ; comment");
        }
    }
}

// ---- Writing ---------------------------------------------------------------------------

void AppendQuoted(std::u16string& out, std::u16string_view text) {
    out += u'"';
    for (char16_t c : text) {
        if (c == u'"' || c == u'\\') out += u'\\';
        out += c;
    }
    out += u'"';
}

void AppendHexDigits(std::u16string& out, uint32_t value, int digits) {
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

// Text in quotes only when reading it back gives the very same bytes: whole UTF-16 units,
// one terminator at the end and none before it, and no line break, which would end the line.
bool IsPlainText(const RegValue& value) {
    if (value.type != platform::kRegSz || value.data.size() < 2 || value.data.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < value.data.size(); i += 2) {
        const char16_t c = char16_t(value.data[i] | value.data[i + 1] << 8);
        const bool last = i + 2 == value.data.size();
        if ((c == 0) != last || c == u'\r' || c == u'\n') return false;
    }
    return true;
}

void AppendHexList(std::u16string& out, const std::vector<uint8_t>& bytes, std::size_t column) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        AppendHexDigits(out, bytes[i], 2);
        column += 2;
        if (i + 1 == bytes.size()) break;
        out += u',';
        if (++column > kWrapColumn) {
            out += u"\\\r\n  ";
            column = 2;
        }
    }
}

void AppendValue(std::u16string& out, const std::u16string& name, const RegValue& value) {
    const std::size_t lineStart = out.size();
    if (name.empty()) {
        out += u'@';
    } else {
        AppendQuoted(out, name);
    }
    out += u'=';
    if (IsPlainText(value)) {
        std::u16string text;
        for (std::size_t i = 0; i + 2 < value.data.size(); i += 2)
            text += char16_t(value.data[i] | value.data[i + 1] << 8);
        AppendQuoted(out, text);
    } else if (value.type == platform::kRegDword && value.data.size() == 4) {
        out += u"dword:";
        AppendHexDigits(
            out, uint32_t(value.data[0] | value.data[1] << 8 | value.data[2] << 16 | uint32_t(value.data[3]) << 24), 8);
    } else {
        if (value.type == platform::kRegBinary) {
            out += u"hex:";
        } else {
            out += u"hex(";
            int digits = 1;
            while (digits < 8 && (value.type >> (4 * digits)) != 0) ++digits;
            AppendHexDigits(out, value.type, digits);
            out += u"):";
        }
        AppendHexList(out, value.data, out.size() - lineStart);
    }
    out += u"\r\n";
}

// Parents before children, siblings and values in the registry's own order.
void AppendKey(std::u16string& out, const std::u16string& path, const Registry::Key& key) {
    out += u'[' + path + u"]\r\n";
    for (const auto& [folded, entry] : key.values) AppendValue(out, entry.first, entry.second);
    out += u"\r\n";
    for (const auto& [folded, subkey] : key.subkeys) AppendKey(out, path + u'\\' + subkey->name, *subkey);
}

// Every line the saver writes ends with its line break; one that does not was cut short,
// and what is left of it (half a number, half a name) would read as something else.
void RefuseCutShort(const Units& text) {
    if (text.size() != 0 && text[text.size() - 1] != u'\n')
        Refuse(LineAt(text, text.size()), "the line ends without its line break: the file is cut short");
}

}  // namespace

bool ParseRegFile(std::string_view bytes, Registry& registry, std::string* error) {
    try {
        std::vector<uint8_t> decoded;  // of a UTF-8 file
        const Units text = DecodeText(bytes, decoded);
        RefuseCutShort(text);
        Reader in(text);
        Registry::Key fresh;
        ParseLines(in, fresh);
        std::swap(registry.root(), fresh);
        return true;
    } catch (const Malformed& malformed) {
        if (error != nullptr) *error = "line " + std::to_string(malformed.line) + ": " + malformed.message;
        return false;
    }
}

std::vector<uint8_t> FormatRegFile(const Registry& registry) {
    std::u16string text(kHeader);
    text += u"\r\n\r\n";
    AppendKey(text, std::u16string(kRoot), registry.root());
    std::vector<uint8_t> bytes{0xFF, 0xFE};
    const std::vector<uint8_t> body = Utf16Bytes(text);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

bool LoadRegFile(const std::filesystem::path& file, Registry& registry, std::string* error) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(file, bytes, error)) return false;
    std::string why;
    if (ParseRegFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), registry, &why))
        return true;
    if (error != nullptr) *error = file.string() + ": " + why;
    return false;
}

bool SaveRegFile(const std::filesystem::path& file, const Registry& registry, std::string* error) {
    return WriteFileAtomically(file, FormatRegFile(registry), error);
}

}  // namespace devicefolder
