// The debug print: what the device's kernel debug output shows, a debugger shows here.
#include "platform/platform.h"
#include "platform/win32/windows_api.h"

namespace platform {

void DebugPrint(const char16_t* text) { ::OutputDebugStringW(text != nullptr ? win32::Wide(text) : L""); }

}  // namespace platform
