// ZN_WLanAPI.dll's entry point: the loader's process attach and detach start and stop the
// library's application object, as the platform's library start-up does on the device. The
// C run-time's own start-up calls it once the library's static objects are made (see
// gcc_dll_startup.cpp for the Windows CE flavour built with GCC).
#include "api/app_shell.h"
#include "platform/platform.h"
#include "platform/win32/windows_api.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        // The library keeps nothing per thread.
        ::DisableThreadLibraryCalls(instance);
        znwlan::WlanDllAppStartup();
        break;
    case DLL_PROCESS_DETACH:
        znwlan::WlanDllAppShutdown();
        break;
    default:
        break;
    }
    return TRUE;
}

namespace platform {

// Windows keeps the registry itself: every export finds the device there, and nothing waits
// for its end.
bool ExportStarted() { return true; }
void ExportFinished() {}

}  // namespace platform
