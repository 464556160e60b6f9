// The debug print: what the device's kernel debug output shows, a debugger shows here.
#include <cstddef>

#include "platform/platform.h"
#include "platform/win32/windows_api.h"

namespace platform {

#ifdef _WIN32_WCE

namespace {

// NKDbgPrintfW formats into a buffer of its own that holds less than 128 units; a longer
// text goes out in pieces, never splitting a surrogate pair.
const std::size_t kPieceUnits = 127;

bool IsHighSurrogate(WideChar unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

}  // namespace

void DebugPrint(const WideChar* text) {
    if (text == NULL) return;
    WideChar piece[kPieceUnits + 1];
    while (*text != 0) {
        std::size_t length = 0;
        while (length < kPieceUnits && text[length] != 0) ++length;
        if (length == kPieceUnits && text[length] != 0 && IsHighSurrogate(text[length - 1])) --length;
        for (std::size_t i = 0; i < length; ++i) piece[i] = text[i];
        piece[length] = 0;
        // The text is the argument, never the format: a "%" in it is printed as it is.
        ::NKDbgPrintfW(L"%s", piece);
        text += length;
    }
}

#else

void DebugPrint(const WideChar* text) { ::OutputDebugStringW(text != NULL ? text : L""); }

#endif

}  // namespace platform
