// The registry under HKEY_LOCAL_MACHINE. The device ignores the access mask of an open (and
// wants 0 there); desktop Windows enforces it, so there each open asks for the rights its
// caller said it needs.
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/win32/windows_api.h"

namespace platform {
namespace {

HKEY Handle(RegKey key) { return reinterpret_cast<HKEY>(key); }

#ifdef _WIN32_WCE
// Windows CE does not support an access mask and asks for 0: every handle may read, set and
// delete values.
REGSAM Rights(KeyAccess::Value) { return 0; }
const REGSAM kCreateRights = 0;
#else
REGSAM Rights(KeyAccess::Value access) { return access == KeyAccess::All ? KEY_ALL_ACCESS : KEY_READ; }
const REGSAM kCreateRights = KEY_ALL_ACCESS;
#endif

bool IsStringType(uint32_t type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

}  // namespace

long RegOpenKey(const WideChar* path, KeyAccess::Value access, RegKey* key) {
    HKEY opened = NULL;
    const LONG status = ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, Rights(access), &opened);
    if (status == ERROR_SUCCESS) *key = reinterpret_cast<RegKey>(opened);
    return status;
}

long RegCreateKey(const WideChar* path, RegKey* key) {
    HKEY created = NULL;
    DWORD disposition = 0;
    const LONG status = ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, NULL, REG_OPTION_NON_VOLATILE, kCreateRights,
                                          NULL, &created, &disposition);
    if (status == ERROR_SUCCESS) *key = reinterpret_cast<RegKey>(created);
    return status;
}

long RegQueryValue(RegKey key, const WideChar* name, uint32_t* type, void* data, uint32_t* size) {
    // DWORD may be a type of its own; Windows writes type and size only in the cases it
    // documents, so whatever it left is handed back as it stands.
    DWORD storedType = type != NULL ? *type : 0;
    DWORD bytes = size != NULL ? *size : 0;
    const LONG status = ::RegQueryValueExW(Handle(key), name, NULL, type != NULL ? &storedType : NULL,
                                           static_cast<BYTE*>(data), size != NULL ? &bytes : NULL);
    if (type != NULL) *type = storedType;
    if (size != NULL) *size = bytes;
    return status;
}

long RegSetValue(RegKey key, const WideChar* name, uint32_t type, const void* data, uint32_t size) {
    const BYTE* bytes = static_cast<const BYTE*>(data);
    // Given a string without its terminating NUL, RegSetValueExW looks at the unit after the
    // data (and, for a single byte, the one before it) and stores one unit more when that
    // unit is NUL. The seam stores exactly the caller's bytes: such a string goes through a
    // copy framed by units that are not NUL.
    const bool unterminated = IsStringType(type) && bytes != NULL && size > 0 &&
                              (size % 2 != 0 || bytes[size - 1] != 0 || bytes[size - 2] != 0);
    if (!unterminated) return ::RegSetValueExW(Handle(key), name, 0, type, bytes, size);
    const std::size_t kFrame = 2;
    BYTE* framed = static_cast<BYTE*>(std::malloc(size + 2 * kFrame));
    if (framed == NULL) return ERROR_NOT_ENOUGH_MEMORY;
    std::memset(framed, 0xFF, size + 2 * kFrame);
    std::memcpy(framed + kFrame, bytes, size);
    const LONG status = ::RegSetValueExW(Handle(key), name, 0, type, framed + kFrame, size);
    std::free(framed);
    return status;
}

long RegDeleteValue(RegKey key, const WideChar* name) { return ::RegDeleteValueW(Handle(key), name); }

long RegDeleteKey(const WideChar* path) {
    // An empty path would name HKEY_LOCAL_MACHINE itself, whose subkeys a tree delete would
    // empty before failing: refused here as the device refuses it.
    if (path == NULL || *path == 0) return kAccessDenied;
#ifdef _WIN32_WCE
    // The device's RegDeleteKeyW takes the subkeys along.
    return ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, path);
#else
    // Desktop Windows' RegDeleteKeyW refuses a key that has subkeys; RegDeleteTreeW deletes
    // the key with all of them, as the device does.
    return ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, path);
#endif
}

void RegCloseKey(RegKey key) { ::RegCloseKey(Handle(key)); }

}  // namespace platform
