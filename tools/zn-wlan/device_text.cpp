/*
 * Converts text between the device's code page, UTF-16 and UTF-8, and measures it for checks and
 * layout. Text on its way out ends in FromWide, which cuts at the terminator, while text on its
 * way in passes through DecodeUtf8, which rejects malformed input. Conversions that involve the
 * code page take the session, because the code page belongs to the device.
 */
#include "device_text.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace znwlan_cli {

std::string FromCodePage(const deviceadmin::Session& session, std::string_view text) {
    return FromWide(session.widenText(text));
}

// With no terminator find gives npos, and substr then keeps the whole text.
std::string FromWide(std::u16string_view text) { return deviceadmin::Utf16ToUtf8(text.substr(0, text.find(u'\0'))); }

std::string FromStoredWide(const deviceadmin::Session& session, std::u16string_view text) {
    // A run of widened bytes is text in the code page: a double-byte character is two,
    // and its second may lie in the ASCII range.
    std::u16string wide;
    std::string bytes;
    const auto convertBytes = [&] {
        if (bytes.empty()) return;
        wide += session.widenText(bytes);
        bytes.clear();
    };
    for (std::size_t i = 0; i < text.size() && text[i] != 0; ++i) {
        // ASCII units join the run because they may be second bytes. In code page 932 the units
        // 0xFF83 0x0041 become the bytes 83 41, one katakana character; converted separately they
        // would be lost.
        if (text[i] < 0x80 || text[i] >= 0xFF80) {
            bytes.push_back(char(text[i] & 0xFF));
            continue;
        }
        convertBytes();
        wide.push_back(text[i]);
    }
    // Flushes a run that reaches the end of the text.
    convertBytes();
    return FromWide(wide);
}

std::optional<std::u16string> DecodeUtf8(std::string_view utf8) {
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const uint8_t lead = uint8_t(utf8[i]);
        int extra = 0;
        uint32_t c = 0, least = 0;
        if (lead < 0x80) {
            c = lead;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            extra = 1, c = lead & 0x1F, least = 0x80;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            extra = 2, c = lead & 0x0F, least = 0x800;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            extra = 3, c = lead & 0x07, least = 0x10000;
        } else {
            return std::nullopt;
        }
        // A sequence cut short is caught before its bytes are read: E3 81 at the end needs index 0
        // + 2, but the size is 2.
        if (i + std::size_t(extra) >= utf8.size() && extra > 0) return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const uint8_t next = uint8_t(utf8[i + std::size_t(k)]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        // A value below least was written with too many bytes: E0 80 80 decodes to 0, under 0x800.
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return std::nullopt;  // no surrogates
        if (c >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, give D83D and its lower
            // ten, 0x200, give DE00.
            out.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(char16_t(c));
        }
        i += std::size_t(extra) + 1;
    }
    return out;
}

// Malformed input becomes empty text without any sign of it, so the check has to come first.
std::u16string Wide(const std::string& utf8) { return DecodeUtf8(utf8).value_or(std::u16string()); }

bool CodePageHolds(const deviceadmin::Session& session, const std::u16string& text) {
    // A character the code page lacks is replaced or dropped in narrowing, so the way back gives a
    // different text.
    return session.widenText(session.narrowText(text)) == text;
}

std::size_t CodePageBytes(const deviceadmin::Session& session, const std::u16string& text) {
    return session.narrowText(text).size();
}

std::size_t ColumnWidth(std::string_view utf8) {
    // The wide ranges of Unicode's East Asian Width property, in outline.
    static const std::pair<char32_t, char32_t> kWide[] = {
        {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},  {0x3400, 0x4DBF}, {0x4E00, 0x9FFF},
        {0xA000, 0xA4CF},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},  {0xFE30, 0xFE4F}, {0xFF00, 0xFF60},
        {0xFFE0, 0xFFE6},   {0x20000, 0x3FFFD},
    };
    std::size_t columns = 0;
    const std::u16string text = Wide(std::string(utf8));
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // The increment inside the expression consumes the second half of the pair, so the pair is
        // measured as one character.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        bool wide = false;
        for (const auto& [first, last] : kWide) wide = wide || (c >= first && c <= last);
        columns += wide ? 2 : 1;
    }
    return columns;
}

std::size_t CodePoints(std::string_view utf8) {
    std::size_t n = 0;
    for (char c : utf8)
        if ((uint8_t(c) & 0xC0) != 0x80) ++n;
    return n;
}

std::string CharacterCount(std::string_view utf8) {
    const std::size_t n = CodePoints(utf8);
    return std::to_string(n) + (n == 1 ? " character" : " characters");
}

}  // namespace znwlan_cli
