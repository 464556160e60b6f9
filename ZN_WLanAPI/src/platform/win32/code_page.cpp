// Text in the ANSI code page of the system, converted with no flags as the device does.
#include "platform/platform.h"
#include "platform/win32/windows_api.h"

namespace platform {

int AnsiToWide(const char* source, int sourceLength, WideChar* destination, int destinationUnits) {
    return ::MultiByteToWideChar(CP_ACP, 0, source, sourceLength, destination, destinationUnits);
}

int WideToAnsi(const WideChar* source, int sourceLength, char* destination, int destinationBytes) {
    return ::WideCharToMultiByte(CP_ACP, 0, source, sourceLength, destination, destinationBytes, NULL, NULL);
}

}  // namespace platform
