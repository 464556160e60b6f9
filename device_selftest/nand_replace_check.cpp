// The backup files live on the flash volume "\Nand". CE's MoveFileW refuses an existing
// target ("The new name must not already exist"), so the library replaces a backup file by
// deleting the old one, then moving the new one onto its name. The self-test checks both on
// \Nand itself, with files of its own that it deletes again.
#include <cstring>

#include "checks.h"

namespace selftest {
namespace {

const WCHAR kOld[] = L"\\Nand\\ZN_selftest.old";
const WCHAR kNew[] = L"\\Nand\\ZN_selftest.new";

bool Put(const WCHAR* path, const char* text) {
    const HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL done = WriteFile(file, text, DWORD(std::strlen(text)), &written, NULL);
    return CloseHandle(file) && done && written == std::strlen(text);
}

// The file's first bytes as text; "" when it cannot be read.
void Get(const WCHAR* path, char (&text)[8]) {
    std::memset(text, 0, sizeof text);
    const HANDLE file = CreateFileW(path, GENERIC_READ, 0, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD read = 0;
    ReadFile(file, text, sizeof text - 1, &read, NULL);
    CloseHandle(file);
}

bool Holds(const WCHAR* path, const char* expected) {
    char text[8];
    Get(path, text);
    return std::strcmp(text, expected) == 0;
}

}  // namespace

void CheckNandReplace(Report& report) {
    Line detail;
    if (!Put(kOld, "old") || !Put(kNew, "new")) {
        detail << "could not write " << kOld << " and " << kNew << ": error " << long(GetLastError());
        report.Result(kFailed, "MoveFileW on \\Nand", detail);
        DeleteFileW(kOld);
        DeleteFileW(kNew);
        return;
    }
    const BOOL moved = MoveFileW(kNew, kOld);
    const DWORD error = moved ? 0 : GetLastError();
    const bool kept = Holds(kOld, "old") && Holds(kNew, "new");
    if (!moved && error == DWORD(ERROR_ALREADY_EXISTS) && kept) {
        detail << "refuses an existing target (error 183), both files kept";
        report.Result(kPassed, "MoveFileW on \\Nand", detail);
    } else {
        if (moved)
            detail << "moved onto an existing target";
        else
            detail << "refused an existing target with error " << long(error);
        detail << (kept ? ", both files kept" : ", a file changed");
        report.Result(kFailed, "MoveFileW on \\Nand", detail);
    }

    Line replace;
    Put(kOld, "old");
    Put(kNew, "new");
    const bool done = DeleteFileW(kOld) && MoveFileW(kNew, kOld);
    const DWORD replaceError = done ? 0 : GetLastError();
    if (done && Holds(kOld, "new") && !Holds(kNew, "new")) {
        replace << "deleting the old file, then moving the new one onto its name, works";
        report.Result(kPassed, "the library's replace on \\Nand", replace);
    } else {
        replace << "deleting, then moving failed: error " << long(replaceError);
        report.Result(kFailed, "the library's replace on \\Nand", replace);
    }
    DeleteFileW(kOld);
    DeleteFileW(kNew);
}

}  // namespace selftest
