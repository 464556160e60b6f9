#include "devicefolder/reg_file.h"

#include <utility>

#include "platform/platform.h"
#include "devicefolder/atomic_file.h"

namespace devicefolder {

using sim::FoldCase;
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

struct Malformed {
    std::size_t line;
    std::string message;
};

[[noreturn]] void Refuse(std::size_t line, std::string message) { throw Malformed{line, std::move(message)}; }

std::size_t LineAtEnd(const std::u16string& text) {
    std::size_t line = 1;
    for (char16_t c : text) line += c == u'\n';
    return line;
}

void AppendUnit(std::u16string& text, uint32_t c) {
    if (c >= 0x10000) {
        text.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
        text.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
        text.push_back(char16_t(c));
    }
}

// How many bytes follow a UTF-8 lead byte; -1 for a byte that cannot start a character.
int ContinuationBytes(uint8_t lead) {
    if (lead < 0x80) return 0;
    if ((lead & 0xE0) == 0xC0) return 1;
    if ((lead & 0xF0) == 0xE0) return 2;
    if ((lead & 0xF8) == 0xF0) return 3;
    return -1;
}

// Strict: a file that is not UTF-8 is refused rather than read as something else.
std::u16string DecodeUtf8(std::string_view bytes) {
    std::u16string text;
    for (std::size_t i = 0; i < bytes.size();) {
        const uint8_t lead = uint8_t(bytes[i]);
        const int extra = ContinuationBytes(lead);
        if (extra < 0) Refuse(LineAtEnd(text), "invalid UTF-8");
        uint32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= bytes.size() || (uint8_t(bytes[i + k]) & 0xC0) != 0x80)
                Refuse(LineAtEnd(text), "invalid UTF-8");
            c = (c << 6) | (uint8_t(bytes[i + k]) & 0x3F);
        }
        static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
            Refuse(LineAtEnd(text), "invalid UTF-8");
        AppendUnit(text, c);
        i += std::size_t(extra) + 1;
    }
    return text;
}

// UTF-16LE with its byte-order mark, as regedit writes; otherwise UTF-8, with or without one.
std::u16string DecodeText(std::string_view bytes) {
    if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xFE) {
        std::u16string text;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            text.push_back(char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
        if (bytes.size() % 2 != 0) Refuse(LineAtEnd(text), "the UTF-16 text ends in half a character");
        return text;
    }
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return DecodeUtf8(bytes);
}

// The line break that ends the last line starts no line of its own.
std::vector<std::u16string> SplitLines(const std::u16string& text) {
    std::vector<std::u16string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\n') {
            lines.back().push_back(text[i]);
        } else if (i + 1 < text.size()) {
            lines.emplace_back();
        }
    }
    return lines;
}

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t'; }
bool IsLineEndSpace(char16_t c) { return IsSpace(c) || c == u'\r'; }

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

std::u16string_view TrimEnd(std::u16string_view text) {
    while (!text.empty() && IsLineEndSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The lines of the file and the place the reader has come to.
class Reader {
public:
    explicit Reader(std::vector<std::u16string> lines) : lines_(std::move(lines)) {}

    bool nextLine() {
        if (index_ + 1 >= lines_.size()) return false;
        ++index_;
        pos_ = 0;
        return true;
    }
    std::size_t lineNumber() const { return index_ + 1; }
    std::u16string_view line() const { return lines_[index_]; }
    std::u16string_view rest() const { return line().substr(pos_); }
    char16_t peek() const { return pos_ < line().size() ? line()[pos_] : u'\0'; }
    char16_t take() { return pos_ < line().size() ? line()[pos_++] : u'\0'; }
    void skip(std::size_t units) { pos_ += units; }
    void skipSpace() {
        while (IsSpace(peek())) ++pos_;
    }
    bool restIsBlank() const { return TrimEnd(rest()).empty(); }
    // A fixed word such as "dword:", in any letter case.
    bool accept(std::u16string_view word) {
        if (FoldCase(rest().substr(0, word.size())) != FoldCase(word)) return false;
        pos_ += word.size();
        return true;
    }
    [[noreturn]] void refuse(std::string message) const { Refuse(lineNumber(), std::move(message)); }

private:
    std::vector<std::u16string> lines_;
    std::size_t index_ = 0;
    std::size_t pos_ = 0;
};

// A name or text in double quotes, in which \\ and \" stand for \ and ".
std::u16string QuotedText(Reader& in) {
    in.skip(1);
    std::u16string text;
    for (;;) {
        if (in.rest().empty()) in.refuse("expected \" to close the quoted text");
        char16_t c = in.take();
        if (c == u'"') return text;
        if (c == u'\\') {
            c = in.take();
            if (c != u'\\' && c != u'"') in.refuse("expected \\\\ or \\\" after a backslash in quoted text");
        }
        text.push_back(c);
    }
}

uint32_t HexNumber(Reader& in, const char* where) {
    uint32_t value = 0;
    int digits = 0;
    for (; HexDigit(in.peek()) >= 0; ++digits) value = value << 4 | uint32_t(HexDigit(in.take()));
    if (digits < 1 || digits > 8) in.refuse(std::string("expected 1 to 8 hex digits ") + where);
    return value;
}

uint8_t HexByte(Reader& in) {
    const int high = HexDigit(in.take());
    if (high < 0) in.refuse("expected a byte in hex (00 to ff)");
    if (HexDigit(in.peek()) < 0) return uint8_t(high);
    const int low = HexDigit(in.take());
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

std::vector<uint8_t> HexList(Reader& in) {
    std::vector<uint8_t> bytes;
    SkipContinuation(in);
    if (in.restIsBlank()) return bytes;
    for (;;) {
        bytes.push_back(HexByte(in));
        in.skipSpace();
        if (in.peek() != u',') return bytes;
        in.skip(1);
        SkipContinuation(in);
    }
}

std::vector<uint8_t> Utf16Bytes(std::u16string_view text) {
    std::vector<uint8_t> bytes;
    for (char16_t c : text) {
        bytes.push_back(uint8_t(c));
        bytes.push_back(uint8_t(c >> 8));
    }
    return bytes;
}

// Nothing for "-", which deletes the value.
std::optional<RegValue> ValueData(Reader& in) {
    if (in.peek() == u'-') {
        in.skip(1);
        return std::nullopt;
    }
    if (in.peek() == u'"') return RegValue{platform::kRegSz, Utf16Bytes(QuotedText(in) + u'\0')};
    if (in.accept(u"dword:")) {
        const uint32_t word = HexNumber(in, "after dword:");
        return RegValue{platform::kRegDword,
                        {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)}};
    }
    if (in.accept(u"hex:")) return RegValue{platform::kRegBinary, HexList(in)};
    if (in.accept(u"hex(")) {
        const uint32_t type = HexNumber(in, "as the type in hex(type):");
        if (!in.accept(u"):")) in.refuse("expected ): after the type in hex(type):");
        return RegValue{type, HexList(in)};
    }
    in.refuse("expected \"text\", dword:, hex:, hex(type): or - after =");
}

void ValueLine(Reader& in, Registry::Key& key) {
    std::u16string name;  // empty for @, the key's default value
    if (in.peek() == u'@') {
        in.skip(1);
    } else {
        name = QuotedText(in);
    }
    in.skipSpace();
    if (in.take() != u'=') in.refuse("expected = after the value name");
    in.skipSpace();
    std::optional<RegValue> value = ValueData(in);
    if (!in.restIsBlank()) in.refuse("unexpected text after the value");
    const std::u16string folded = FoldCase(name);
    if (!value) {
        key.values.erase(folded);
        return;
    }
    auto& slot = key.values[folded];
    if (slot.first.empty()) slot.first = name;  // keeps the name as first written, as the device does
    slot.second = std::move(*value);
}

std::vector<std::u16string> KeyPathParts(const Reader& in, std::u16string_view path) {
    const std::u16string_view rootName = path.substr(0, path.find(u'\\'));
    if (rootName.empty()) in.refuse("expected a key path such as HKEY_LOCAL_MACHINE\\SOFTWARE in the brackets");
    if (FoldCase(rootName) != kRoot)
        in.refuse("key under " + Utf16ToUtf8(rootName) + ": only keys under HKEY_LOCAL_MACHINE are kept on the device");
    std::vector<std::u16string> parts;
    if (rootName.size() == path.size()) return parts;
    path.remove_prefix(rootName.size() + 1);
    for (;;) {
        const std::u16string_view part = path.substr(0, path.find(u'\\'));
        if (part.empty()) in.refuse("empty key name in the key path");
        if (part.size() > kMaxKeyName) in.refuse("key name longer than 255 characters");
        parts.emplace_back(part);
        if (parts.size() > kMaxKeyDepth) in.refuse("key path deeper than 512 levels");
        if (part.size() == path.size()) return parts;
        path.remove_prefix(part.size() + 1);
    }
}

Registry::Key* FindKey(Registry::Key& root, const std::vector<std::u16string>& parts) {
    Registry::Key* key = &root;
    for (const auto& part : parts) {
        auto it = key->subkeys.find(FoldCase(part));
        if (it == key->subkeys.end()) return nullptr;
        key = it->second.get();
    }
    return key;
}

// The key that a [path] line selects, created with its parents; nothing for [-path], which
// deletes the key with everything under it.
Registry::Key* KeyLine(Reader& in, Registry::Key& root) {
    const std::u16string_view line = TrimEnd(in.rest());
    const bool remove = line.size() > 1 && line[1] == u'-';
    const std::size_t start = remove ? 2 : 1;
    if (line.size() <= start || line.back() != u']') in.refuse("expected ] at the end of the key line");
    auto parts = KeyPathParts(in, line.substr(start, line.size() - 1 - start));
    if (remove) {
        if (parts.empty()) in.refuse("HKEY_LOCAL_MACHINE itself cannot be deleted");
        const std::u16string last = FoldCase(parts.back());
        parts.pop_back();
        if (Registry::Key* parent = FindKey(root, parts)) parent->subkeys.erase(last);
        return nullptr;
    }
    Registry::Key* key = &root;
    for (const auto& part : parts) {
        auto& slot = key->subkeys[FoldCase(part)];
        if (!slot) {
            slot = std::make_unique<Registry::Key>();
            slot->name = part;
        }
        key = slot.get();
    }
    return key;
}

void ParseLines(Reader& in, Registry::Key& root) {
    if (TrimEnd(in.line()) != kHeader) in.refuse("expected \"Windows Registry Editor Version 5.00\"");
    Registry::Key* key = nullptr;
    bool deleted = false;
    while (in.nextLine()) {
        in.skipSpace();
        if (in.restIsBlank() || in.peek() == u';') continue;
        if (in.peek() == u'[') {
            key = KeyLine(in, root);
            deleted = key == nullptr;
        } else if (in.peek() == u'"' || in.peek() == u'@') {
            if (key == nullptr) in.refuse(deleted ? "value under a deleted key" : "value before the first key");
            ValueLine(in, *key);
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
void RefuseCutShort(const std::u16string& text) {
    if (!text.empty() && text.back() != u'\n')
        Refuse(LineAtEnd(text), "the line ends without its line break: the file is cut short");
}

}  // namespace

bool ParseRegFile(std::string_view bytes, Registry& registry, std::string* error) {
    try {
        const std::u16string text = DecodeText(bytes);
        RefuseCutShort(text);
        Reader in(SplitLines(text));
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
