// The drivers behind the device's legacy device names ("SSI1:", "NDS0:").
#include <cstddef>

#include "platform/platform.h"
#include "platform/win32/windows_api.h"

namespace platform {
namespace {

const std::size_t kDevicePathUnits = 64;

#ifdef _WIN32_WCE
// Windows CE opens a driver by its legacy name itself, "SSI1:" as it stands.
bool DevicePath(const WideChar* name, WideChar (&path)[kDevicePathUnits]) {
    std::size_t length = 0;
    while (name[length] != 0) {
        if (length + 1 >= kDevicePathUnits) return false;
        path[length] = name[length];
        ++length;
    }
    path[length] = 0;
    return true;
}
#else
// Desktop Windows reaches the same driver through the DOS device namespace as "\\.\SSI1".
// Passed as it stands, "SSI1:" would name a file in the current folder, which an OPEN_ALWAYS
// open would create. Other names go unchanged.
bool DevicePath(const WideChar* name, WideChar (&path)[kDevicePathUnits]) {
    std::size_t length = 0;
    bool plainName = true;
    while (name[length] != 0) {
        if (name[length] == L'\\') plainName = false;
        ++length;
    }
    const bool legacy = plainName && length > 1 && name[length - 1] == L':';
    const WideChar* prefix = legacy ? L"\\\\.\\" : L"";
    const std::size_t prefixLength = legacy ? 4 : 0;
    const std::size_t nameLength = legacy ? length - 1 : length;
    if (prefixLength + nameLength >= kDevicePathUnits) return false;
    for (std::size_t i = 0; i < prefixLength; ++i) path[i] = prefix[i];
    for (std::size_t i = 0; i < nameLength; ++i) path[prefixLength + i] = name[i];
    path[prefixLength + nameLength] = 0;
    return true;
}
#endif

}  // namespace

bool DeviceOpen(const WideChar* name, DeviceShare::Value share, DeviceDisposition::Value disposition,
                DeviceHandle* handle) {
    WideChar path[kDevicePathUnits];
    if (name == NULL || !DevicePath(name, path)) return false;
    const HANDLE opened = ::CreateFileW(path, GENERIC_READ | GENERIC_WRITE,
                                        share == DeviceShare::ReadWrite ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0,
                                        NULL, disposition == DeviceDisposition::OpenAlways ? OPEN_ALWAYS : OPEN_EXISTING,
                                        0, NULL);
    if (opened == INVALID_HANDLE_VALUE) return false;
    *handle = reinterpret_cast<DeviceHandle>(opened);
    return true;
}

bool DeviceControl(DeviceHandle handle, uint32_t code, const void* in, uint32_t inSize, void* out, uint32_t outSize,
                   uint32_t* returned) {
    DWORD bytes = 0;
    const BOOL done = ::DeviceIoControl(reinterpret_cast<HANDLE>(handle), code, const_cast<void*>(in), inSize, out,
                                        outSize, &bytes, NULL);
    if (returned != NULL) *returned = bytes;
    return done != FALSE;
}

void DeviceClose(DeviceHandle handle) { ::CloseHandle(reinterpret_cast<HANDLE>(handle)); }

}  // namespace platform
