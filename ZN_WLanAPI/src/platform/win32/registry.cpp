// The registry under HKEY_LOCAL_MACHINE. The device ignores the access mask of an open;
// desktop Windows enforces it, so each open asks for the rights its caller said it needs.
#include <cstring>
#include <memory>
#include <new>

#include "platform/platform.h"
#include "platform/win32/windows_api.h"

namespace platform {
namespace {

using win32::Wide;

HKEY Handle(RegKey key) { return reinterpret_cast<HKEY>(key); }

REGSAM Rights(KeyAccess access) { return access == KeyAccess::All ? KEY_ALL_ACCESS : KEY_READ; }

}  // namespace

long RegOpenKey(const char16_t* path, KeyAccess access, RegKey* key) {
    HKEY opened = nullptr;
    const LONG status = ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, Wide(path), 0, Rights(access), &opened);
    if (status == ERROR_SUCCESS) *key = reinterpret_cast<RegKey>(opened);
    return status;
}

long RegCreateKey(const char16_t* path, RegKey* key) {
    HKEY created = nullptr;
    const LONG status = ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, Wide(path), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                          KEY_ALL_ACCESS, nullptr, &created, nullptr);
    if (status == ERROR_SUCCESS) *key = reinterpret_cast<RegKey>(created);
    return status;
}

long RegQueryValue(RegKey key, const char16_t* name, uint32_t* type, void* data, uint32_t* size) {
    // DWORD is a distinct 32-bit type here; Windows writes type and size only in the cases
    // it documents, so whatever it left is handed back as it stands.
    DWORD storedType = type != nullptr ? *type : 0;
    DWORD bytes = size != nullptr ? *size : 0;
    const LONG status = ::RegQueryValueExW(Handle(key), Wide(name), nullptr, type != nullptr ? &storedType : nullptr,
                                           static_cast<BYTE*>(data), size != nullptr ? &bytes : nullptr);
    if (type != nullptr) *type = storedType;
    if (size != nullptr) *size = bytes;
    return status;
}

long RegSetValue(RegKey key, const char16_t* name, uint32_t type, const void* data, uint32_t size) {
    const auto* bytes = static_cast<const BYTE*>(data);
    // Given a string without its terminating NUL, RegSetValueExW looks at the unit after the
    // data (and, for a single byte, the one before it) and stores one unit more when that
    // unit is NUL. The seam stores exactly the caller's bytes: such a string goes through a
    // copy framed by units that are not NUL.
    const bool unterminated = (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ) && bytes != nullptr &&
                              size > 0 && (size % 2 != 0 || bytes[size - 1] != 0 || bytes[size - 2] != 0);
    if (!unterminated) return ::RegSetValueExW(Handle(key), Wide(name), 0, type, bytes, size);
    constexpr std::size_t kFrame = 2;
    std::unique_ptr<BYTE[]> framed(new (std::nothrow) BYTE[size + 2 * kFrame]);
    if (framed == nullptr) return ERROR_NOT_ENOUGH_MEMORY;
    std::memset(framed.get(), 0xFF, size + 2 * kFrame);
    std::memcpy(framed.get() + kFrame, bytes, size);
    return ::RegSetValueExW(Handle(key), Wide(name), 0, type, framed.get() + kFrame, size);
}

long RegDeleteValue(RegKey key, const char16_t* name) { return ::RegDeleteValueW(Handle(key), Wide(name)); }

long RegDeleteKey(const char16_t* path) {
    // The device's RegDeleteKeyW takes the subkeys along; Windows' refuses a key that has
    // any. An empty path would name HKEY_LOCAL_MACHINE itself, whose subkeys RegDeleteTreeW
    // would empty before failing: refused here as the device refuses it.
    if (path == nullptr || *path == 0) return kAccessDenied;
    return ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, Wide(path));
}

void RegCloseKey(RegKey key) { ::RegCloseKey(Handle(key)); }

}  // namespace platform
