// Windows CE's declarations of what the device self-test imports besides the library's own
// functions (selftest_imports.txt), for our builds without the device's SDK; beside
// ZN_WLanAPI/src/platform/win32/ce_declarations.h, and written, like it, from the Windows CE
// 5.0 reference pages that the list names. A build with the SDK (UNDER_CE) takes the SDK's.
#pragma once

#include "platform/win32/ce_declarations.h"

// FARPROC, "the address of the DLL's exported function".
typedef int(WINAPI* FARPROC)();

typedef struct _PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
} PROCESS_INFORMATION, *LPPROCESS_INFORMATION;

// "Not supported": always NULL, never defined.
struct _STARTUPINFOW;
typedef _STARTUPINFOW* LPSTARTUPINFOW;

ZNWLAN_COMPILE_CHECK(sizeof(PROCESS_INFORMATION) == 16, ce_PROCESS_INFORMATION_is_16_bytes);

// ---- Functions: coredll.dll --------------------------------------------------------------
extern "C" {

HINSTANCE WINAPI LoadLibraryW(LPCWSTR lpLibFileName);
FARPROC WINAPI GetProcAddressW(HMODULE hModule, LPCWSTR lpProcName);
BOOL WINAPI FreeLibrary(HMODULE hLibModule);
DWORD WINAPI GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize);
BOOL WINAPI CreateProcessW(LPCWSTR pszImageName, LPCWSTR pszCmdLine, LPSECURITY_ATTRIBUTES psaProcess,
                           LPSECURITY_ATTRIBUTES psaThread, BOOL fInheritHandles, DWORD fdwCreate,
                           LPVOID pvEnvironment, LPWSTR pszCurDir, LPSTARTUPINFOW psiStartInfo,
                           LPPROCESS_INFORMATION pProcInfo);
BOOL WINAPI GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode);
LPWSTR WINAPI GetCommandLineW(void);

}  // extern "C"
