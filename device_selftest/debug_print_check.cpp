// The library writes its few debug lines with NKDbgPrintfW, the text always as the argument of
// "%s", a longer text in pieces of 127 units (the call's buffer holds fewer than 128). The
// self-test prints the library's longest line, with the longest address it can carry, and a
// piece of 127 units; a debugger or the debug serial port must show both whole.
#include "checks.h"

namespace selftest {
namespace {

const int kPieceUnits = 127;

}  // namespace

void CheckDebugPrint(Report& report) {
    const WCHAR longest[] = L"---->[WLAN_IpConfigStaticSetting] staticIp : 255.255.255.255\r\n";
    NKDbgPrintfW(L"%s", longest);

    WCHAR piece[kPieceUnits + 1];
    const WCHAR start[] = L"ZN_WLanAPI self-test: a piece of 127 units, ending in a bar ";
    int length = 0;
    for (; start[length] != 0; ++length) piece[length] = start[length];
    while (length < kPieceUnits - 1) piece[length++] = L'.';
    piece[length++] = L'|';
    piece[length] = 0;
    NKDbgPrintfW(L"%s", piece);

    Line detail;
    detail << "returned after the library's longest line (" << long(sizeof longest / sizeof longest[0] - 1)
           << " units) and a piece of " << long(length) << "; the debug output must show both whole";
    report.Result(kPassed, "NKDbgPrintfW", detail);
}

}  // namespace selftest
