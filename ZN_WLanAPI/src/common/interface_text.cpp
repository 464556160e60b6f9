#include "common/interface_text.h"

#include <cstring>

#include "platform/platform.h"

namespace znwlan {

std::size_t BoundedWideLength(const char16_t* text, std::size_t limit) {
    std::size_t n = 0;
    while (n < limit && text[n] != 0) ++n;
    return n;
}

bool InterfaceToNarrow(const char16_t* text, char* narrow, std::size_t bytes) {
    std::memset(narrow, 0, bytes);
    if (platform::WideToAnsi(text, -1, narrow, int(bytes)) == 0) {
        std::memset(narrow, 0, bytes);
        return false;
    }
    return true;
}

bool InterfaceNameToNarrow(const char16_t* name, char (&narrow)[kInterfaceNameBytes]) {
    if (BoundedWideLength(name, kInterfaceNameBytes) < kInterfaceNameBytes &&
        InterfaceToNarrow(name, narrow, kInterfaceNameBytes))
        return true;
    std::memset(narrow, 0, kInterfaceNameBytes);
    return false;
}

void NarrowToInterface(const char* text, char16_t* wide, std::size_t units) {
    if (units == 0) return;
    std::size_t length = std::strlen(text);
    if (length >= units) length = units - 1;
    // Windows-1252 and the other single-byte code pages give one unit per byte, so the
    // cut text always fits with its terminator.
    if (length > 0 && platform::AnsiToWide(text, int(length), wide, int(units)) == 0) length = 0;
    wide[length] = 0;
}

}  // namespace znwlan
