#include "sim/code_page_tables.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>
#include <string>

#include "sim/code_page.h"

namespace sim {
namespace {

constexpr uint32_t kDoubleBytePages[] = {932, 936, 949, 950};
constexpr uint32_t kFirstAnsiPage = 874, kLastAnsiPage = 1258;

bool IsDoubleByte(uint32_t page) {
    for (uint32_t p : kDoubleBytePages)
        if (p == page) return true;
    return false;
}

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (opened()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool opened() const { return cd_ != iconv_t(-1); }

    // The whole input converted and the converter's state flushed: the output's size, or -1
    // when the input is invalid or ends inside a character (incomplete then says which).
    int convert(const char* in, std::size_t size, char (&out)[16], bool* incomplete = nullptr) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* input = const_cast<char*>(in);
        char* output = out;
        std::size_t left = size, room = sizeof out;
        const bool ok = iconv(cd_, &input, &left, &output, &room) != std::size_t(-1);
        if (incomplete) *incomplete = !ok && errno == EINVAL;
        if (!ok || iconv(cd_, nullptr, nullptr, &output, &room) == std::size_t(-1)) return -1;
        return int(output - out);
    }

    // The one UTF-16LE unit the input converts to, or 0.
    char16_t unit(const char* in, std::size_t size, bool* incomplete = nullptr) {
        char out[16];
        if (convert(in, size, out, incomplete) != 2) return 0;
        return char16_t(uint8_t(out[0]) | uint8_t(out[1]) << 8);
    }

private:
    iconv_t cd_;
};

}  // namespace

bool IsAnsiCodePage(uint32_t page) {
    return page == 874 || IsDoubleByte(page) || (page >= 1250 && page <= 1258);
}

struct CodePageTables::Converters {
    explicit Converters(const std::string& name) : decode("UTF-16LE", name.c_str()), encode(name.c_str(), "UTF-16LE") {}
    std::mutex reading;  // a converter converts one text at a time
    Converter decode, encode;
};

struct CodePageTables::Pairs {
    std::array<char16_t, 256> units{};  // 0: no character
};

struct CodePageTables::Units {
    Units() { bytes.fill(kNoBytes); }
    std::array<int32_t, 256> bytes;
};

CodePageTables::CodePageTables(uint32_t page)
    : doubleByte_(IsDoubleByte(page)),
      // The Japanese code page has a character of its own for what it lacks, the others '?'.
      unicodeDefault_(page == 932 ? u'\u30FB' : u'?'),
      converters_(std::make_unique<Converters>("CP" + std::to_string(page))) {}

CodePageTables::~CodePageTables() {
    for (auto& pairs : pairs_) delete pairs.load();
    for (auto& units : units_) delete units.load();
}

std::unique_ptr<CodePageTables> CodePageTables::Read(uint32_t page) {
    std::unique_ptr<CodePageTables> tables(new CodePageTables(page));
    Converters& converters = *tables->converters_;
    if (!converters.decode.opened() || !converters.encode.opened()) return nullptr;
    std::array<bool, 256> character{};
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        bool incomplete = false;
        if (const char16_t unit = converters.decode.unit(&byte, 1, &incomplete); unit != 0 || b == 0) {
            tables->single_[b] = unit;
            character[b] = true;
        } else if (tables->doubleByte_ && incomplete) {
            tables->lead_[b] = true;
        } else if (!tables->doubleByte_ && b >= 0x80 && b <= 0x9F) {
            // The single-byte code pages map their unassigned bytes here to the C1
            // controls of the same value, and back.
            tables->single_[b] = char16_t(b);
            character[b] = true;
        } else {
            tables->single_[b] = b == 0x80 ? u'\u0080' : tables->unicodeDefault_;
        }
    }
    if (tables->doubleByte_) return tables;
    // Every character of a single-byte page is one of its bytes; a unit that no byte reads
    // as (a Vietnamese letter the page spells as a base and a combining mark) has no bytes.
    std::array<std::unique_ptr<Units>, 256> inverted;
    auto bytesOf = [&inverted](char16_t unit) -> int32_t& {
        std::unique_ptr<Units>& units = inverted[unit >> 8];
        if (!units) units = std::make_unique<Units>();
        return units->bytes[unit & 0xFF];
    };
    for (int b = 0; b < 256; ++b) {
        if (!character[b]) continue;
        int32_t& bytes = bytesOf(tables->single_[b]);
        if (bytes == kNoBytes) bytes = b;
    }
    // Unicode spells the grave and acute tone marks twice (U+0340 and U+0341 are U+0300 and
    // U+0301); the Vietnamese converter writes the second spelling as the first one's byte,
    // which reads back as the first. No byte reads as them, so they are asked of it.
    for (const char16_t mark : {u'\u0340', u'\u0341'}) {
        const char utf16le[2] = {char(mark & 0xFF), char(mark >> 8)};
        char out[16];
        if (converters.encode.convert(utf16le, 2, out) == 1) bytesOf(mark) = uint8_t(out[0]);
    }
    for (int high = 0; high < 256; ++high) tables->units_[high].store(inverted[high].release());
    return tables;
}

const CodePageTables* CodePageTables::Of(uint32_t page) {
    constexpr std::size_t kSlots = kLastAnsiPage - kFirstAnsiPage + 1;
    static std::once_flag read[kSlots];
    static const CodePageTables* tables[kSlots];
    if (!IsAnsiCodePage(page)) return nullptr;
    const std::size_t slot = page - kFirstAnsiPage;
    std::call_once(read[slot], [page, slot] { tables[slot] = Read(page).release(); });
    return tables[slot];
}

char16_t CodePageTables::pair(uint8_t lead, uint8_t trail) const { return pairsOf(lead).units[trail]; }

int32_t CodePageTables::bytes(char16_t unit) const {
    if (!doubleByte_) {
        const Units* units = units_[unit >> 8].load(std::memory_order_relaxed);  // all made by Read
        return units == nullptr ? kNoBytes : units->bytes[unit & 0xFF];
    }
    return unitsOf(uint8_t(unit >> 8)).bytes[unit & 0xFF];
}

const CodePageTables::Pairs& CodePageTables::pairsOf(uint8_t lead) const {
    if (const Pairs* pairs = pairs_[lead].load(std::memory_order_acquire)) return *pairs;
    std::lock_guard<std::mutex> reading(converters_->reading);
    if (const Pairs* pairs = pairs_[lead].load(std::memory_order_relaxed)) return *pairs;
    auto pairs = std::make_unique<Pairs>();
    for (int t = 1; t < 256; ++t) {
        const char bytes[2] = {char(lead), char(t)};
        pairs->units[t] = converters_->decode.unit(bytes, 2);
    }
    pairs_[lead].store(pairs.get(), std::memory_order_release);
    return *pairs.release();
}

const CodePageTables::Units& CodePageTables::unitsOf(uint8_t high) const {
    if (const Units* units = units_[high].load(std::memory_order_acquire)) return *units;
    std::lock_guard<std::mutex> reading(converters_->reading);
    if (const Units* units = units_[high].load(std::memory_order_relaxed)) return *units;
    auto units = std::make_unique<Units>();
    for (int low = 0; low < 256; ++low) {
        const uint32_t unit = uint32_t(high) << 8 | uint32_t(low);
        if (unit >= 0xD800 && unit < 0xE000) continue;
        const char utf16le[2] = {char(low), char(high)};
        char out[16];
        const int size = converters_->encode.convert(utf16le, 2, out);
        if (size == 1)
            units->bytes[low] = uint8_t(out[0]);
        else if (size == 2)
            units->bytes[low] = int32_t(uint8_t(out[0])) << 8 | uint8_t(out[1]);
    }
    units_[high].store(units.get(), std::memory_order_release);
    return *units.release();
}

}  // namespace sim
