// The device's ANSI code page: Windows-1252 by default. Characters without a mapping
// become '?', as the platform's conversion does without flags.
#pragma once

#include <cstdint>

namespace sim {

enum class CodePage : uint32_t { Windows1252 = 1252 };

char16_t AnsiToUnicode(CodePage page, uint8_t byte);
// The byte for a unit, or '?' when the code page has none.
uint8_t UnicodeToAnsi(CodePage page, char16_t unit);

}  // namespace sim
