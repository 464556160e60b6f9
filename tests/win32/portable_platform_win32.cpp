// The portable fixture on Windows. HKEY_LOCAL_MACHINE is redirected, for the whole process,
// to a scratch key under HKEY_LOCAL_MACHINE\Software\ZNWlanTest (RegOverridePredefKey), so
// that the library's own paths ("QARN\DIPSW", "Comm\...") land there and nothing of the
// machine's registry is touched; the key is named after the process, so that test programs
// run side by side keep apart. The device's volume "\Nand" is C:\Nand, the current drive
// being C:, emptied before and after each test. The DLL is loaded for the test alone. A
// key's value names come from RegEnumValueW, which platform.h has no counterpart for.
#include <cstdio>
#include <cwchar>

#include "portable/platform_test.h"
#include "win32/library_under_test.h"

namespace portable {
namespace {

constexpr wchar_t kTestRoot[] = L"Software\\ZNWlanTest";

void EmptyNandFolder() {
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW(L"C:\\Nand\\*", &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        wchar_t path[MAX_PATH];
        std::swprintf(path, MAX_PATH, L"C:\\Nand\\%ls", found.cFileName);
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            ::DeleteFileW(path);
        else if (std::wcscmp(found.cFileName, L".") != 0 && std::wcscmp(found.cFileName, L"..") != 0)
            ::RemoveDirectoryW(path);  // a folder a test put in a file's place
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

}  // namespace

struct PlatformTest::Fresh {
    Fresh() {
        std::swprintf(path, sizeof path / sizeof path[0], L"%ls\\%lu", kTestRoot, ::GetCurrentProcessId());
        ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, path);  // left behind by a run that crashed
        const LONG created = ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                               KEY_ALL_ACCESS, nullptr, &scratch, nullptr);
        if (created != ERROR_SUCCESS) {
            ADD_FAILURE() << "cannot create the scratch key: " << created;
            return;
        }
        const LONG redirected = ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, scratch);
        if (redirected != ERROR_SUCCESS) ADD_FAILURE() << "RegOverridePredefKey failed: " << redirected;
        ::SetCurrentDirectoryW(L"C:\\");
        ::CreateDirectoryW(L"C:\\Nand", nullptr);
        EmptyNandFolder();
        if (!win32test::LoadLibraryUnderTest()) ADD_FAILURE() << "ZN_WLanAPI.dll cannot be loaded";
    }

    ~Fresh() {
        win32test::UnloadLibraryUnderTest();
        EmptyNandFolder();
        ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        if (scratch != nullptr) ::RegCloseKey(scratch);
        ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, path);
        // Only once no other run has a key there. (Not RegDeleteKeyW: in the Windows CE build
        // that name is the test coredll.dll's, which takes the subkeys along as CE does.)
        ::RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kTestRoot, 0, 0);
    }

    Fresh(const Fresh&) = delete;
    Fresh& operator=(const Fresh&) = delete;

    wchar_t path[64];
    HKEY scratch = nullptr;
};

PlatformTest::PlatformTest() : fresh_(std::make_unique<Fresh>()) {}
PlatformTest::~PlatformTest() = default;

void PlatformTest::PutFolder(const char16_t* path) {
    EXPECT_TRUE(::CreateDirectoryW(reinterpret_cast<const wchar_t*>(path), nullptr)) << ::GetLastError();
}

bool PlatformTest::UseAnsiCodePage(uint32_t page) { return ::GetACP() == page; }

std::vector<std::u16string> PlatformTest::ValueNames(const char16_t* path) {
    std::vector<std::u16string> names;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, reinterpret_cast<const wchar_t*>(path), 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return names;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];  // value names have at most 255 characters
        DWORD length = sizeof name / sizeof name[0];
        const LONG found = ::RegEnumValueW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (found == ERROR_NO_MORE_ITEMS) break;
        if (found != ERROR_SUCCESS) {
            ADD_FAILURE() << "RegEnumValueW failed with " << found;
            break;
        }
        names.emplace_back(reinterpret_cast<const char16_t*>(name), length);
    }
    ::RegCloseKey(key);
    return names;
}

}  // namespace portable
