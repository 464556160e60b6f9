// The device's ANSI code page: Windows-1252 by default, or any other ANSI code page that
// Windows CE devices ship with: the single-byte 874 and 1250 to 1258, the double-byte 932
// (Japanese), 936 (Simplified Chinese), 949 (Korean) and 950 (Traditional Chinese). The
// mappings are the C library's tables of those code pages (the single-byte ones compiled in
// from them); the rules around them are the platform's conversions without flags.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sim {

enum class CodePage : uint32_t { Windows1252 = 1252 };

bool IsAnsiCodePage(uint32_t page);
// An ANSI code page whose tables this machine has: every single-byte one, and a double-byte
// one when the C library has its converter.
bool CodePageAvailable(CodePage page);
// "874, 932, 936, 949, 950 and 1250 to 1258", for messages that name the choice.
const char* AnsiCodePageChoices();

// MultiByteToWideChar(page, 0, ...) over the whole text. A double-byte lead followed by a
// byte that ends no character of the code page, or by nothing, gives the code page's
// default character in the place of both; a terminator is never taken as a trail byte.
std::u16string AnsiToUnicode(CodePage page, std::string_view bytes);
// WideCharToMultiByte(page, 0, ..., NULL, NULL): '?' for each unit the code page lacks.
std::string UnicodeToAnsi(CodePage page, std::u16string_view units);

}  // namespace sim
