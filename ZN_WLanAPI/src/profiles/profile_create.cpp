// Profiles from an application's plain input: ZNAPIWLAN_ConnectAP connects in one call,
// ZNAPIWLAN_AddConfig stores a named profile with its IPv4 setting.
#include <cstring>

#include "ZN_WLanAPI.h"
#include "api/export_call.h"
#include "api/module_gate.h"
#include "common/debug_text.h"
#include "common/interface_text.h"
#include "common/text_builder.h"
#include "common/wide_name.h"
#include "profiles/adapter_tcpip.h"
#include "profiles/static_ip_table.h"
#include "radiocfg/profile_list.h"
#include "radiocfg/radio_config.h"

namespace znwlan {
namespace {

const std::size_t kNameBytes = kInterfaceNameBytes;
const std::size_t kKeyBytes = 260;

int32_t WepTypeFor(int32_t securityType) {
    switch (securityType) {
        case 1: return 1;  // WEP key digits
        case 2: return 3;  // pre-shared key
        case 3: return 5;  // pre-shared key
        default: return 0; // open network: the key is not read
    }
}

// The fixed radio settings that both ways of creating a profile use.
RadioConfig NewRecord(const char* configName, const char* ssid, int32_t wepType) {
    RadioConfig record;
    std::memset(&record, 0, sizeof record);
    std::memcpy(record.ConfigName, configName, kNameBytes);
    std::memcpy(record.SSID, ssid, kNameBytes);
    record.TxPower.set(0);
    record.AuthType.set(0);
    record.EAPType.set(0);
    record.PowerSave.set(2);
    record.WEPType.set(wepType);
    record.BitRate.set(0);
    record.RadioMode.set(1);
    return record;
}

// The key text as the setters take it: narrow, in a zero-filled 260-byte buffer. Only the
// first 259 characters can matter, so a longer text is cut rather than refused.
void NarrowKey(const WideChar* key, char (&narrow)[kKeyBytes]) {
    WideChar cut[kKeyBytes] = {};
    if (key != NULL) std::memcpy(cut, key, BoundedWideLength(key, kKeyBytes - 1) * sizeof(WideChar));
    InterfaceToNarrow(cut, narrow, kKeyBytes);
}

RadioResult SetWepKeyFromDigits(RadioConfig& record, const char* digits) {
    // The run of hexadecimal digits at the start counts; counting stops after the 27th.
    int count = 0;
    while (count < 27 && HexDigitValue(digits[count]) >= 0) ++count;
    if (count != 10 && count != 26) {
        char number[16];
        TextBuilder(number, sizeof number).number(count);
        DebugPrintValue("error return: len: ", WideName(number), "\r\n");
        return RADIO_FAIL;
    }
    uint8_t bytes[13] = {};
    for (int i = 0; i < count / 2; ++i)
        bytes[i] = uint8_t(HexDigitValue(digits[2 * i]) << 4 | HexDigitValue(digits[2 * i + 1]));
    SetWepKey(&record, 1, count == 10 ? 1 : 2, bytes, 0);
    return UpdateRadioConfig(record.ConfigName, &record);
}

// True when every field that will be read ends within its size (and names within 32
// characters), so nothing is stored from input that does not fit the record.
template <std::size_t N>
bool Terminated(const ZNWCHAR (&field)[N], std::size_t maxLength = N - 1) {
    return BoundedWideLength(field, N) <= maxLength;
}

bool AddConfigInfoFits(const AddConfigInfo& info) {
    if (!Terminated(info.SSID, 32)) return false;
    // An open network's key is never read, whatever the field holds.
    if (WepTypeFor(info.securityType) != 0 && !Terminated(info.securityKey)) return false;
    if (info.useDHCP != 0) return true;
    return Terminated(info.IPv4addr) && Terminated(info.SubnetMask) && Terminated(info.Gateway) &&
           Terminated(info.DNS1) && Terminated(info.DNS2) && Terminated(info.WINS1) && Terminated(info.WINS2);
}

// Up to and including the terminator, into a zero-filled field: whatever the caller's memory
// holds after it stays out of the table, its keys and the backup file.
template <std::size_t N>
void CopyWide(WideChar (&to)[N], const ZNWCHAR (&from)[N]) {
    std::memcpy(to, from, BoundedWideLength(from, N) * sizeof(WideChar));
}

StaticIpConfig StaticEntryFor(const char* storedName, const AddConfigInfo& info) {
    StaticIpConfig entry;
    std::memset(&entry, 0, sizeof entry);
    StaticIpProfileName(storedName, entry.Profilename);
    if (info.useDHCP == 0) {
        CopyWide(entry.IPv4addr, info.IPv4addr);
        CopyWide(entry.SubnetMask, info.SubnetMask);
        CopyWide(entry.Gateway, info.Gateway);
        CopyWide(entry.DNS1, info.DNS1);
        CopyWide(entry.DNS2, info.DNS2);
        CopyWide(entry.WINS1, info.WINS1);
        CopyWide(entry.WINS2, info.WINS2);
        entry.DHCPenable = 0;
    } else {
        entry.DHCPenable = 1;
    }
    entry.PROFILELIST = 0;
    return entry;
}

}  // namespace

RadioResult WLAN_SetConfigKey(RadioConfig& record, const WideChar* key, int32_t wepType) {
    if (wepType != 1 && wepType != 3 && wepType != 5) return RADIO_SUCCESS;
    char narrow[kKeyBytes];
    NarrowKey(key, narrow);  // a missing key is taken as an empty one
    if (wepType == 1) return SetWepKeyFromDigits(record, narrow);
    // A text the setter refuses leaves the block empty; the profile is stored without a key.
    SetPreSharedKey(&record, narrow);
    return UpdateRadioConfig(record.ConfigName, &record);
}

}  // namespace znwlan

using namespace znwlan;

extern "C" int32_t ZNWLAN_CALL ZNAPIWLAN_ConnectAP(const ZNWCHAR* ssid, const ZNWCHAR* key, int32_t securityType) {
    ProfileChangeCall call;
    if (!call.deviceReady()) return RADIO_FAIL;
    if (!ModuleGateOpen()) return MODULE_NOT_SUPPORTED;
    if (!call.lockProfiles()) return RADIO_FAIL;
    // Every call past the gate uses up a client number, one that fails included.
    const int32_t clientNumber = AdvanceClientNameCounter();
    if (ssid == NULL) return RADIO_FAIL;
    char narrowSsid[kNameBytes];
    if (!InterfaceNameToNarrow(ssid, narrowSsid)) return RADIO_BAD_CONFIG;
    const int32_t wepType = WepTypeFor(securityType);
    RadioConfig record = NewRecord(narrowSsid, narrowSsid, wepType);
    TextBuilder(record.ClientName, sizeof record.ClientName).text("Client").number(clientNumber);

    // A name already stored is reused: the steps below rewrite and activate that profile.
    const RadioResult added = AddRadioConfig(&record);
    if (added != RADIO_SUCCESS && added != RADIO_BAD_NAME) return added;
    const RadioResult keyed = WLAN_SetConfigKey(record, key, wepType);
    if (keyed != RADIO_SUCCESS) return keyed;
    const RadioResult activated = ActivateRadioConfig(record.ConfigName);
    if (activated != RADIO_SUCCESS) return activated;
    WLAN_RebindAdapter();
    return RADIO_SUCCESS;
}

extern "C" int32_t ZNWLAN_CALL ZNAPIWLAN_AddConfig(const ZNWCHAR* profileName, const AddConfigInfo* info) {
    ProfileChangeCall call;
    if (!call.deviceReady()) return RADIO_FAIL;
    if (!ModuleGateOpen()) return MODULE_NOT_SUPPORTED;
    if (!call.lockProfiles()) return RADIO_FAIL;
    if (profileName == NULL || info == NULL) return RADIO_FAIL;
    char narrowName[kNameBytes];
    char narrowSsid[kNameBytes];
    if (!AddConfigInfoFits(*info) || !InterfaceNameToNarrow(profileName, narrowName) ||
        !InterfaceNameToNarrow(info->SSID, narrowSsid))
        return RADIO_BAD_CONFIG;
    const int32_t wepType = WepTypeFor(info->securityType);
    RadioConfig record = NewRecord(narrowName, narrowSsid, wepType);

    const RadioResult added = AddRadioConfig(&record);
    if (added != RADIO_SUCCESS) return added;
    const RadioResult keyed = WLAN_SetConfigKey(record, info->securityKey, wepType);
    if (keyed != RADIO_SUCCESS) return keyed;
    // The static setting takes effect when the profile is activated.
    WLAN_SyncStaticIpTable();
    WLAN_SaveStaticIpConfig(StaticEntryFor(record.ConfigName, *info));
    return RADIO_SUCCESS;
}
