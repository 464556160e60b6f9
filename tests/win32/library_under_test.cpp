// The test program's import table for ZN_WLanAPI.dll, bound anew at every load: each export
// of the public header is defined here and forwards to the entry of that name in the copy
// loaded for the running test.
#include "win32/library_under_test.h"

#include <cstdio>
#include <cstdlib>

#include "ZN_WLanAPI.h"

namespace win32test {
namespace {

// Null before the first load, after an unload and after a failed load. Nothing guards it, so
// loads, unloads and export calls must not overlap across threads.
HMODULE loaded = nullptr;

// Function is given explicitly, as the header's declaration, and Args are deduced from what the
// forwarder passes. The entry is looked up on each call and not cached, since an address from an
// earlier load may be stale after a reload.
template <typename Function, typename... Args>
int32_t Call(const char* name, Args... args) {
    const FARPROC entry = loaded != nullptr ? ::GetProcAddress(loaded, name) : nullptr;
    if (entry == nullptr) {
        std::fprintf(stderr, "ZN_WLanAPI.dll is not loaded or offers no %s\n", name);
        // Ends the program because any int32_t returned here could pass for a result of the
        // export.
        std::abort();
    }
    // Function carries ZNWLAN_CALL, so the call uses the header's calling convention. The step
    // through void (*)() keeps compilers from warning about a cast between unlike function types.
    return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(entry))(args...);
}

}  // namespace

bool LoadLibraryUnderTest() {
    // Unload before loading again: LoadLibraryW counts references, so after two loads a single
    // FreeLibrary would leave the DLL mapped and DllMain would see no detach.
    loaded = ::LoadLibraryW(L"ZN_WLanAPI.dll");
    if (loaded == nullptr) std::fprintf(stderr, "LoadLibraryW(ZN_WLanAPI.dll) failed: %lu\n", ::GetLastError());
    return loaded != nullptr;
}

void UnloadLibraryUnderTest() {
    if (loaded != nullptr) ::FreeLibrary(loaded);
    // Makes a second unload do nothing, and a later export call stop in Call instead of jumping
    // into unmapped code.
    loaded = nullptr;
}

HMODULE LibraryUnderTest() { return loaded; }

}  // namespace win32test

using win32test::Call;

extern "C" {

// The name appears three times. decltype does not evaluate it, so nothing recurses; a wrong string
// still compiles and shows only at run time.
int32_t ZNWLAN_CALL ZNAPIWLAN_ActiveConfig(const ZNWCHAR* profileName) {
    return Call<decltype(ZNAPIWLAN_ActiveConfig)>("ZNAPIWLAN_ActiveConfig", profileName);
}
int32_t ZNWLAN_CALL ZNAPIWLAN_AddConfig(const ZNWCHAR* profileName, const AddConfigInfo* info) {
    return Call<decltype(ZNAPIWLAN_AddConfig)>("ZNAPIWLAN_AddConfig", profileName, info);
}
int32_t ZNWLAN_CALL ZNAPIWLAN_Close(void) { return Call<decltype(ZNAPIWLAN_Close)>("ZNAPIWLAN_Close"); }
int32_t ZNWLAN_CALL ZNAPIWLAN_ConnectAP(const ZNWCHAR* ssid, const ZNWCHAR* key, int32_t securityType) {
    return Call<decltype(ZNAPIWLAN_ConnectAP)>("ZNAPIWLAN_ConnectAP", ssid, key, securityType);
}
int32_t ZNWLAN_CALL ZNAPIWLAN_DeleteConfig(const ZNWCHAR* profileName) {
    return Call<decltype(ZNAPIWLAN_DeleteConfig)>("ZNAPIWLAN_DeleteConfig", profileName);
}
int32_t ZNWLAN_CALL ZNAPIWLAN_ExportConfig(void) {
    return Call<decltype(ZNAPIWLAN_ExportConfig)>("ZNAPIWLAN_ExportConfig");
}
int32_t ZNWLAN_CALL ZNAPIWLAN_GetAllConfigName(int32_t* count, ConfigNameList* names) {
    return Call<decltype(ZNAPIWLAN_GetAllConfigName)>("ZNAPIWLAN_GetAllConfigName", count, names);
}
int32_t ZNWLAN_CALL ZNAPIWLAN_GetCurrentAPInfo(CurrentApInfo* info) {
    return Call<decltype(ZNAPIWLAN_GetCurrentAPInfo)>("ZNAPIWLAN_GetCurrentAPInfo", info);
}
int32_t ZNWLAN_CALL ZNAPIWLAN_GetCurrentConfig(int32_t* index, ZNWCHAR* profileName) {
    return Call<decltype(ZNAPIWLAN_GetCurrentConfig)>("ZNAPIWLAN_GetCurrentConfig", index, profileName);
}
// For GetPower(&power), Args is uint32_t*, so the DLL writes straight into the test's variable.
int32_t ZNWLAN_CALL ZNAPIWLAN_GetPower(uint32_t* value) {
    return Call<decltype(ZNAPIWLAN_GetPower)>("ZNAPIWLAN_GetPower", value);
}
int32_t ZNWLAN_CALL ZNAPIWLAN_ImportConfig(void) {
    return Call<decltype(ZNAPIWLAN_ImportConfig)>("ZNAPIWLAN_ImportConfig");
}
int32_t ZNWLAN_CALL ZNAPIWLAN_Init(void) { return Call<decltype(ZNAPIWLAN_Init)>("ZNAPIWLAN_Init"); }
int32_t ZNWLAN_CALL ZNAPIWLAN_RadioDisable(void) {
    return Call<decltype(ZNAPIWLAN_RadioDisable)>("ZNAPIWLAN_RadioDisable");
}
int32_t ZNWLAN_CALL ZNAPIWLAN_RadioEnable(void) {
    return Call<decltype(ZNAPIWLAN_RadioEnable)>("ZNAPIWLAN_RadioEnable");
}
int32_t ZNWLAN_CALL ZNAPIWLAN_RadioReconnect(void) {
    return Call<decltype(ZNAPIWLAN_RadioReconnect)>("ZNAPIWLAN_RadioReconnect");
}
int32_t ZNWLAN_CALL ZNAPIWLAN_SetPower(uint32_t value) {
    return Call<decltype(ZNAPIWLAN_SetPower)>("ZNAPIWLAN_SetPower", value);
}

}  // extern "C"
