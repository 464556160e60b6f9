// The device-wide lock: a named mutex, which Windows CE shares between its processes as
// desktop Windows does within a session.
#include "platform/platform.h"
#include "platform/win32/windows_api.h"

namespace platform {
namespace {

// As long as a program waits for a device folder that another program holds: a holder that
// keeps the profile list longer has hung, and the export fails rather than hang with it.
const DWORD kWaitMilliseconds = 10000;

}  // namespace

bool MutexOpen(const WideChar* name, MutexHandle* mutex) {
    const HANDLE handle = ::CreateMutexW(NULL, FALSE, name);
    if (handle == NULL) return false;
    *mutex = reinterpret_cast<MutexHandle>(handle);
    return true;
}

// A holder that ended without releasing the mutex hands it on (WAIT_ABANDONED, which CE's
// reference does not list but costs nothing to take): what it changed is the registry's
// own, each value whole, and the next export works from what is stored.
bool MutexWait(MutexHandle mutex) {
    const DWORD result = ::WaitForSingleObject(reinterpret_cast<HANDLE>(mutex), kWaitMilliseconds);
    return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}

void MutexRelease(MutexHandle mutex) { ::ReleaseMutex(reinterpret_cast<HANDLE>(mutex)); }

}  // namespace platform
