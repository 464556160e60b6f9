/*
 * Converts text between a device's ANSI code page and UTF-16, one character at a time, through
 * lookup tables chosen by page number. Both directions fetch their tables first and abort the
 * process if there are none, so a page has to pass the availability check before it is used. Text
 * that has no mapping never fails a conversion: a substitute character takes its place.
 */
#include "sim/code_page.h"

#include <cstdio>
#include <cstdlib>

#include "sim/code_page_tables.h"

namespace sim {
namespace {

// A device is given only code pages that CodePageAvailable has found; one without its
// tables cannot convert at all, and no result would be honest.
const CodePageTables& TablesOf(CodePage page) {
    const CodePageTables* tables = CodePageTables::Of(uint32_t(page));
    if (tables == nullptr) {
        std::fprintf(stderr, "simulated handheld: the C library cannot convert code page %u\n", unsigned(page));
        std::abort();
    }
    return *tables;
}

}  // namespace

bool CodePageAvailable(CodePage page) { return CodePageTables::Of(uint32_t(page)) != nullptr; }

const char* AnsiCodePageChoices() { return "874, 932, 936, 949, 950 and 1250 to 1258"; }

std::u16string AnsiToUnicode(CodePage page, std::string_view bytes) {
    const CodePageTables& tables = TablesOf(page);
    std::u16string units;
    units.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t b = uint8_t(bytes[i]);
        if (!tables.isLead(b)) {
            units.push_back(tables.single(b));
        } else if (i + 1 < bytes.size() && bytes[i + 1] != 0) {
            // The increment consumes the trail byte even when the pair has no mapping, so two
            // bytes then give one default character.
            const char16_t unit = tables.pair(b, uint8_t(bytes[++i]));
            units.push_back(unit != 0 ? unit : tables.unicodeDefault());
        } else {
            // A lead byte at the end or before a zero is replaced alone. The zero is left for the
            // next pass, so a terminator is not swallowed.
            units.push_back(tables.unicodeDefault());
        }
    }
    return units;
}

std::string UnicodeToAnsi(CodePage page, std::u16string_view units) {
    const CodePageTables& tables = TablesOf(page);
    std::string bytes;
    bytes.reserve(units.size());
    for (char16_t unit : units) {
        const int32_t code = tables.bytes(unit);
        if (code == CodePageTables::kNoBytes) {
            bytes.push_back('?');
        } else if (code > 0xFF) {
            // Double-byte codes go out high byte first: 0x82A0 becomes 0x82, 0xA0.
            bytes.push_back(char(code >> 8));
            bytes.push_back(char(code & 0xFF));
        } else {
            bytes.push_back(char(code));
        }
    }
    return bytes;
}

}  // namespace sim
