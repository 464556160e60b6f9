/*
 * Loads ZN_WLanAPI.dll for as long as a Library object lives and finds its exports by name or by
 * number. Both lookups give null when the DLL did not load, so a caller may test the entry alone.
 */
#include "library.h"

namespace selftest {

// An entry's index plus one is its ordinal: ZNAPIWLAN_Close, at index 2, is looked up as ordinal
// 3.
const WCHAR* const kExportNames[kExportCount] = {
    L"ZNAPIWLAN_ActiveConfig",     L"ZNAPIWLAN_AddConfig",       L"ZNAPIWLAN_Close",
    L"ZNAPIWLAN_ConnectAP",        L"ZNAPIWLAN_DeleteConfig",    L"ZNAPIWLAN_ExportConfig",
    L"ZNAPIWLAN_GetAllConfigName", L"ZNAPIWLAN_GetCurrentAPInfo", L"ZNAPIWLAN_GetCurrentConfig",
    L"ZNAPIWLAN_GetPower",         L"ZNAPIWLAN_ImportConfig",    L"ZNAPIWLAN_Init",
    L"ZNAPIWLAN_RadioDisable",     L"ZNAPIWLAN_RadioEnable",     L"ZNAPIWLAN_RadioReconnect",
    L"ZNAPIWLAN_SetPower",
};

Library::Library() : module_(LoadLibraryW(L"ZN_WLanAPI.dll")), loadError_(0) {
    if (module_ == NULL) loadError_ = GetLastError();
}

Library::~Library() {
    if (module_ != NULL) FreeLibrary(module_);
}

FARPROC Library::ByName(const WCHAR* name) const { return module_ != NULL ? GetProcAddressW(module_, name) : NULL; }

FARPROC Library::ByOrdinal(int ordinal) const {
    // An ordinal in the low-order word of the name, the high-order word 0.
    const WCHAR* asName = reinterpret_cast<const WCHAR*>(static_cast<ULONG_PTR>(ordinal));
    return module_ != NULL ? GetProcAddressW(module_, asName) : NULL;
}

}  // namespace selftest
