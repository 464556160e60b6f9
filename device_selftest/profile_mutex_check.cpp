// Every program that loads the library takes the same named mutex around changes of the
// profile list; that the name gives one object to all processes of the device is what keeps
// two programs' changes apart. The self-test holds the mutex and starts a second copy of
// itself, which must find the mutex existing and held.
#include "checks.h"

namespace selftest {
namespace {

// The name the library gives its lock (ZN_WLanAPI/src/common/profile_change_lock.cpp).
const WCHAR kMutexName[] = L"ZN_WLanAPI profile changes";
const DWORD kWaitMilliseconds = 10000;

// What the second process found, one bit each; its exit code is kChildAnswered plus them.
const DWORD kFoundExisting = 1;
const DWORD kFoundHeld = 2;
const DWORD kChildAnswered = 100;

}  // namespace

const WCHAR kMutexChildArgument[] = L"/mutex-child";

int MutexChild() {
    const HANDLE mutex = CreateMutexW(NULL, FALSE, kMutexName);
    if (mutex == NULL) return int(kChildAnswered + 8);
    DWORD found = GetLastError() == DWORD(ERROR_ALREADY_EXISTS) ? kFoundExisting : 0;
    const DWORD waited = WaitForSingleObject(mutex, 0);
    if (waited == WAIT_TIMEOUT) found |= kFoundHeld;
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) ReleaseMutex(mutex);
    CloseHandle(mutex);
    return int(kChildAnswered + found);
}

void CheckProfileMutex(Report& report) {
    Line detail;
    const HANDLE mutex = CreateMutexW(NULL, FALSE, kMutexName);
    const DWORD waited = mutex != NULL ? WaitForSingleObject(mutex, kWaitMilliseconds) : WAIT_FAILED;
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        detail << "could not take the mutex within " << long(kWaitMilliseconds) << " ms: "
               << (mutex == NULL ? "CreateMutexW failed" : "another program holds it");
        report.Result(kFailed, "profile mutex", detail);
        if (mutex != NULL) CloseHandle(mutex);
        return;
    }
    WCHAR self[260];
    const DWORD length = GetModuleFileNameW(NULL, self, sizeof self / sizeof self[0]);
    PROCESS_INFORMATION child;
    const BOOL started = length > 0 && length < sizeof self / sizeof self[0] &&
                         CreateProcessW(self, kMutexChildArgument, NULL, NULL, FALSE, 0, NULL, NULL, NULL, &child);
    const DWORD startError = started ? 0 : GetLastError();
    DWORD code = 0;
    if (started) {
        const bool ended = WaitForSingleObject(child.hProcess, 3 * kWaitMilliseconds) == WAIT_OBJECT_0;
        if (!ended || !GetExitCodeProcess(child.hProcess, &code)) code = 0;
        CloseHandle(child.hThread);
        CloseHandle(child.hProcess);
    }
    ReleaseMutex(mutex);
    CloseHandle(mutex);

    if (!started) {
        detail << "could not start a second copy of the self-test: error " << long(startError);
        report.Result(kFailed, "profile mutex", detail);
    } else if (code == kChildAnswered + kFoundExisting + kFoundHeld) {
        detail << "a second process opens the same mutex and finds it held";
        report.Result(kPassed, "profile mutex", detail);
    } else if (code < kChildAnswered || code > kChildAnswered + 8) {
        detail << "the second process did not answer within " << long(3 * kWaitMilliseconds) << " ms (exit code "
               << long(code) << ")";
        report.Result(kFailed, "profile mutex", detail);
    } else {
        detail << "the second process " << ((code - kChildAnswered) & 8 ? "could not open the mutex"
                                           : (code - kChildAnswered) & kFoundExisting ? "opened the mutex"
                                                                                       : "made a new mutex")
               << " and " << ((code - kChildAnswered) & kFoundHeld ? "found it held" : "could take it while this one held it");
        report.Result(kFailed, "profile mutex", detail);
    }
}

}  // namespace selftest
