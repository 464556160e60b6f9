// ZN_WLanAPI.dll as the Windows tests use it: loaded from the test program's folder for one
// test and unloaded after it, so that every test meets the library as just loaded, with
// DllMain run on each load and unload. The exports' calls of the test program go to the
// copy loaded at the time.
#pragma once

#include "platform/win32/windows_api.h"

namespace win32test {

// False, with the reason on stderr, when the DLL cannot be loaded.
bool LoadLibraryUnderTest();
void UnloadLibraryUnderTest();
HMODULE LibraryUnderTest();

}  // namespace win32test
