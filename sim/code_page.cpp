#include "sim/code_page.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace sim {
namespace {

constexpr uint32_t kDoubleBytePages[] = {932, 936, 949, 950};

bool IsDoubleByte(uint32_t page) {
    for (uint32_t p : kDoubleBytePages)
        if (p == page) return true;
    return false;
}

// What the platform puts in the place of a sequence the code page does not define: the
// Japanese code page has a character of its own for it, the others take '?'.
char16_t UnicodeDefault(uint32_t page) { return page == 932 ? u'\u30FB' : u'?'; }

constexpr int32_t kNone = -1;

// One code page, read once from the C library's converter: every single byte, every pair
// behind a lead byte, and the bytes of every unit of the Basic Multilingual Plane.
struct Table {
    std::array<char16_t, 256> single{};
    std::array<bool, 256> lead{};
    std::vector<char16_t> pair = std::vector<char16_t>(0x10000, 0);  // 0: no character
    std::vector<int32_t> bytes = std::vector<int32_t>(0x10000, kNone);   // one byte, or lead << 8 | trail
};

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (opened()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool opened() const { return cd_ != iconv_t(-1); }

    // The whole input converted and the converter's state flushed; false when the input
    // is invalid or ends inside a character (incomplete then says which).
    bool convert(const void* in, std::size_t size, std::string& out, bool* incomplete = nullptr) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buffer[16];
        char* input = const_cast<char*>(static_cast<const char*>(in));
        char* output = buffer;
        std::size_t left = size, room = sizeof buffer;
        const bool ok = iconv(cd_, &input, &left, &output, &room) != std::size_t(-1);
        if (incomplete) *incomplete = !ok && errno == EINVAL;
        if (!ok || iconv(cd_, nullptr, nullptr, &output, &room) == std::size_t(-1)) return false;
        out.assign(buffer, output);
        return true;
    }

private:
    iconv_t cd_;
};

// One UTF-16LE unit from a converter's output, when the output is exactly one unit.
bool OneUnit(const std::string& out, char16_t* unit) {
    if (out.size() != 2) return false;
    *unit = char16_t(uint8_t(out[0]) | uint8_t(out[1]) << 8);
    return true;
}

std::unique_ptr<Table> ReadTable(uint32_t page) {
    const std::string name = "CP" + std::to_string(page);
    Converter decode("UTF-16LE", name.c_str());
    Converter encode(name.c_str(), "UTF-16LE");
    if (!decode.opened() || !encode.opened()) return nullptr;
    const bool doubleByte = IsDoubleByte(page);
    auto table = std::make_unique<Table>();
    std::string out;
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        bool incomplete = false;
        char16_t unit = 0;
        if (decode.convert(&byte, 1, out, &incomplete) && OneUnit(out, &unit)) {
            table->single[b] = unit;
        } else if (doubleByte && incomplete) {
            table->lead[b] = true;
            for (int t = 1; t < 256; ++t) {
                const char pair[2] = {byte, char(t)};
                if (decode.convert(pair, 2, out) && OneUnit(out, &unit)) table->pair[b << 8 | t] = unit;
            }
        } else if (!doubleByte && b >= 0x80 && b <= 0x9F) {
            // The single-byte code pages map their unassigned bytes here to the C1
            // controls of the same value, and back.
            table->single[b] = char16_t(b);
            table->bytes[b] = b;
        } else {
            table->single[b] = b == 0x80 ? u'\u0080' : UnicodeDefault(page);
        }
    }
    for (uint32_t u = 0; u < 0x10000; ++u) {
        if ((u >= 0xD800 && u < 0xE000) || table->bytes[u] != kNone) continue;
        const char unit[2] = {char(u & 0xFF), char(u >> 8)};
        if (!encode.convert(unit, 2, out)) continue;
        // A single-byte code page that would spell a character as a base and a combining
        // mark (Vietnamese) has no one byte for it.
        if (out.size() == 1)
            table->bytes[u] = uint8_t(out[0]);
        else if (out.size() == 2 && doubleByte)
            table->bytes[u] = int32_t(uint8_t(out[0])) << 8 | uint8_t(out[1]);
    }
    return table;
}

// Null when the C library has no converter for the page (its gconv modules missing).
const Table* FindTable(CodePage page) {
    static std::mutex mutex;
    static std::map<uint32_t, std::unique_ptr<Table>> tables;
    std::lock_guard<std::mutex> lock(mutex);
    auto found = tables.find(uint32_t(page));
    if (found == tables.end()) found = tables.emplace(uint32_t(page), ReadTable(uint32_t(page))).first;
    return found->second.get();
}

// A device is given only code pages that CodePageAvailable has found; one without its
// tables cannot convert at all, and no result would be honest.
const Table& TableOf(CodePage page) {
    const Table* table = FindTable(page);
    if (table == nullptr) {
        std::fprintf(stderr, "simulated handheld: the C library cannot convert code page %u\n", unsigned(page));
        std::abort();
    }
    return *table;
}

}  // namespace

bool IsAnsiCodePage(uint32_t page) {
    return page == 874 || IsDoubleByte(page) || (page >= 1250 && page <= 1258);
}

bool CodePageAvailable(CodePage page) { return IsAnsiCodePage(uint32_t(page)) && FindTable(page) != nullptr; }

const char* AnsiCodePageChoices() { return "874, 932, 936, 949, 950 and 1250 to 1258"; }

std::u16string AnsiToUnicode(CodePage page, std::string_view bytes) {
    const Table& table = TableOf(page);
    std::u16string units;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t b = uint8_t(bytes[i]);
        if (!table.lead[b]) {
            units.push_back(table.single[b]);
        } else if (i + 1 < bytes.size() && bytes[i + 1] != 0) {
            const char16_t unit = table.pair[b << 8 | uint8_t(bytes[++i])];
            units.push_back(unit != 0 ? unit : UnicodeDefault(uint32_t(page)));
        } else {
            units.push_back(UnicodeDefault(uint32_t(page)));
        }
    }
    return units;
}

std::string UnicodeToAnsi(CodePage page, std::u16string_view units) {
    const Table& table = TableOf(page);
    std::string bytes;
    for (char16_t unit : units) {
        const int32_t code = table.bytes[unit];
        if (code == kNone) {
            bytes.push_back('?');
        } else if (code > 0xFF) {
            bytes.push_back(char(code >> 8));
            bytes.push_back(char(code & 0xFF));
        } else {
            bytes.push_back(char(code));
        }
    }
    return bytes;
}

}  // namespace sim
