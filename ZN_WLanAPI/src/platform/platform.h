// The one seam between the library and the operating system.
//
// Every service the library needs from the handheld is declared here as a thin, typed
// function with the semantics of the Win32 call it stands for, because the device is a
// Win32 system. The host build links the simulated handheld behind it; the Windows
// build links platform/win32. The seam is C++03, as the device's compiler takes it, and the
// core and the simulated handheld (C++17) see exactly the same types in it.
#pragma once

#include <cstddef>

#include "ZN_WLanAPI_stdint.h"

namespace platform {

// Wide text at this seam is UTF-16: the Win32 API's own wchar_t on Windows, where it is 16
// bits, and a plain 16-bit unit elsewhere.
#ifdef _WIN32
typedef wchar_t WideChar;
#else
typedef uint16_t WideChar;
#endif

// ---- Status codes (the Win32 error numbers the callers look at) --------------------
const long kSuccess = 0;           // ERROR_SUCCESS
const long kFileNotFound = 2;      // ERROR_FILE_NOT_FOUND
const long kAccessDenied = 5;      // ERROR_ACCESS_DENIED
const long kInvalidHandle = 6;     // ERROR_INVALID_HANDLE
const long kInvalidParameter = 87; // ERROR_INVALID_PARAMETER (a key name over 255 units)
const long kBufferOverflow = 111;  // ERROR_BUFFER_OVERFLOW (adapter list)
const long kBadPathname = 161;     // ERROR_BAD_PATHNAME (a key path with a leading "\")
const long kNoData = 232;          // ERROR_NO_DATA (adapter list: no adapter at all)
const long kMoreData = 234;        // ERROR_MORE_DATA (registry query)
const long kNoAccess = 998;        // ERROR_NOACCESS (registry data that is not there)
const long kKeyDeleted = 1018;     // ERROR_KEY_DELETED (a handle whose key was deleted)

// ---- Registry under HKEY_LOCAL_MACHINE ----------------------------------------------
enum RegType {
    kRegNone = 0,
    kRegSz = 1,
    kRegExpandSz = 2,
    kRegBinary = 3,
    kRegDword = 4,
    kRegMultiSz = 7
};

// The device ignores the access mask of an open; desktop Windows enforces it. Callers
// state what they will do with the key and the Windows build asks for those rights.
struct KeyAccess {
    enum Value {
        Query = 0,       // the device's callers pass 0: read values only
        All = 0xF003F    // KEY_ALL_ACCESS: set and delete values
    };
};

typedef uintptr_t RegKey;

// Key paths are relative to HKEY_LOCAL_MACHINE: names of at most 255 units (longer is
// kInvalidParameter) joined by "\"; a leading "\" is kBadPathname, a trailing one is
// ignored. Key and value names compare without regard to letter case, by the simple upper
// case of every script ("é" is "É", "д" is "Д"; "ß" is not "SS"). A key deleted while a
// handle to it is open leaves that handle failing with kKeyDeleted, also when a key of the
// same path is made again.

// RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, access): an existing key only.
long RegOpenKey(const WideChar* path, KeyAccess::Value access, RegKey* key);
// RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, ...): opens the key, creating it and any
// missing parents.
long RegCreateKey(const WideChar* path, RegKey* key);
// RegQueryValueExW: with data null only the type and size are reported. A buffer that is
// too small fails with kMoreData and *size set to the stored size; a stored value shorter
// than the buffer writes only its own bytes and sets *size to its length, except that a
// string value (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ) not stored with its terminating NUL
// gets one after its bytes when the buffer has room for it. A missing value leaves *type
// and *size alone, but reports a size of 0 to a query without data. Data without a size
// is kInvalidParameter.
long RegQueryValue(RegKey key, const WideChar* name, uint32_t* type, void* data, uint32_t* size);
// RegSetValueExW: stores exactly size bytes under the given type; no data with a size
// other than 0 is kNoAccess.
long RegSetValue(RegKey key, const WideChar* name, uint32_t type, const void* data, uint32_t size);
long RegDeleteValue(RegKey key, const WideChar* name);
// RegDeleteKeyW as on the device: the key goes with all its subkeys.
long RegDeleteKey(const WideChar* path);
void RegCloseKey(RegKey key);

// ---- Device I/O ---------------------------------------------------------------------
typedef uintptr_t DeviceHandle;

struct DeviceShare {
    enum Value { None, ReadWrite };
};
struct DeviceDisposition {
    enum Value { OpenExisting, OpenAlways };
};

// CreateFileW(name, GENERIC_READ | GENERIC_WRITE, share, NULL, disposition, 0, NULL)
// on a device name such as "SSI1:"; false when the device is absent or refuses the open.
bool DeviceOpen(const WideChar* name, DeviceShare::Value share, DeviceDisposition::Value disposition,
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
int AnsiToWide(const char* source, int sourceLength, WideChar* destination, int destinationUnits);
int WideToAnsi(const WideChar* source, int sourceLength, char* destination, int destinationBytes);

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
void DebugPrint(const WideChar* text);

// ---- Files on the device's volumes --------------------------------------------------
typedef uintptr_t FileHandle;

// Create or truncate for writing, no sharing. The file is readable by its owner only
// where the platform has owners.
bool FileCreate(const WideChar* path, FileHandle* file);
// Open an existing file for reading, no sharing.
bool FileOpenRead(const WideChar* path, FileHandle* file);
// WriteFile / ReadFile: false on an error; a read at the end of the file succeeds with
// fewer bytes (0 at the end).
bool FileWrite(FileHandle file, const void* data, uint32_t size, uint32_t* written);
bool FileRead(FileHandle file, void* data, uint32_t size, uint32_t* read);
// Flushes and closes; false when the data could not be put on the volume.
bool FileClose(FileHandle file);
// Puts source in place of target on the same volume (target may exist). Desktop Windows does
// it in one step (MoveFileExW). Windows CE has no such call on a flash volume: the target is
// deleted, then source renamed to it, so a power loss between the two leaves no file under
// target and the complete new one under source's name.
bool FileReplace(const WideChar* source, const WideChar* target);
bool FileDelete(const WideChar* path);

// ---- Working memory -------------------------------------------------------------------
// malloc and free of the device's C run-time (coredll.dll's on Windows CE): a block of at
// least `bytes` bytes, aligned for any record, or null when the heap has no room for it. The
// core keeps its large working records there, off its threads' 64 KB stacks. Free takes null.
void* MemoryAllocate(std::size_t bytes);
void MemoryFree(void* block);

// ---- Window class -------------------------------------------------------------------
typedef intptr_t (*WindowProcedure)(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
struct WindowClass {
    uint32_t style;
    WindowProcedure procedure;
    int classExtraBytes;
    int windowExtraBytes;
    void* instance;        // null: the class belongs to no module handle
    const WideChar* className;
};
// RegisterClassW with no icon, cursor, brush or menu; false when it fails.
bool RegisterWindowClass(const WindowClass& windowClass);
intptr_t DefaultWindowProcedure(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// ---- Values and locks that threads share ----------------------------------------------
// Callers may use the library from several threads at once; what the library keeps for the
// whole process is shared between them through these services alone.
//
// A 32-bit value that threads share (Win32's LONG), read and changed only through the three
// calls below: each is one indivisible step with a full memory barrier, as the Interlocked
// functions are. It must be aligned on 32 bits, as every variable of its type is.
#ifdef _WIN32
typedef long SharedLong;
#else
typedef int32_t SharedLong;
#endif
// InterlockedIncrement: adds one and returns the sum.
SharedLong AtomicIncrement(volatile SharedLong* value);
// InterlockedExchange: stores newValue and returns the value it replaced.
SharedLong AtomicExchange(volatile SharedLong* value, SharedLong newValue);
// InterlockedCompareExchange: stores newValue only when the value equals expected; returns the
// value found, whether or not it was replaced (with newValue equal to expected: a plain read).
SharedLong AtomicCompareExchange(volatile SharedLong* value, SharedLong newValue, SharedLong expected);

// A CRITICAL_SECTION: one thread at a time holds it, and the thread that holds it may enter it
// again, leaving it as often as it entered.
struct CriticalSectionObject;  // the platform's own
typedef CriticalSectionObject* CriticalSection;
// A section made with InitializeCriticalSection that the platform keeps for the life of the
// process; never null. The core makes its sections while the program's static objects are
// being made, so this relies on none of the platform's own static objects.
CriticalSection NewCriticalSection();
// EnterCriticalSection: waits until no other thread holds the section, then holds it.
void EnterSection(CriticalSection section);
// LeaveCriticalSection: gives up one entry by the thread that holds the section.
void LeaveSection(CriticalSection section);

// ---- A lock that every program of the device shares -------------------------------------
// A named mutex: every program that opens the same name holds one and the same lock, and the
// thread that holds it may wait for it again, releasing it as often as it waited.
typedef uintptr_t MutexHandle;
// CreateMutexW(NULL, FALSE, name): the mutex of that name, made by the first program that
// asks for it. False when the platform has none to give. The handle lasts for the process.
bool MutexOpen(const WideChar* name, MutexHandle* mutex);
// WaitForSingleObject(mutex, 10000): true once the calling thread holds the mutex, also when
// a holder ended without releasing it (WAIT_ABANDONED: the mutex is the waiter's). False when
// the wait fails or another holder keeps it 10 seconds, as long as a program waits for a
// device folder; the host's device folders give up after their busy timeout, as they do
// waiting for the folder itself. The caller then fails without changing anything.
bool MutexWait(MutexHandle mutex);
// ReleaseMutex: gives up one wait of the thread that holds the mutex.
void MutexRelease(MutexHandle mutex);

// ---- Call boundary ------------------------------------------------------------------
// Every export calls ExportStarted as it begins and, when that said true, ExportFinished as
// it returns. The device needs neither and always says true. The host's device folders take
// the folder's lock and catch up with what other programs changed at the start, and keep
// this export's changes at the end; false there means the folder cannot be used (it is
// damaged), and the export then returns its failure result without doing anything.
bool ExportStarted();
void ExportFinished();

}  // namespace platform
