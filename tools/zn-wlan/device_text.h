// Text between the device and a person: the device keeps 8-bit text in its ANSI code page
// and hands out 16-bit UTF-16 at the interface; the command line, the terminal and JSON
// speak UTF-8. Every text the tool shows goes through here, so that no code-page byte or
// unpaired surrogate reaches the output as invalid UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "sim/seam_text.h"

namespace znwlan_cli {

// Narrow device text of at most `bytes` bytes (up to its terminator), converted with the
// device's code page as the library converts it.
std::string FromCodePage(const char* text, std::size_t bytes);
template <std::size_t N>
std::string FromCodePage(const char (&field)[N]) {
    return FromCodePage(field, N);
}

// Wide text up to its terminator: the exports' char16_t or the core's WideChar, bounded by
// the field. An unpaired surrogate becomes U+FFFD.
std::string FromWide(std::u16string_view text);
template <class Unit, std::size_t N>
std::string FromWide(const Unit (&field)[N]) {
    return FromWide(sim::BoundedText(field, N));
}

// Wide text as the library's static IP table and the driver's registry keep a profile's
// name: each code-page byte widened by sign extension, so that bytes from 0x80 come as
// units from 0xFF80. Those go through the code page; other units are UTF-16 as they are.
std::string FromStoredWide(std::u16string_view text);
template <class Unit, std::size_t N>
std::string FromStoredWide(const Unit (&field)[N]) {
    return FromStoredWide(sim::BoundedText(field, N));
}

// The UTF-16 of well-formed UTF-8; none for anything else (a stray byte, an overlong form,
// an encoded surrogate, a sequence cut short).
std::optional<std::u16string> DecodeUtf8(std::string_view utf8);

// The wide text of the interface for UTF-8 that has already been checked.
std::u16string Wide(const std::string& utf8);

// True when every character survives the device's code page: the text goes to narrow and
// back unchanged.
bool CodePageHolds(const std::u16string& text);
// The bytes the text takes in the device's code page, without a terminator.
std::size_t CodePageBytes(const std::u16string& text);

// Characters, for lining up columns.
std::size_t CodePoints(std::string_view utf8);

}  // namespace znwlan_cli
