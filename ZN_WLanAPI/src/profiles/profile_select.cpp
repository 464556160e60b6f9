// The radio's profiles by name: activate, ask which is active, list, delete.
#include <cstring>

#include "ZN_WLanAPI.h"
#include "api/export_call.h"
#include "api/module_gate.h"
#include "common/interface_text.h"
#include "common/wide_name.h"
#include "platform/platform.h"
#include "profiles/adapter_tcpip.h"
#include "profiles/static_ip_table.h"
#include "radiocfg/profile_list.h"
#include "radiocfg/radio_config.h"

using namespace znwlan;

namespace {

const std::size_t kNameBytes = kInterfaceNameBytes;
const std::size_t kNameUnits = 33;

// A name that does not fit the store's 33 bytes names no profile.
bool NarrowName(const ZNWCHAR* name, char (&narrow)[kNameBytes]) {
    return InterfaceNameToNarrow(name, narrow);
}

}  // namespace

extern "C" int32_t ZNWLAN_CALL ZNAPIWLAN_ActiveConfig(const ZNWCHAR* profileName) {
    ProfileChangeCall call;
    if (!call.deviceReady()) return RADIO_FAIL;
    if (!ModuleGateOpen()) return MODULE_NOT_SUPPORTED;
    if (!call.lockProfiles()) return RADIO_FAIL;
    if (profileName == NULL) return RADIO_FAIL;
    char narrow[kNameBytes];
    // The pause is taken for every name, one that names no profile included.
    if (!NarrowName(profileName, narrow)) {
        platform::Sleep(100);
        return RADIO_BAD_NAME;
    }

    StaticIpConfig setting;
    std::memset(&setting, 0, sizeof setting);
    // Each profile brings its own setting: a DHCP entry switches the adapter back to DHCP,
    // or it would keep the static address of the profile before on another network. No
    // entry at all leaves the adapter's key as it is.
    WideChar tableName[33];
    StaticIpProfileName(narrow, tableName);
    if (WLAN_FindStaticIpConfig(tableName, &setting)) {
        if (setting.DHCPenable == 0)
            WLAN_IpConfigStaticSetting(setting);
        else
            WLAN_IpConfigDhcpSetting();
    }
    platform::Sleep(100);
    const RadioResult activated = ActivateRadioConfig(narrow);
    if (activated != RADIO_SUCCESS) return activated;
    WLAN_RebindAdapter();
    return RADIO_SUCCESS;
}

// The readers of the list hold the same lock as its writers: a deletion moves every later
// profile down key by key, and a list read half-way through it shows a blank name, one name
// twice or a profile missing.
extern "C" int32_t ZNWLAN_CALL ZNAPIWLAN_GetCurrentConfig(int32_t* index, ZNWCHAR* profileName) {
    ProfileChangeCall call;
    if (!call.deviceReady()) return RADIO_FAIL;
    if (!ModuleGateOpen()) return MODULE_NOT_SUPPORTED;
    if (!call.lockProfiles()) return RADIO_FAIL;
    if (profileName == NULL) return RADIO_FAIL;
    char narrow[kNameBytes] = {};
    const RadioResult result = GetActiveRadioConfig(index, narrow);
    if (result != RADIO_SUCCESS) return result;
    NarrowToInterface(narrow, profileName, kNameUnits);
    return RADIO_SUCCESS;
}

extern "C" int32_t ZNWLAN_CALL ZNAPIWLAN_GetAllConfigName(int32_t* count, ConfigNameList* names) {
    ProfileChangeCall call;
    if (!call.deviceReady()) return RADIO_FAIL;
    if (!ModuleGateOpen()) return MODULE_NOT_SUPPORTED;
    if (!call.lockProfiles()) return RADIO_FAIL;
    if (count == NULL) return RADIO_FAIL;
    int32_t listed = 0;
    GetRadioConfigCount(&listed);  // 0 when the count cannot be read
    // The list may be left out only when there is no name to write into it.
    if (listed > 0 && names == NULL) return RADIO_FAIL;
    *count = listed;
    // One profile at a time, read as the whole list would be (a value that cannot be read
    // leaves its field zero): the names are all that is kept of each.
    RadioConfig profile;
    for (int32_t i = 0; i < listed; ++i) {
        std::memset(&profile, 0, sizeof profile);
        ReadRadioConfig(i + 1, &profile);
        NarrowToInterface(profile.ConfigName, names->names[i], kNameUnits);
    }
    return RADIO_SUCCESS;
}

extern "C" int32_t ZNWLAN_CALL ZNAPIWLAN_DeleteConfig(const ZNWCHAR* profileName) {
    ProfileChangeCall call;
    if (!call.deviceReady()) return RADIO_FAIL;
    if (!ModuleGateOpen()) return MODULE_NOT_SUPPORTED;
    if (!call.lockProfiles()) return RADIO_FAIL;
    if (profileName == NULL) return RADIO_FAIL;
    char narrow[kNameBytes];
    if (!NarrowName(profileName, narrow)) return RADIO_BAD_NAME;

    int32_t activeIndex = 0;
    char activeName[kNameBytes] = {};
    const RadioResult active = GetActiveRadioConfig(&activeIndex, activeName);
    if (active != RADIO_SUCCESS) return active;
    // The active profile gives way to "Default" first; without one nothing is deleted.
    if (std::strcmp(activeName, narrow) == 0) {
        const RadioResult fallback = ActivateRadioConfig("Default");
        if (fallback != RADIO_SUCCESS) return fallback;
    }
    const RadioResult deleted = DeleteRadioConfig(narrow);
    if (deleted != RADIO_SUCCESS) return deleted;
    WLAN_SyncStaticIpTable();
    return RADIO_SUCCESS;
}
