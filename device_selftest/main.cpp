// The device self-test: what only the handheld itself can show about the library, checked on
// the handheld with its own ZN_WLanAPI.dll. It prints one line for each assumption, PASS or
// FAIL (or OBSERVED, where the library assumes nothing and the line tells what the device
// does), and a summary; the exit code is the number of failed checks. docs/device-build.md
// says what each failing line means.
//
//   ZN_WLanAPI_selftest.exe [report file]     (default \ZN_WLanAPI_selftest.txt)
#include "checks.h"

using namespace selftest;

namespace {

const WCHAR kDefaultReport[] = L"\\ZN_WLanAPI_selftest.txt";

bool StartsWith(const WCHAR* text, const WCHAR* start) {
    for (; *start != 0; ++text, ++start)
        if (*text != *start) return false;
    return true;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int) {
    if (commandLine != NULL && StartsWith(commandLine, kMutexChildArgument)) return MutexChild();
    const WCHAR* path = commandLine != NULL && *commandLine != 0 ? commandLine : kDefaultReport;

    Report report(path);
    Line heading;
    heading << "ZN_WLanAPI device self-test, report " << path << (report.fileOpen() ? "" : " (cannot be written)");
    report.Heading(heading);

    Library library;
    Line loaded;
    if (library.module() == NULL) {
        loaded << "LoadLibraryW(ZN_WLanAPI.dll) failed: error " << long(library.loadError());
        report.Result(kFailed, "loading the library", loaded);
    } else {
        WCHAR where[260];
        const DWORD length = GetModuleFileNameW(library.module(), where, sizeof where / sizeof where[0]);
        loaded << "ZN_WLanAPI.dll from " << (length > 0 ? where : L"(unknown)");
        report.Result(kObserved, "loading the library", loaded);
        CheckExportsByOrdinal(report, library);
        CheckScrambler(report, library);
    }
    CheckRegistryTreeDelete(report);
    CheckDebugPrint(report);
    CheckNandReplace(report);
    CheckProfileMutex(report);
    return report.Summary();
}
