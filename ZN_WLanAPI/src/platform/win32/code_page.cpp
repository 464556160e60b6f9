// Text in the ANSI code page of the system, converted with no flags as the device does.
#include "platform/platform.h"
#include "platform/win32/windows_api.h"

namespace platform {

int AnsiToWide(const char* source, int sourceLength, char16_t* destination, int destinationUnits) {
    return ::MultiByteToWideChar(CP_ACP, 0, source, sourceLength, win32::Wide(destination), destinationUnits);
}

int WideToAnsi(const char16_t* source, int sourceLength, char* destination, int destinationBytes) {
    return ::WideCharToMultiByte(CP_ACP, 0, win32::Wide(source), sourceLength, destination, destinationBytes, nullptr,
                                 nullptr);
}

}  // namespace platform
