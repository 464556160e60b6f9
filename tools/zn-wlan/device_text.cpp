#include "device_text.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "sim/registry.h"

namespace znwlan_cli {

std::string FromCodePage(const char* text, std::size_t bytes) {
    const std::size_t length = strnlen(text, bytes);
    if (length == 0) return {};
    // No code page gives more units than bytes.
    std::vector<platform::WideChar> wide(length);
    const int units = platform::AnsiToWide(text, int(length), wide.data(), int(length));
    return FromWide(sim::BoundedText(wide.data(), std::size_t(units)));
}

std::string FromWide(std::u16string_view text) { return sim::Utf16ToUtf8(text.substr(0, text.find(u'\0'))); }

std::string FromStoredWide(std::u16string_view text) {
    // A run of widened bytes is text in the code page: a double-byte character is two,
    // and its second may lie in the ASCII range.
    std::u16string wide;
    std::string bytes;
    const auto convertBytes = [&] {
        if (bytes.empty()) return;
        wide += Wide(FromCodePage(bytes.data(), bytes.size()));
        bytes.clear();
    };
    for (std::size_t i = 0; i < text.size() && text[i] != 0; ++i) {
        if (text[i] < 0x80 || text[i] >= 0xFF80) {
            bytes.push_back(char(text[i] & 0xFF));
            continue;
        }
        convertBytes();
        wide.push_back(text[i]);
    }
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
        if (i + std::size_t(extra) >= utf8.size() && extra > 0) return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const uint8_t next = uint8_t(utf8[i + std::size_t(k)]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return std::nullopt;  // no surrogates
        if (c >= 0x10000) {
            out.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(char16_t(c));
        }
        i += std::size_t(extra) + 1;
    }
    return out;
}

std::u16string Wide(const std::string& utf8) { return DecodeUtf8(utf8).value_or(std::u16string()); }

bool CodePageHolds(const std::u16string& text) {
    if (text.empty()) return true;
    std::vector<char> narrow(text.size() * 2 + 1);
    const std::vector<platform::WideChar> wide = sim::ToSeam(text);
    const int bytes = platform::WideToAnsi(wide.data(), int(text.size()), narrow.data(), int(narrow.size()));
    if (bytes <= 0) return false;
    std::vector<platform::WideChar> back(static_cast<std::size_t>(bytes));
    const int units = platform::AnsiToWide(narrow.data(), bytes, back.data(), bytes);
    return sim::BoundedText(back.data(), std::size_t(units)) == text;
}

std::size_t CodePageBytes(const std::u16string& text) {
    if (text.empty()) return 0;
    const std::vector<platform::WideChar> wide = sim::ToSeam(text);
    return std::size_t(std::max(0, platform::WideToAnsi(wide.data(), int(text.size()), nullptr, 0)));
}

std::size_t CodePoints(std::string_view utf8) {
    std::size_t n = 0;
    for (char c : utf8)
        if ((uint8_t(c) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace znwlan_cli
