// ZN_WLanAPI.dll's entry point: the loader's process attach and detach start and stop the
// library's application object, as the platform's library start-up does on the device. The
// C run-time's own start-up calls it once the library's static objects are made (see
// gcc_dll_startup.cpp for the Windows CE flavour built with GCC).
#include "api/app_shell.h"
#include "dll_entry/dll_main.h"

extern "C" BOOL WINAPI DllMain(DllModule module, DWORD reason, LPVOID) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        // The library keeps nothing per thread.
        ::DisableThreadLibraryCalls(static_cast<HMODULE>(module));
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
