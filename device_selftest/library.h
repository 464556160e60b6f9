// ZN_WLanAPI.dll as the self-test reaches it: loaded by name, as an application on the device
// loads it, and its exports found by name and by ordinal.
#pragma once

#include "ZN_WLanAPI.h"
#include "device_api.h"

namespace selftest {

// The sixteen exports in the order of their ordinals, 1 to 16 (ZN_WLanAPI.def).
const int kExportCount = 16;
extern const WCHAR* const kExportNames[kExportCount];

typedef int32_t(ZNWLAN_CALL* InitFunction)(void);
typedef int32_t(ZNWLAN_CALL* CloseFunction)(void);
typedef int32_t(ZNWLAN_CALL* AddConfigFunction)(const ZNWCHAR* profileName, const AddConfigInfo* info);
typedef int32_t(ZNWLAN_CALL* DeleteConfigFunction)(const ZNWCHAR* profileName);

class Library {
public:
    Library();  // loads "ZN_WLanAPI.dll" from where the device's loader finds it
    ~Library();
    HMODULE module() const { return module_; }
    // The loader's error when the library did not load, 0 when it did.
    DWORD loadError() const { return loadError_; }

    FARPROC ByName(const WCHAR* name) const;
    FARPROC ByOrdinal(int ordinal) const;
    // The export of that name as the function it is; null when there is none. (A FARPROC
    // goes to the export's own type through the plain function pointer, which any function
    // pointer may be converted to and back.)
    template <typename Function>
    Function Export(const WCHAR* name) const {
        return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(ByName(name)));
    }

private:
    Library(const Library&);
    Library& operator=(const Library&);

    HMODULE module_;
    DWORD loadError_;
};

}  // namespace selftest
