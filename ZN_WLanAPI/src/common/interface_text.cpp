#include "common/interface_text.h"

#include <cstring>

#include "common/wide_name.h"
#include "platform/platform.h"

namespace znwlan {

std::size_t BoundedWideLength(const WideChar* text, std::size_t limit) {
    std::size_t n = 0;
    while (n < limit && text[n] != 0) ++n;
    return n;
}

bool InterfaceToNarrow(const WideChar* text, char* narrow, std::size_t bytes) {
    std::memset(narrow, 0, bytes);
    if (platform::WideToAnsi(text, -1, narrow, int(bytes)) == 0) {
        std::memset(narrow, 0, bytes);
        return false;
    }
    return true;
}

namespace {

// Without flags the conversion puts '?', or a look-alike ("A" for an A with a macron), in the
// place of a character the code page lacks, and reports nothing: not even the flag for its
// default character tells of a look-alike. Only a text that converts back to the very same
// units was converted exactly.
bool ConvertsBack(const WideChar* wide, std::size_t length, const char* narrow) {
    WideChar back[kInterfaceNameBytes];
    const int units = platform::AnsiToWide(narrow, -1, back, int(kInterfaceNameBytes));
    return units == int(length + 1) && std::memcmp(back, wide, (length + 1) * sizeof(WideChar)) == 0;
}

}  // namespace

bool InterfaceNameToNarrow(const WideChar* name, char (&narrow)[kInterfaceNameBytes]) {
    // Two names that the code page cannot tell apart must not become one stored name.
    const std::size_t length = BoundedWideLength(name, kInterfaceNameBytes);
    if (length < kInterfaceNameBytes && InterfaceToNarrow(name, narrow, kInterfaceNameBytes) &&
        ConvertsBack(name, length, narrow))
        return true;
    std::memset(narrow, 0, kInterfaceNameBytes);
    return false;
}

void NarrowToInterface(const char* text, WideChar* wide, std::size_t units) {
    if (units == 0) return;
    std::size_t length = std::strlen(text);
    if (length >= units) length = units - 1;
    // No code page gives more units than bytes, so the cut text always fits with its
    // terminator; a double-byte one gives fewer, and the text ends where the conversion
    // ended, or the caller's own units would show before the terminator.
    int converted = 0;
    if (length > 0) converted = platform::AnsiToWide(text, int(length), wide, int(units));
    wide[converted] = 0;
}

}  // namespace znwlan
