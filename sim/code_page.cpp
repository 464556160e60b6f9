#include "sim/code_page.h"

namespace sim {
namespace {

// 0x80 to 0x9F of Windows-1252; 0 marks the five bytes that have no character.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

char16_t AnsiToUnicode(CodePage, uint8_t byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        char16_t mapped = kHighControls[byte - 0x80];
        // The platform maps the five unassigned bytes to the C1 controls of the same value.
        return mapped != 0 ? mapped : char16_t(byte);
    }
    return char16_t(byte);
}

uint8_t UnicodeToAnsi(CodePage, char16_t unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return uint8_t(unit);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == unit || (kHighControls[i] == 0 && unit == 0x80 + i)) return uint8_t(0x80 + i);
    return '?';
}

}  // namespace sim
