// ZN_WLanAPI.dll as an application that links its import library meets it: the header's
// declarations bound at load time by the undecorated names, the same functions by name and by
// ordinal through GetProcAddress, and, on 32-bit Windows, the convention of every export as
// its callers rely on it. HKEY_LOCAL_MACHINE is redirected to a scratch key for each test.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <iterator>
#include <map>
#include <string>

#include "ZN_WLanAPI.h"
#include "linked_caller/stack_probe.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace {

// The sixteen exports: name, ordinal, result with the module gate closed ("Wifi" 1, so that
// Init finds no module it serves).
#define ZN_EXPORTS(X)                                      \
    X(ZNAPIWLAN_ActiveConfig, 1, MODULE_NOT_SUPPORTED)     \
    X(ZNAPIWLAN_AddConfig, 2, MODULE_NOT_SUPPORTED)        \
    X(ZNAPIWLAN_Close, 3, 1)                               \
    X(ZNAPIWLAN_ConnectAP, 4, MODULE_NOT_SUPPORTED)        \
    X(ZNAPIWLAN_DeleteConfig, 5, MODULE_NOT_SUPPORTED)     \
    X(ZNAPIWLAN_ExportConfig, 6, MODULE_NOT_SUPPORTED)     \
    X(ZNAPIWLAN_GetAllConfigName, 7, MODULE_NOT_SUPPORTED) \
    X(ZNAPIWLAN_GetCurrentAPInfo, 8, MODULE_NOT_SUPPORTED) \
    X(ZNAPIWLAN_GetCurrentConfig, 9, MODULE_NOT_SUPPORTED) \
    X(ZNAPIWLAN_GetPower, 10, 1)                           \
    X(ZNAPIWLAN_ImportConfig, 11, MODULE_NOT_SUPPORTED)    \
    X(ZNAPIWLAN_Init, 12, 0)                               \
    X(ZNAPIWLAN_RadioDisable, 13, MODULE_NOT_SUPPORTED)    \
    X(ZNAPIWLAN_RadioEnable, 14, MODULE_NOT_SUPPORTED)     \
    X(ZNAPIWLAN_RadioReconnect, 15, MODULE_NOT_SUPPORTED)  \
    X(ZNAPIWLAN_SetPower, 16, 1)

// Every argument of the exports is a 32-bit value or a pointer: four bytes of a 32-bit
// caller's stack each.
template <typename Result, typename... Arguments>
constexpr uint32_t ArgumentBytes(Result(ZNWLAN_CALL*)(Arguments...)) {
    static_assert(((sizeof(Arguments) <= sizeof(void*)) && ...), "an argument wider than a stack slot");
    return 4u * sizeof...(Arguments);
}

#if defined(__i386__)
// The header's declarations carry the Windows API's convention, so that a caller's compiler
// leaves the arguments for the callee to remove.
template <typename Result, typename... Arguments>
constexpr bool DeclaredWinapi(Result(__stdcall*)(Arguments...)) {
    return true;
}
template <typename Result, typename... Arguments>
constexpr bool DeclaredWinapi(Result(__cdecl*)(Arguments...)) {
    return false;
}
#define ZN_DECLARED_WINAPI(function, ordinal, result) DeclaredWinapi(static_cast<decltype(&function)>(nullptr)) &&
static_assert(ZN_EXPORTS(ZN_DECLARED_WINAPI) true, "an export of the header is not declared __stdcall");
#endif

struct Export {
    const char* name;
    WORD ordinal;
    const void* declared;  // the header's declaration as this program reaches it: the import library's stub
    uint32_t argumentBytes;
    int32_t resultWithGateClosed;
};

#define ZN_EXPORT(function, ordinal, result) \
    {#function, ordinal, reinterpret_cast<const void*>(&function), ArgumentBytes(&function), result},
const Export kExports[] = {ZN_EXPORTS(ZN_EXPORT)};

class LinkedCaller : public ::testing::Test {
protected:
    LinkedCaller() {
        std::swprintf(path_, sizeof path_ / sizeof path_[0], L"Software\\ZNWlanTest\\%lu", ::GetCurrentProcessId());
        ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, path_);
        EXPECT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, path_, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                    nullptr, &scratch_, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(::RegOverridePredefKey(HKEY_LOCAL_MACHINE, scratch_), ERROR_SUCCESS);
    }
    ~LinkedCaller() override {
        ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        ::RegCloseKey(scratch_);
        ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, path_);
        ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"Software\\ZNWlanTest");
    }

    static void SetDword(const wchar_t* path, const wchar_t* name, DWORD value) {
        HKEY key = nullptr;
        ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                    nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(::RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value),
                  ERROR_SUCCESS);
        ::RegCloseKey(key);
    }
    static DWORD Dword(const wchar_t* path, const wchar_t* name) {
        DWORD value = 0xFFFFFFFF;
        DWORD size = sizeof value;
        ::RegGetValueW(HKEY_LOCAL_MACHINE, path, name, RRF_RT_REG_DWORD, nullptr, &value, &size);
        return value;
    }
    static HMODULE Library() { return ::GetModuleHandleW(L"ZN_WLanAPI.dll"); }

    // This program's import table for ZN_WLanAPI.dll: the name each import asks the loader
    // for, and the address the loader bound to it ("#n" for an import by ordinal).
    static std::map<std::string, const void*> BoundImports() {
        std::map<std::string, const void*> imports;
        const auto* base = reinterpret_cast<const BYTE*>(::GetModuleHandleW(nullptr));
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY& table = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        for (auto* module = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + table.VirtualAddress);
             module->Name != 0; ++module) {
            if (_stricmp(reinterpret_cast<const char*>(base + module->Name), "ZN_WLanAPI.dll") != 0) continue;
            const auto* asked = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + module->OriginalFirstThunk);
            const auto* bound = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + module->FirstThunk);
            for (; asked->u1.AddressOfData != 0; ++asked, ++bound) {
                const auto address = reinterpret_cast<const void*>(bound->u1.Function);
                if (IMAGE_SNAP_BY_ORDINAL(asked->u1.Ordinal))
                    imports["#" + std::to_string(IMAGE_ORDINAL(asked->u1.Ordinal))] = address;
                else
                    imports[reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + asked->u1.AddressOfData)->Name] =
                        address;
            }
        }
        return imports;
    }

private:
    wchar_t path_[64];
    HKEY scratch_ = nullptr;
};

TEST_F(LinkedCaller, TheImportLibraryBindsEachExportByItsUndecoratedName) {
    ASSERT_NE(Library(), nullptr);
    const std::map<std::string, const void*> imports = BoundImports();
    EXPECT_EQ(imports.size(), std::size(kExports));
    for (const Export& e : kExports) {
        const auto bound = imports.find(e.name);
        ASSERT_NE(bound, imports.end()) << "the import library asks for no " << e.name;
        const FARPROC byName = ::GetProcAddress(Library(), e.name);
        const FARPROC byOrdinal = ::GetProcAddress(Library(), MAKEINTRESOURCEA(e.ordinal));
        EXPECT_NE(byName, nullptr) << e.name;
        EXPECT_EQ(reinterpret_cast<const void*>(byName), bound->second) << e.name;
        EXPECT_EQ(reinterpret_cast<const void*>(byOrdinal), bound->second) << e.name << " @" << e.ordinal;
    }
    EXPECT_EQ(::GetProcAddress(Library(), MAKEINTRESOURCEA(17)), nullptr);
}

TEST_F(LinkedCaller, TheHeadersDeclarationsCarryEveryArgument) {
    SetDword(L"QARN\\DIPSW", L"Wifi", 1);
    SetDword(L"QARN\\WirelessPower", L"WLANPower", 0);
    EXPECT_EQ(ZNAPIWLAN_Init(), 0);
    EXPECT_EQ(ZNAPIWLAN_ConnectAP(L"ZN-Guest", L"guest passphrase", ZNWLAN_SECURITY_PSK), MODULE_NOT_SUPPORTED);
    EXPECT_EQ(ZNAPIWLAN_SetPower(7), 1);
    EXPECT_EQ(Dword(L"QARN\\WirelessPower", L"WLANPower"), 7u);
    uint32_t power = 0;
    EXPECT_EQ(ZNAPIWLAN_GetPower(&power), 1);
    EXPECT_EQ(power, 7u);

    SetDword(L"QARN\\DIPSW", L"Wifi", 0);
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    EXPECT_EQ(ZNAPIWLAN_ConnectAP(L"ZN-Guest", L"guest passphrase", ZNWLAN_SECURITY_PSK), RADIO_SUCCESS);
    int32_t index = -1;
    ZNWCHAR name[33] = {};
    EXPECT_EQ(ZNAPIWLAN_GetCurrentConfig(&index, name), RADIO_SUCCESS);
    EXPECT_EQ(index, 1);
    EXPECT_STREQ(name, L"ZN-Guest");
    int32_t count = -1;
    ConfigNameList names{};
    EXPECT_EQ(ZNAPIWLAN_GetAllConfigName(&count, &names), RADIO_SUCCESS);
    EXPECT_EQ(count, 1);
    EXPECT_STREQ(names.names[0], L"ZN-Guest");
    EXPECT_EQ(ZNAPIWLAN_Close(), 1);
}

#if defined(__i386__)

extern "C" __attribute__((noinline)) int32_t __cdecl CdeclSum(int32_t a, int32_t b, int32_t c) {
    return a + 2 * b + 3 * c;
}
extern "C" __attribute__((noinline)) int32_t __stdcall StdcallSum(int32_t a, int32_t b, int32_t c) {
    return a + 2 * b + 3 * c;
}

TEST(StackProbe, TellsACalleeThatRemovesItsArgumentsFromOneThatDoesNot) {
    const uint32_t arguments[] = {1, 10, 100};
    uint32_t removed = 99;
    EXPECT_EQ(win32test::ZnCallPushingArguments(reinterpret_cast<const void*>(&StdcallSum), arguments, 3, &removed),
              321);
    EXPECT_EQ(removed, 12u);
    EXPECT_EQ(win32test::ZnCallPushingArguments(reinterpret_cast<const void*>(&CdeclSum), arguments, 3, &removed), 321);
    EXPECT_EQ(removed, 0u);
}

// What a .NET DllImport with its default convention (the Windows API's) does with the address
// GetProcAddress gives: push the arguments and leave their removal to the export. The module
// gate is closed, so the twelve gated exports touch none of their arguments; the others get
// pointers to a scratch area.
TEST_F(LinkedCaller, EveryExportRemovesItsArgumentsAsTheWindowsApiConventionAsks) {
    SetDword(L"QARN\\DIPSW", L"Wifi", 1);
    SetDword(L"QARN\\WirelessPower", L"WLANPower", 2);
    static uint8_t scratch[2048];
    const auto address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(scratch));
    const uint32_t arguments[] = {address, address, address};
    ASSERT_EQ(ZNAPIWLAN_Init(), 0);
    for (const Export& e : kExports) {
        const FARPROC found = ::GetProcAddress(Library(), e.name);
        ASSERT_NE(found, nullptr) << e.name;
        // The address GetProcAddress gives, and the import library's stub a caller of the
        // header calls.
        for (const void* entry : {reinterpret_cast<const void*>(found), e.declared}) {
            std::memset(scratch, 0, sizeof scratch);
            uint32_t removed = 99;
            const int32_t result = win32test::ZnCallPushingArguments(entry, arguments, e.argumentBytes / 4, &removed);
            EXPECT_EQ(result, e.resultWithGateClosed) << e.name;
            EXPECT_EQ(removed, e.argumentBytes) << e.name;
        }
    }
}

#endif

}  // namespace
