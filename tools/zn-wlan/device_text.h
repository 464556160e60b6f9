// Text between the device and a person: the device keeps 8-bit text in its ANSI code page
// and hands out 16-bit UTF-16 at the interface; the command line, the terminal and JSON
// speak UTF-8. Every text the tool shows goes through here, so that no code-page byte or
// unpaired surrogate reaches the output as invalid UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "deviceadmin/device_admin.h"

namespace znwlan_cli {

// Narrow device text up to its terminator, converted with the device's code page as the
// device converts it.
std::string FromCodePage(const deviceadmin::Session& session, std::string_view text);

// Wide text up to its terminator. An unpaired surrogate becomes U+FFFD.
std::string FromWide(std::u16string_view text);
// The exports' fields, bounded by the field.
template <class Unit, std::size_t N>
std::string FromWide(const Unit (&field)[N]) {
    std::u16string text;
    for (std::size_t i = 0; i < N && field[i] != 0; ++i) text.push_back(char16_t(field[i]));
    return FromWide(text);
}

// Wide text as the library's static IP table and the driver's registry keep a profile's
// name: each code-page byte widened by sign extension, so that bytes from 0x80 come as
// units from 0xFF80. Those go through the code page; other units are UTF-16 as they are.
std::string FromStoredWide(const deviceadmin::Session& session, std::u16string_view text);

// The UTF-16 of well-formed UTF-8; none for anything else (a stray byte, an overlong form,
// an encoded surrogate, a sequence cut short).
std::optional<std::u16string> DecodeUtf8(std::string_view utf8);

// The wide text of the interface for UTF-8 that has already been checked.
std::u16string Wide(const std::string& utf8);

// True when every character survives the device's code page: the text goes to narrow and
// back unchanged.
bool CodePageHolds(const deviceadmin::Session& session, const std::u16string& text);
// The bytes the text takes in the device's code page, without a terminator.
std::size_t CodePageBytes(const deviceadmin::Session& session, const std::u16string& text);

// Characters, for counting what a person typed.
std::size_t CodePoints(std::string_view utf8);
// "1 character", "5 characters": the length of what a person typed, in words.
std::string CharacterCount(std::string_view utf8);
// The columns a terminal gives the text: two for each East Asian wide or full-width character
// (the Japanese, Chinese and Korean names of a double-byte handheld), one for any other.
std::size_t ColumnWidth(std::string_view utf8);

}  // namespace znwlan_cli
