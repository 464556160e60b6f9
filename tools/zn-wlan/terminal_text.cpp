/*
 * Rewrites text so that a terminal displays it instead of obeying it. Shown walks the text one
 * UTF-8 sequence at a time: Sequence measures and decodes, IsControl decides whether to escape,
 * and Escape or Hex spells the result. ShownLines, NeedsEscaping and NameAsTyped are all built on
 * Shown, so what is printed and what is accepted back as a name follow the same rules. No state is
 * kept between calls.
 */
#include "terminal_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace znwlan_cli {
namespace {

std::string Hex(uint32_t value) {
    // Room for the backslash, the x, two digits and the terminator: callers pass a single byte or
    // a control below 0xA0, so two digits are enough.
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02x", unsigned(value));
    return text;
}

// The length of the well-formed UTF-8 sequence at text[at], and its code point; 0 when the
// byte there does not begin one.
std::size_t Sequence(std::string_view text, std::size_t at, uint32_t* codePoint) {
    const uint8_t lead = uint8_t(text[at]);
    std::size_t length = 0;
    uint32_t c = 0, least = 0;
    if (lead < 0x80) return *codePoint = lead, 1;
    // C0 and C1 are not leads, since they could only spell values below 0x80 in two bytes.
    if (lead >= 0xC2 && lead < 0xE0) length = 2, c = lead & 0x1F, least = 0x80;
    else if (lead >= 0xE0 && lead < 0xF0) length = 3, c = lead & 0x0F, least = 0x800;
    else if (lead >= 0xF0 && lead < 0xF5) length = 4, c = lead & 0x07, least = 0x10000;
    else return 0;
    // A sequence cut short by the end of the text is refused before its bytes are read.
    if (at + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const uint8_t next = uint8_t(text[at + k]);
        if ((next & 0xC0) != 0x80) return 0;
        c = c << 6 | (next & 0x3F);
    }
    // Refuses overlong forms, surrogates and values past the end of Unicode. E0 80 80 has the
    // shape of three bytes but decodes to 0, below the 0x800 that three bytes must reach.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return 0;
    *codePoint = c;
    return length;
}

bool IsControl(uint32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

std::string Escape(uint32_t c) {
    switch (c) {
        case 0x1B: return "\\e";
        case '\t': return "\\t";
        case '\r': return "\\r";
        case '\n': return "\\n";
        default: return Hex(c);
    }
}

}  // namespace

std::string Shown(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        uint32_t c = 0;
        const std::size_t length = Sequence(text, at, &c);
        if (length == 0) {
            // Steps over one byte only, so a whole character right after a stray byte is still
            // recognised.
            shown += Hex(uint8_t(text[at]));
            ++at;
            continue;
        }
        if (IsControl(c)) shown += Escape(c);
        else shown.append(text.substr(at, length));
        at += length;
    }
    return shown;
}

std::string ShownLines(std::string_view text) {
    std::string shown;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        shown += Shown(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        // The last piece has no newline after it. "a\n" gives "a", the newline, then an empty
        // piece, so a final newline is kept.
        if (end == std::string_view::npos) return shown;
        shown += '\n';
        start = end + 1;
    }
}

bool NeedsEscaping(std::string_view text) { return Shown(text) != text; }

std::string NameAsTyped(const std::string& typed, const std::vector<std::string>& names) {
    if (std::find(names.begin(), names.end(), typed) != names.end()) return typed;
    std::string found;
    int matches = 0;
    for (const std::string& name : names)
        if (NeedsEscaping(name) && Shown(name) == typed) found = name, ++matches;
    // Different names can look the same once shown: ESC before a literal \t, and a literal \e
    // before a tab, both read \e\t. Picking either could act on the wrong profile.
    return matches == 1 ? found : typed;
}

}  // namespace znwlan_cli
