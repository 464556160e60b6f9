// The DLL's entry point as the run-time's start-up calls it. Windows CE passes the module as
// a HANDLE ("DllMain(HANDLE hinstDLL, DWORD dwReason, LPVOID lpvReserved)"), desktop Windows
// as an HINSTANCE; either way it is the module that DisableThreadLibraryCalls takes.
#pragma once

#include "platform/win32/windows_api.h"

#ifdef _WIN32_WCE
typedef HANDLE DllModule;
#else
typedef HINSTANCE DllModule;
#endif

extern "C" BOOL WINAPI DllMain(DllModule module, DWORD reason, LPVOID reserved);
