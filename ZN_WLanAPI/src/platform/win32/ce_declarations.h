// Windows CE's declarations of what ZN_WLanAPI.dll imports, for the builds of the CE flavour
// that have no device SDK: our cross builds and the Visual C++ 2008 dialect check. A build
// with the device's SDK (UNDER_CE) takes the SDK's own headers instead.
//
// Written from the Windows CE 5.0 reference pages that ce_imports.txt names beside each
// function. It declares exactly the functions of that list (a test compares the two, and the
// "@N" of an entry with the arguments declared here), and the types and constants that they
// and the library's calls of them need, as CE declares them where CE and the desktop differ:
//
// - the Interlocked functions take LPLONG, without volatile;
// - WNDCLASS names the module as a HANDLE; DispatchMessage returns a LONG, WPARAM is a UINT
//   and LPARAM a LONG;
// - the Unicode functions are the only ones: "...W" names, wide strings.
//
// Handles of different kinds are distinct types (HKEY, HWND, HINSTANCE), as STRICT makes
// them, so that a call that passes one for another does not compile.
#pragma once

#include <stddef.h>

#include "common/compile_check.h"

// ---- Conventions ---------------------------------------------------------------------
// On the handheld's ARM processor there is one calling convention; 32-bit x86, where our
// cross builds run, has the Windows API's __stdcall beside the C convention.
#if defined(_M_IX86) || defined(__i386__)
#define WINAPI __stdcall
#else
#define WINAPI
#endif
#define CALLBACK WINAPI
#define WINAPIV __cdecl

// ---- Types -----------------------------------------------------------------------------
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef unsigned long DWORD;
typedef long LONG;
typedef unsigned int UINT;
typedef unsigned long ULONG;
typedef char CHAR;
typedef wchar_t WCHAR;

typedef void* LPVOID;
typedef const void* LPCVOID;
typedef BOOL* LPBOOL;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
typedef ULONG* PULONG;
typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;

// Pointer-sized integers: the device is 32-bit.
typedef unsigned long ULONG_PTR;
typedef long LONG_PTR;

typedef void* HANDLE;
struct HKEY__ {
    int unused;
};
typedef HKEY__* HKEY;
typedef HKEY* PHKEY;
struct HINSTANCE__ {
    int unused;
};
typedef HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
struct HWND__ {
    int unused;
};
typedef HWND__* HWND;
struct HICON__ {
    int unused;
};
typedef HICON__* HICON;
typedef HICON HCURSOR;
struct HBRUSH__ {
    int unused;
};
typedef HBRUSH__* HBRUSH;

typedef DWORD REGSAM;
typedef WORD ATOM;
typedef UINT WPARAM;
typedef LONG LPARAM;
typedef LONG LRESULT;

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);

// ---- Records ----------------------------------------------------------------------------
// Every member is a 32-bit word or a byte array, so the layouts are the same on the ARM
// device and on 32-bit x86; the checks at the end of this file hold on both.
typedef struct _SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

// "Unsupported; set to NULL" in ReadFile, WriteFile and DeviceIoControl: never defined.
struct _OVERLAPPED;
typedef _OVERLAPPED* LPOVERLAPPED;

typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT;

typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG, *LPMSG;

typedef struct _WNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HANDLE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
} WNDCLASSW;

// The reference keeps the object opaque ("must treat it as logically opaque") and gives no
// layout; the storage here holds the 32-bit desktop section that the test coredll.dll's Wine
// fills in. The device's own build declares it from its SDK.
typedef struct _CRITICAL_SECTION {
    DWORD opaque[6];
} CRITICAL_SECTION, *LPCRITICAL_SECTION;

#define MAX_ADAPTER_NAME_LENGTH 256
#define MAX_ADAPTER_DESCRIPTION_LENGTH 128
#define MAX_ADAPTER_ADDRESS_LENGTH 8

typedef struct {
    char String[16];
} IP_ADDRESS_STRING, IP_MASK_STRING;

typedef struct _IP_ADDR_STRING {
    struct _IP_ADDR_STRING* Next;
    IP_ADDRESS_STRING IpAddress;
    IP_MASK_STRING IpMask;
    DWORD Context;
} IP_ADDR_STRING, *PIP_ADDR_STRING;

// The lease times are time_t on the page; the device's 32-bit IP helper lays its entries
// out with 32-bit ones (640 bytes an entry). The library reads neither.
typedef struct _IP_ADAPTER_INFO {
    struct _IP_ADAPTER_INFO* Next;
    DWORD ComboIndex;
    char AdapterName[MAX_ADAPTER_NAME_LENGTH + 4];
    char Description[MAX_ADAPTER_DESCRIPTION_LENGTH + 4];
    UINT AddressLength;
    BYTE Address[MAX_ADAPTER_ADDRESS_LENGTH];
    DWORD Index;
    UINT Type;
    UINT DhcpEnabled;
    PIP_ADDR_STRING CurrentIpAddress;
    IP_ADDR_STRING IpAddressList;
    IP_ADDR_STRING GatewayList;
    IP_ADDR_STRING DhcpServer;
    BOOL HaveWins;
    IP_ADDR_STRING PrimaryWinsServer;
    IP_ADDR_STRING SecondaryWinsServer;
    long LeaseObtained;
    long LeaseExpires;
} IP_ADAPTER_INFO, *PIP_ADAPTER_INFO;

// ---- Constants --------------------------------------------------------------------------
#define TRUE 1
#define FALSE 0

#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_ALREADY_EXISTS 183L

#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))
#define GENERIC_READ 0x80000000UL
#define GENERIC_WRITE 0x40000000UL
#define FILE_SHARE_READ 0x00000001UL
#define FILE_SHARE_WRITE 0x00000002UL
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define FILE_ATTRIBUTE_NORMAL 0x00000080UL

#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002UL)))
#define REG_OPTION_NON_VOLATILE 0x00000000UL
#define REG_SZ 1UL
#define REG_EXPAND_SZ 2UL
#define REG_BINARY 3UL
#define REG_DWORD 4UL
#define REG_MULTI_SZ 7UL

#define PM_REMOVE 0x0001U
#define CP_ACP 0U

#define INFINITE 0xFFFFFFFFUL
#define WAIT_OBJECT_0 0x00000000UL
#define WAIT_ABANDONED 0x00000080UL
#define WAIT_TIMEOUT 0x00000102UL
#define WAIT_FAILED 0xFFFFFFFFUL

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

// ---- Functions: coredll.dll --------------------------------------------------------------
extern "C" {

// Registry
LONG WINAPI RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);
LONG WINAPI RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass, DWORD dwOptions,
                            REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                            LPDWORD lpdwDisposition);
LONG WINAPI RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                             LPDWORD lpcbData);
LONG WINAPI RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                           DWORD cbData);
LONG WINAPI RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName);
LONG WINAPI RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey);
LONG WINAPI RegCloseKey(HKEY hKey);

// Files and devices
HANDLE WINAPI CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                          LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                          DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                     LPOVERLAPPED lpOverlapped);
BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
                      LPOVERLAPPED lpOverlapped);
BOOL WINAPI FlushFileBuffers(HANDLE hFile);
BOOL WINAPI CloseHandle(HANDLE hObject);
BOOL WINAPI DeleteFileW(LPCWSTR lpFileName);
BOOL WINAPI MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName);
BOOL WINAPI DeviceIoControl(HANDLE hDevice, DWORD dwIoControlCode, LPVOID lpInBuffer, DWORD nInBufferSize,
                            LPVOID lpOutBuffer, DWORD nOutBufferSize, LPDWORD lpBytesReturned,
                            LPOVERLAPPED lpOverlapped);
DWORD WINAPI GetLastError(void);

// Time, messages, window class
void WINAPI Sleep(DWORD dwMilliseconds);
BOOL WINAPI PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
BOOL WINAPI TranslateMessage(const MSG* lpMsg);
LONG WINAPI DispatchMessageW(const MSG* lpmsg);
ATOM WINAPI RegisterClassW(const WNDCLASSW* lpWndClass);
LRESULT WINAPI DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// Text
int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                               LPWSTR lpWideCharStr, int cchWideChar);
int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                               LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                               LPBOOL lpUsedDefaultChar);

// Debug output
void WINAPIV NKDbgPrintfW(LPCWSTR lpszFmt, ...);

// Library start, threads
BOOL WINAPI DisableThreadLibraryCalls(HMODULE hLibModule);
LONG WINAPI InterlockedIncrement(LPLONG lpAddend);
LONG WINAPI InterlockedExchange(LPLONG Target, LONG Value);
LONG WINAPI InterlockedCompareExchange(LPLONG Destination, LONG Exchange, LONG Comperand);
void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
void WINAPI EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
HANDLE WINAPI CreateMutexW(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCWSTR lpName);
DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
BOOL WINAPI ReleaseMutex(HANDLE hMutex);

// C run-time (coredll holds it on CE)
void* __cdecl memcpy(void* dest, const void* src, size_t count);
void* __cdecl memset(void* dest, int c, size_t count);
int __cdecl memcmp(const void* buf1, const void* buf2, size_t count);
void* __cdecl memmove(void* dest, const void* src, size_t count);
size_t __cdecl strlen(const char* string);
int __cdecl strcmp(const char* string1, const char* string2);
int __cdecl strncmp(const char* string1, const char* string2, size_t count);
void* __cdecl malloc(size_t size);
void __cdecl free(void* memblock);
int __cdecl rand(void);
void __cdecl srand(unsigned int seed);

// ---- Functions: iphlpapi.dll --------------------------------------------------------------
DWORD WINAPI GetAdaptersInfo(PIP_ADAPTER_INFO pAdapterInfo, PULONG pOutBufLen);

}  // extern "C"

// ---- Layout checks ------------------------------------------------------------------------
// The device and our cross builds are both 32-bit.
ZNWLAN_COMPILE_CHECK(sizeof(MSG) == 28, ce_MSG_is_28_bytes);
ZNWLAN_COMPILE_CHECK(sizeof(WNDCLASSW) == 40, ce_WNDCLASSW_is_40_bytes);
ZNWLAN_COMPILE_CHECK(sizeof(SECURITY_ATTRIBUTES) == 12, ce_SECURITY_ATTRIBUTES_is_12_bytes);
ZNWLAN_COMPILE_CHECK(sizeof(IP_ADDR_STRING) == 40, ce_IP_ADDR_STRING_is_40_bytes);
ZNWLAN_COMPILE_CHECK(sizeof(IP_ADAPTER_INFO) == 640, ce_IP_ADAPTER_INFO_is_640_bytes);
ZNWLAN_COMPILE_CHECK(offsetof(IP_ADAPTER_INFO, IpAddressList) == 428, ce_IP_ADAPTER_INFO_IpAddressList_at_428);
