// The Win32 API as the Windows implementation of the seam uses it, in two flavours:
//
// - desktop Windows (the default), whose DLLs are kernel32, advapi32, user32 and the rest;
// - Windows CE, selected by _WIN32_WCE, which the device's compiler defines (and our CMake
//   option ZNWLAN_WINDOWS_CE for the cross builds). There the library imports only from
//   coredll.dll and iphlpapi.dll, and only what ce_imports.txt beside this file lists: no
//   ANSI function, no current folder (every path is absolute), and the calls CE has in place
//   of MoveFileExW, RegDeleteTreeW and OutputDebugStringW.
//
// The device's build has its SDK (UNDER_CE) and takes the SDK's headers. Our builds of the CE
// flavour have none and take CE's declarations as we wrote them (ce_declarations.h), not the
// desktop's, so that a call that CE declares otherwise does not compile.
#pragma once

#if defined(_WIN32_WCE) && !defined(UNDER_CE)
#define ZNWLAN_OWN_CE_DECLARATIONS
#include "platform/win32/ce_declarations.h"
#else

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// The SDK's headers map RegOpenKey, RegQueryValue and their kin to their ANSI or wide forms
// by macro, which would rename the seam's own functions of the same names; the seam calls
// the wide *Ex forms explicitly, so the macros go.
#undef RegOpenKey
#undef RegCreateKey
#undef RegQueryValue
#undef RegSetValue
#undef RegDeleteValue
#undef RegDeleteKey

// The kernel debug print: the device's SDK declares it in dbgapi.h.
#if defined(UNDER_CE)
#include <dbgapi.h>
#endif

#endif

#include "common/compile_check.h"

// Wide text at the seam is wchar_t, which on Windows is the API's own 16-bit UTF-16 unit.
ZNWLAN_COMPILE_CHECK(sizeof(wchar_t) == 2, wide_text_is_16_bit_on_windows);
