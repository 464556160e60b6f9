// The few fixed lines the library writes to the kernel debug output.
#pragma once

#include "common/wide_name.h"

namespace znwlan {

// Writes the ASCII text as one debug print (at most 255 characters).
void DebugPrintLine(const char* text);
// Writes before, the wide value and after one after the other as one debug print (at most
// 255 units in all).
void DebugPrintValue(const char* before, const WideChar* value, const char* after);

}  // namespace znwlan
