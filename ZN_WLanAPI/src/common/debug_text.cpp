/*
 * Joins ASCII and wide pieces in one fixed stack buffer and sends it as a single debug print,
 * cutting silently what does not fit.
 */
#include "common/debug_text.h"

#include <cstddef>

#include "platform/platform.h"

namespace znwlan {
namespace {

const std::size_t kLineUnits = 256;

// Stops at 255 units to leave room for the terminator; at carries the position between pieces.
void AppendAscii(WideChar (&line)[kLineUnits], std::size_t& at, const char* text) {
    for (; *text != 0 && at + 1 < kLineUnits; ++text) line[at++] = WideChar(*text);
}

}  // namespace

void DebugPrintLine(const char* text) { DebugPrintValue(text, NULL, ""); }

void DebugPrintValue(const char* before, const WideChar* value, const char* after) {
    WideChar line[kLineUnits];
    std::size_t at = 0;
    AppendAscii(line, at, before);
    // A null value adds nothing.
    for (const WideChar* c = value; c != NULL && *c != 0 && at + 1 < kLineUnits; ++c) line[at++] = *c;
    AppendAscii(line, at, after);
    line[at] = 0;
    platform::DebugPrint(line);
}

}  // namespace znwlan
