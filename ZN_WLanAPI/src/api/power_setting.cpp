// The device's wireless power setting: a value the library stores and reads back, and
// nothing acts on here. Not gated: it works whatever module is fitted.
#include "ZN_WLanAPI.h"
#include "api/export_call.h"
#include "common/byte_image.h"
#include "common/wide_name.h"
#include "platform/platform.h"

using namespace znwlan;

namespace {

const char kWirelessPowerKey[] = "QARN\\WirelessPower";
const char kWlanPowerValue[] = "WLANPower";

// The key must exist already: the library never creates it. The result says whether the
// key could be opened, not whether the write took.
int32_t WritePowerSetting(uint32_t value) {
    platform::RegKey key;
    if (platform::RegOpenKey(WideName(kWirelessPowerKey), platform::KeyAccess::All, &key) != platform::kSuccess)
        return 0;
    uint8_t word[4];
    StoreLe32(word, value);
    platform::RegSetValue(key, WideName(kWlanPowerValue), platform::kRegDword, word, sizeof word);
    platform::RegCloseKey(key);
    return 1;
}

int32_t ReadPowerSetting(uint32_t* value) {
    platform::RegKey key;
    if (platform::RegOpenKey(WideName(kWirelessPowerKey), platform::KeyAccess::Query, &key) != platform::kSuccess)
        return 0;
    uint8_t word[4] = {0, 0, 0, 0};
    uint32_t size = sizeof word;
    uint32_t type = 0;
    platform::RegQueryValue(key, WideName(kWlanPowerValue), &type, word, &size);
    platform::RegCloseKey(key);
    *value = LoadLe32(word);
    return 1;
}

}  // namespace

extern "C" int32_t ZNWLAN_CALL ZNAPIWLAN_SetPower(uint32_t value) {
    ExportCall call;
    if (!call.deviceReady()) return 0;
    return WritePowerSetting(value);
}

extern "C" int32_t ZNWLAN_CALL ZNAPIWLAN_GetPower(uint32_t* value) {
    ExportCall call;
    if (!call.deviceReady()) return 0;
    if (value == NULL) return 0;
    return ReadPowerSetting(value);
}
