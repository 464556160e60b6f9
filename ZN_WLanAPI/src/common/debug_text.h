// The few fixed lines the library writes to the kernel debug output.
#pragma once

namespace znwlan {

// Writes the parts one after the other as one debug print (at most 255 units in all).
void DebugPrintParts(const char16_t* first, const char16_t* second = nullptr, const char16_t* third = nullptr);

}  // namespace znwlan
