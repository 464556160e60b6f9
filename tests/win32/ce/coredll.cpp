// coredll.dll for the tests of the Windows CE flavour under Wine: it exports what the
// library's list of CE imports names, and gives each function the semantics Windows CE
// documents for it, over Wine's own DLLs. Most are the desktop's and go straight on to
// Wine (coredll.def forwards them); the ones here differ:
//
// - paths: CE has one namespace and no current folder. "\Nand\x" is a path from the root,
//   here the root of drive C:; a relative name is taken from the root as well. A legacy
//   device name ("SSI1:", three letters, a digit, a colon) names a driver, here reached in
//   the DOS device namespace ("\\.\SSI1"). Paths the test program writes with a drive letter
//   or as "\\..." pass unchanged;
// - the registry supports no access mask: every key is opened with all rights, whatever
//   the caller asks for;
// - MoveFileW refuses an existing target (as the desktop's does too);
// - RegDeleteKeyW deletes the key with all its subkeys;
// - NKDbgPrintfW formats as the kernel's printf does and writes the line to the debug
//   output, where the tests' debug capture reads it. The device's buffer holds fewer than
//   128 units: a longer line ends the test program, loudly;
// - GetProcAddressW takes a wide name (or an ordinal in the low-order word);
// - CreateProcessW takes the image and the arguments apart, and no start-up information.
//
// Only for the tests: never shipped, never installed.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace {

bool IsLegacyDeviceName(const std::wstring& name) {
    if (name.size() != 5 || name[4] != L':' || !iswdigit(name[3])) return false;
    for (int i = 0; i < 3; ++i)
        if (!iswalpha(name[i])) return false;
    return true;
}

std::wstring DesktopPath(const wchar_t* path) {
    const std::wstring name = path != nullptr ? path : L"";
    if (IsLegacyDeviceName(name)) return L"\\\\.\\" + name.substr(0, 4);
    if (name.rfind(L"\\\\", 0) == 0 || (name.size() > 1 && name[1] == L':')) return name;
    if (!name.empty() && name[0] == L'\\') return L"C:" + name;
    return L"C:\\" + name;
}

[[noreturn]] void Refuse(const char* what) {
    std::fprintf(stderr, "test coredll.dll: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

// The conversions of the kernel's printf that the library may use: %s (a wide string), %c,
// %d, %u, %x, %X and %%.
std::wstring Format(const wchar_t* format, va_list arguments) {
    std::wstring out;
    for (const wchar_t* p = format; *p != 0; ++p) {
        if (*p != L'%') {
            out += *p;
            continue;
        }
        wchar_t number[16];
        switch (*++p) {
        case L's': {
            const wchar_t* text = va_arg(arguments, const wchar_t*);
            out += text != nullptr ? text : L"(null)";
            break;
        }
        case L'c': out += wchar_t(va_arg(arguments, int)); break;
        case L'd': std::swprintf(number, 16, L"%d", va_arg(arguments, int)); out += number; break;
        case L'u': std::swprintf(number, 16, L"%u", va_arg(arguments, unsigned)); out += number; break;
        case L'x': std::swprintf(number, 16, L"%x", va_arg(arguments, unsigned)); out += number; break;
        case L'X': std::swprintf(number, 16, L"%X", va_arg(arguments, unsigned)); out += number; break;
        case L'%': out += L'%'; break;
        default: Refuse("NKDbgPrintfW got a conversion the library does not use");
        }
    }
    return out;
}

}  // namespace

extern "C" {

HANDLE WINAPI DeviceCreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                DWORD disposition, DWORD flags, HANDLE model) {
    return ::CreateFileW(DesktopPath(name).c_str(), access, share, security, disposition, flags, model);
}

BOOL WINAPI DeviceDeleteFileW(LPCWSTR name) { return ::DeleteFileW(DesktopPath(name).c_str()); }

BOOL WINAPI DeviceMoveFileW(LPCWSTR existing, LPCWSTR target) {
    return ::MoveFileW(DesktopPath(existing).c_str(), DesktopPath(target).c_str());
}

LONG WINAPI DeviceRegOpenKeyExW(HKEY key, LPCWSTR subkey, DWORD options, REGSAM, PHKEY opened) {
    return ::RegOpenKeyExW(key, subkey, options, KEY_ALL_ACCESS, opened);
}

LONG WINAPI DeviceRegCreateKeyExW(HKEY key, LPCWSTR subkey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM,
                                  LPSECURITY_ATTRIBUTES security, PHKEY created, LPDWORD disposition) {
    return ::RegCreateKeyExW(key, subkey, reserved, keyClass, options, KEY_ALL_ACCESS, security, created,
                             disposition);
}

LONG WINAPI DeviceRegDeleteKeyW(HKEY key, LPCWSTR subkey) {
    if (subkey == nullptr) return ERROR_INVALID_PARAMETER;
    return ::RegDeleteTreeW(key, subkey);
}

FARPROC WINAPI DeviceGetProcAddressW(HMODULE module, LPCWSTR name) {
    const ULONG_PTR word = reinterpret_cast<ULONG_PTR>(name);
    if (word >> 16 == 0) return ::GetProcAddress(module, reinterpret_cast<LPCSTR>(word));
    std::string narrow;
    for (; *name != 0; ++name) {
        if (*name > 0x7F) return nullptr;  // export names are ASCII
        narrow += char(*name);
    }
    return ::GetProcAddress(module, narrow.c_str());
}

// CE's command line is the arguments alone; the desktop's starts with the program's name.
BOOL WINAPI DeviceCreateProcessW(LPCWSTR image, LPCWSTR arguments, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                                 BOOL, DWORD flags, LPVOID, LPWSTR, LPSTARTUPINFOW, LPPROCESS_INFORMATION information) {
    const std::wstring program = DesktopPath(image);
    std::wstring line = L"\"" + program + L"\"";
    if (arguments != nullptr && *arguments != 0) line += L" " + std::wstring(arguments);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    return ::CreateProcessW(program.c_str(), &line[0], nullptr, nullptr, FALSE, flags, nullptr, nullptr, &startup,
                            information);
}

void __cdecl DeviceNKDbgPrintfW(LPCWSTR format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::wstring line = Format(format, arguments);
    va_end(arguments);
    if (line.size() >= 128) Refuse("NKDbgPrintfW got a line of 128 units or more, which the device cannot take");
    ::OutputDebugStringW(line.c_str());
}

}  // extern "C"
