// The start-up of the self-test when GCC builds it (our cross builds, run under Wine over the
// test coredll.dll). The program links no run-time library but what coredll.dll exports, so
// this does the little that the device run-time's start-up does for it: hand WinMain the
// command line after the program's own name, and end the process with WinMain's result. The
// self-test has no static objects to make. Visual C++ builds for the device leave this file
// out.
#include "device_api.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show);

extern "C" int WINAPI SelfTestGccStartup() {
    LPWSTR line = GetCommandLineW();
    // The program's name comes first, quoted when it holds a blank.
    if (*line == L'"') {
        for (++line; *line != 0 && *line != L'"'; ++line) {
        }
        if (*line == L'"') ++line;
    } else {
        while (*line != 0 && *line != L' ' && *line != L'\t') ++line;
    }
    while (*line == L' ' || *line == L'\t') ++line;
    return WinMain(NULL, NULL, line, 0);
}
