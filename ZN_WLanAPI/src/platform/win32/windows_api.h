// The Win32 API as the Windows implementation of the seam uses it. The SDK's headers map
// RegOpenKey, RegQueryValue and their kin to their ANSI or wide forms by macro, which would
// rename the seam's own functions of the same names; the seam calls the wide *Ex forms
// explicitly, so the macros go.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#undef RegOpenKey
#undef RegCreateKey
#undef RegQueryValue
#undef RegSetValue
#undef RegDeleteValue
#undef RegDeleteKey

// Wide text at the seam is char16_t; the Win32 API takes wchar_t, which on Windows is the
// same 16-bit UTF-16 unit.
static_assert(sizeof(wchar_t) == 2 && sizeof(wchar_t) == sizeof(char16_t), "wide text is 16-bit on Windows");

namespace platform::win32 {

inline const wchar_t* Wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }
inline wchar_t* Wide(char16_t* text) { return reinterpret_cast<wchar_t*>(text); }

}  // namespace platform::win32
