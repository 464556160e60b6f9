// The device-wide lock: a named mutex, which Windows CE shares between its processes as
// desktop Windows does within a session.
#include "platform/platform.h"
#include "platform/win32/windows_api.h"

namespace platform {

bool MutexOpen(const WideChar* name, MutexHandle* mutex) {
    const HANDLE handle = ::CreateMutexW(NULL, FALSE, name);
    if (handle == NULL) return false;
    *mutex = reinterpret_cast<MutexHandle>(handle);
    return true;
}

// A holder that ended without releasing the mutex hands it on (WAIT_ABANDONED, which CE's
// reference does not list but costs nothing to take): what it changed is the registry's
// own, each value whole.
bool MutexWait(MutexHandle mutex) {
    const DWORD result = ::WaitForSingleObject(reinterpret_cast<HANDLE>(mutex), INFINITE);
    return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}

void MutexRelease(MutexHandle mutex) { ::ReleaseMutex(reinterpret_cast<HANDLE>(mutex)); }

}  // namespace platform
