// The one seam between the library and the operating system.
//
// Every service the library needs from the handheld is declared here as a thin, typed
// function with the semantics of the Win32 call it stands for, because the device is a
// Win32 system. The host build links the simulated handheld behind it; the Windows
// build links platform/win32. Wide text at this seam is UTF-16 in char16_t units.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// ---- Status codes (the Win32 error numbers the callers look at) --------------------
constexpr long kSuccess = 0;           // ERROR_SUCCESS
constexpr long kFileNotFound = 2;      // ERROR_FILE_NOT_FOUND
constexpr long kAccessDenied = 5;      // ERROR_ACCESS_DENIED
constexpr long kInvalidHandle = 6;     // ERROR_INVALID_HANDLE
constexpr long kInvalidParameter = 87; // ERROR_INVALID_PARAMETER (a key name over 255 units)
constexpr long kBufferOverflow = 111;  // ERROR_BUFFER_OVERFLOW (adapter list)
constexpr long kBadPathname = 161;     // ERROR_BAD_PATHNAME (a key path with a leading "\")
constexpr long kNoData = 232;          // ERROR_NO_DATA (adapter list: no adapter at all)
constexpr long kMoreData = 234;        // ERROR_MORE_DATA (registry query)
constexpr long kNoAccess = 998;        // ERROR_NOACCESS (registry data that is not there)
constexpr long kKeyDeleted = 1018;     // ERROR_KEY_DELETED (a handle whose key was deleted)

// ---- Registry under HKEY_LOCAL_MACHINE ----------------------------------------------
enum RegType : uint32_t {
    kRegNone = 0,
    kRegSz = 1,
    kRegExpandSz = 2,
    kRegBinary = 3,
    kRegDword = 4,
    kRegMultiSz = 7,
};

// The device ignores the access mask of an open; desktop Windows enforces it. Callers
// state what they will do with the key and the Windows build asks for those rights.
enum class KeyAccess : uint32_t {
    Query = 0,           // the device's callers pass 0: read values only
    All = 0xF003F,       // KEY_ALL_ACCESS: set and delete values
};

using RegKey = std::uintptr_t;

// Key paths are relative to HKEY_LOCAL_MACHINE: names of at most 255 units (longer is
// kInvalidParameter) joined by "\"; a leading "\" is kBadPathname, a trailing one is
// ignored. Key and value names compare without regard to letter case, by the simple upper
// case of every script ("é" is "É", "д" is "Д"; "ß" is not "SS"). A key deleted while a
// handle to it is open leaves that handle failing with kKeyDeleted, also when a key of the
// same path is made again.

// RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, access): an existing key only.
long RegOpenKey(const char16_t* path, KeyAccess access, RegKey* key);
// RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, ...): opens the key, creating it and any
// missing parents.
long RegCreateKey(const char16_t* path, RegKey* key);
// RegQueryValueExW: with data null only the type and size are reported. A buffer that is
// too small fails with kMoreData and *size set to the stored size; a stored value shorter
// than the buffer writes only its own bytes and sets *size to its length, except that a
// string value (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ) not stored with its terminating NUL
// gets one after its bytes when the buffer has room for it. A missing value leaves *type
// and *size alone, but reports a size of 0 to a query without data. Data without a size
// is kInvalidParameter.
long RegQueryValue(RegKey key, const char16_t* name, uint32_t* type, void* data, uint32_t* size);
// RegSetValueExW: stores exactly size bytes under the given type; no data with a size
// other than 0 is kNoAccess.
long RegSetValue(RegKey key, const char16_t* name, uint32_t type, const void* data, uint32_t size);
long RegDeleteValue(RegKey key, const char16_t* name);
// RegDeleteKeyW as on the device: the key goes with all its subkeys.
long RegDeleteKey(const char16_t* path);
void RegCloseKey(RegKey key);

// ---- Device I/O ---------------------------------------------------------------------
using DeviceHandle = std::uintptr_t;

enum class DeviceShare : uint32_t { None, ReadWrite };
enum class DeviceDisposition : uint32_t { OpenExisting, OpenAlways };

// CreateFileW(name, GENERIC_READ | GENERIC_WRITE, share, nullptr, disposition, 0, nullptr)
// on a device name such as "SSI1:"; false when the device is absent or refuses the open.
bool DeviceOpen(const char16_t* name, DeviceShare share, DeviceDisposition disposition,
                DeviceHandle* handle);
// One DeviceIoControl exchange with no overlapped structure.
bool DeviceControl(DeviceHandle handle, uint32_t code, const void* in, uint32_t inSize,
                   void* out, uint32_t outSize, uint32_t* returned);
void DeviceClose(DeviceHandle handle);

// ---- Time and messages --------------------------------------------------------------
void Sleep(uint32_t milliseconds);
// PeekMessageW(no window filter, whole range, PM_REMOVE); when a message was taken, passes
// it to TranslateMessage and DispatchMessageW. True when one was dispatched.
bool DispatchOnePendingMessage();

// ---- Text in the device's ANSI code page --------------------------------------------
// MultiByteToWideChar(CP_ACP, 0, ...) and WideCharToMultiByte(CP_ACP, 0, ...): a length of
// -1 converts up to and including the terminator. The result is the number of units
// written, or 0 when the destination is too small (it may then hold a partial result).
int AnsiToWide(const char* source, int sourceLength, char16_t* destination, int destinationUnits);
int WideToAnsi(const char16_t* source, int sourceLength, char* destination, int destinationBytes);

// ---- Network adapters (IP helper) ---------------------------------------------------
struct AdapterAddress {
    char name[260];       // AdapterName
    char ipAddress[16];   // first IPv4 address as dotted-decimal text
};
// GetAdaptersInfo into a buffer of bufferBytes: kSuccess and up to maxCount adapters in
// list order, kBufferOverflow when the platform's list needs more than bufferBytes, or
// kNoData when there is no adapter at all.
long ListAdapters(uint32_t bufferBytes, AdapterAddress* adapters, std::size_t maxCount,
                  std::size_t* count);

// ---- Debug output -------------------------------------------------------------------
// The kernel debug print: one text, written as it is (callers put their own "\r\n").
void DebugPrint(const char16_t* text);

// ---- Files on the device's volumes --------------------------------------------------
using FileHandle = std::uintptr_t;

// Create or truncate for writing, no sharing. The file is readable by its owner only
// where the platform has owners.
bool FileCreate(const char16_t* path, FileHandle* file);
// Open an existing file for reading, no sharing.
bool FileOpenRead(const char16_t* path, FileHandle* file);
// WriteFile / ReadFile: false on an error; a read at the end of the file succeeds with
// fewer bytes (0 at the end).
bool FileWrite(FileHandle file, const void* data, uint32_t size, uint32_t* written);
bool FileRead(FileHandle file, void* data, uint32_t size, uint32_t* read);
// Flushes and closes; false when the data could not be put on the volume.
bool FileClose(FileHandle file);
// Puts source in place of target on the same volume in one step (target may exist).
bool FileReplace(const char16_t* source, const char16_t* target);
bool FileDelete(const char16_t* path);

// ---- Window class -------------------------------------------------------------------
using WindowProcedure = std::intptr_t (*)(void* window, uint32_t message, std::uintptr_t wParam,
                                          std::intptr_t lParam);
struct WindowClass {
    uint32_t style;
    WindowProcedure procedure;
    int classExtraBytes;
    int windowExtraBytes;
    void* instance;        // null: the class belongs to no module handle
    const char16_t* className;
};
// RegisterClassW with no icon, cursor, brush or menu; false when it fails.
bool RegisterWindowClass(const WindowClass& windowClass);
std::intptr_t DefaultWindowProcedure(void* window, uint32_t message, std::uintptr_t wParam,
                                     std::intptr_t lParam);

// ---- Call boundary ------------------------------------------------------------------
// Every export calls ExportStarted as it begins and, when that said true, ExportFinished as
// it returns. The device needs neither and always says true. The host's device folders take
// the folder's lock and catch up with what other programs changed at the start, and keep
// this export's changes at the end; false there means the folder cannot be used (it is
// damaged), and the export then returns its failure result without doing anything.
bool ExportStarted();
void ExportFinished();

}  // namespace platform
