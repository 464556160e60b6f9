#include "sim/code_page_tables.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>
#include <string>

#include "sim/code_page.h"
#include "sim/single_byte_pages.h"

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

    // A text of items of `width` bytes each converted in one call, the converter going past
    // each item it cannot convert: run(first, count, output, size) is given each stretch of
    // items converted between those, and may refuse it. False when a stretch was refused, a
    // stop fell inside an item, or the converter failed otherwise.
    template <typename Run>
    bool convertItems(const char* in, std::size_t items, std::size_t width, Run&& run) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* input = const_cast<char*>(in);
        std::size_t left = items * width, first = 0;
        for (;;) {
            char out[1024];
            char* output = out;
            std::size_t room = sizeof out;
            const bool whole = iconv(cd_, &input, &left, &output, &room) != std::size_t(-1);
            const int stop = errno;
            if (whole && iconv(cd_, nullptr, nullptr, &output, &room) == std::size_t(-1)) return false;
            const std::size_t done = std::size_t(input - in);
            if (done % width != 0 || (!whole && stop != EILSEQ && !(stop == EINVAL && left == width))) return false;
            if (!run(first, done / width - first, out, std::size_t(output - out))) return false;
            if (whole || left == width) return true;
            input += width;
            left -= width;
            first = done / width + 1;
        }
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
      converters_(doubleByte_ ? std::make_unique<Converters>("CP" + std::to_string(page)) : nullptr) {}

CodePageTables::~CodePageTables() {
    for (auto& pairs : pairs_) delete pairs.load();
    for (auto& units : units_) delete units.load();
}

std::unique_ptr<CodePageTables> CodePageTables::Read(uint32_t page) {
    if (!IsAnsiCodePage(page)) return nullptr;
    std::unique_ptr<CodePageTables> tables(new CodePageTables(page));
    if (!tables->doubleByte_) {
        tables->fillSingleBytePage(*SingleBytePageUpperHalf(page));
        return tables;
    }
    Converter& decode = tables->converters_->decode;
    if (!decode.opened() || !tables->converters_->encode.opened()) return nullptr;
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        bool incomplete = false;
        if (const char16_t unit = decode.unit(&byte, 1, &incomplete); unit != 0 || b == 0) {
            tables->single_[b] = unit;
        } else if (incomplete) {
            tables->lead_[b] = true;
        } else {
            tables->single_[b] = b == 0x80 ? u'\u0080' : tables->unicodeDefault_;
        }
    }
    return tables;
}

// Every character of a single-byte page is one of its bytes; a unit that no byte reads as
// (a Vietnamese letter the page spells as a base and a combining mark) has no bytes.
void CodePageTables::fillSingleBytePage(const std::array<char16_t, 128>& upper) {
    std::array<std::unique_ptr<Units>, 256> inverted;
    auto bytesOf = [&inverted](char16_t unit) -> int32_t& {
        std::unique_ptr<Units>& units = inverted[unit >> 8];
        if (!units) units = std::make_unique<Units>();
        return units->bytes[unit & 0xFF];
    };
    for (int b = 0; b < 256; ++b) {
        const char16_t unit = b < 0x80 ? char16_t(b) : upper[std::size_t(b - 0x80)];
        if (unit == 0 && b != 0) {
            single_[b] = unicodeDefault_;
            continue;
        }
        single_[b] = unit;
        bytesOf(unit) = b;
    }
    // Unicode spells the grave and acute tone marks twice (U+0340 and U+0341 are U+0300 and
    // U+0301); the Vietnamese page writes the second spelling as the first one's byte, which
    // reads back as the first.
    for (const auto& [mark, first] : {std::pair{u'\u0340', u'\u0300'}, std::pair{u'\u0341', u'\u0301'}}) {
        const int32_t byte = inverted[first >> 8] ? inverted[first >> 8]->bytes[first & 0xFF] : kNoBytes;
        if (byte != kNoBytes) bytesOf(mark) = byte;
    }
    for (int high = 0; high < 256; ++high) units_[high].store(inverted[high].release());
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
    readPairs(lead, *pairs);
    pairs_[lead].store(pairs.get(), std::memory_order_release);
    return *pairs.release();
}

const CodePageTables::Units& CodePageTables::unitsOf(uint8_t high) const {
    if (const Units* units = units_[high].load(std::memory_order_acquire)) return *units;
    std::lock_guard<std::mutex> reading(converters_->reading);
    if (const Units* units = units_[high].load(std::memory_order_relaxed)) return *units;
    auto units = std::make_unique<Units>();
    if (high < 0xD8 || high >= 0xE0) readUnits(high, *units);  // a surrogate alone is no character
    units_[high].store(units.get(), std::memory_order_release);
    return *units.release();
}

// The 255 pairs in one call; one by one when their units cannot be told apart so.
void CodePageTables::readPairs(uint8_t lead, Pairs& pairs) const {
    char text[2 * 255];
    for (int t = 1; t < 256; ++t) {
        text[2 * t - 2] = char(lead);
        text[2 * t - 1] = char(t);
    }
    Converter& decode = converters_->decode;
    auto read = [&pairs](std::size_t first, std::size_t count, const char* out, std::size_t size) {
        if (size != 2 * count) return false;  // a pair of no unit or of more than one
        for (std::size_t i = 0; i < count; ++i)
            pairs.units[first + i + 1] = char16_t(uint8_t(out[2 * i]) | uint8_t(out[2 * i + 1]) << 8);
        return true;
    };
    if (decode.convertItems(text, 255, 2, read)) return;
    pairs.units.fill(0);
    for (int t = 1; t < 256; ++t) pairs.units[t] = decode.unit(text + 2 * t - 2, 2);
}

// The 256 units in a few calls, their bytes told apart by the lead bytes; one by one when
// that does not account for every byte. Each unit the converter cannot take ends a call, and
// such a call costs more the more text is left after it: where few units are characters (the
// Latin letters' block, the kanji on the Japanese page), calls of 16 units take a third of the
// time one call of 256 takes.
void CodePageTables::readUnits(uint8_t high, Units& units) const {
    char text[2 * 256];
    for (int low = 0; low < 256; ++low) {
        text[2 * low] = char(low);
        text[2 * low + 1] = char(high);
    }
    Converter& encode = converters_->encode;
    constexpr std::size_t kUnitsACall = 16;
    std::size_t call = 0;
    auto read = [&](std::size_t first, std::size_t count, const char* out, std::size_t size) {
        std::size_t at = 0;
        for (std::size_t i = call + first; i < call + first + count; ++i) {
            if (at >= size) return false;
            const uint8_t b = uint8_t(out[at++]);
            if (lead_[b] && at == size) return false;
            units.bytes[i] = lead_[b] ? int32_t(b) << 8 | uint8_t(out[at++]) : b;
        }
        return at == size;
    };
    bool atOnce = true;
    for (; atOnce && call < 256; call += kUnitsACall)
        atOnce = encode.convertItems(text + 2 * call, kUnitsACall, 2, read);
    if (atOnce) return;
    units.bytes.fill(kNoBytes);
    for (int low = 0; low < 256; ++low) {
        char out[16];
        const int size = encode.convert(text + 2 * low, 2, out);
        if (size == 1)
            units.bytes[low] = uint8_t(out[0]);
        else if (size == 2)
            units.bytes[low] = int32_t(uint8_t(out[0])) << 8 | uint8_t(out[1]);
    }
}

}  // namespace sim
