// The library's IPv4 setting beside each radio profile: DHCP or a static address set,
// kept under "QARN\StaticIP" one key per profile and in a process-wide table whose entry i
// belongs to radio profile i + 1, matched by name.
#pragma once

#include <cstddef>

#include "ZN_WLanAPI_stdint.h"
#include "common/compile_check.h"
#include "common/wide_name.h"

namespace znwlan {

// One profile's setting; the same 300 bytes in memory and in the static backup file.
struct StaticIpConfig {
    WideChar Profilename[33];
    uint8_t alignment[2];
    int32_t DHCPenable;  // 0: the static strings below; non-zero: DHCP
    WideChar IPv4addr[16];
    WideChar SubnetMask[16];
    WideChar Gateway[16];
    WideChar DNS1[16];
    WideChar DNS2[16];
    WideChar WINS1[16];
    WideChar WINS2[16];
    int32_t PROFILELIST;  // carried along, never interpreted
};
ZNWLAN_COMPILE_CHECK(sizeof(StaticIpConfig) == 300, StaticIpConfig_is_300_bytes);
ZNWLAN_COMPILE_CHECK(offsetof(StaticIpConfig, Profilename) == 0, StaticIpConfig_Profilename_at_0);
ZNWLAN_COMPILE_CHECK(offsetof(StaticIpConfig, alignment) == 66, StaticIpConfig_alignment_at_66);
ZNWLAN_COMPILE_CHECK(offsetof(StaticIpConfig, DHCPenable) == 68, StaticIpConfig_DHCPenable_at_68);
ZNWLAN_COMPILE_CHECK(offsetof(StaticIpConfig, IPv4addr) == 72, StaticIpConfig_IPv4addr_at_72);
ZNWLAN_COMPILE_CHECK(offsetof(StaticIpConfig, SubnetMask) == 104, StaticIpConfig_SubnetMask_at_104);
ZNWLAN_COMPILE_CHECK(offsetof(StaticIpConfig, Gateway) == 136, StaticIpConfig_Gateway_at_136);
ZNWLAN_COMPILE_CHECK(offsetof(StaticIpConfig, DNS1) == 168, StaticIpConfig_DNS1_at_168);
ZNWLAN_COMPILE_CHECK(offsetof(StaticIpConfig, DNS2) == 200, StaticIpConfig_DNS2_at_200);
ZNWLAN_COMPILE_CHECK(offsetof(StaticIpConfig, WINS1) == 232, StaticIpConfig_WINS1_at_232);
ZNWLAN_COMPILE_CHECK(offsetof(StaticIpConfig, WINS2) == 264, StaticIpConfig_WINS2_at_264);
ZNWLAN_COMPILE_CHECK(offsetof(StaticIpConfig, PROFILELIST) == 296, StaticIpConfig_PROFILELIST_at_296);

const int kStaticIpEntries = 20;
typedef StaticIpConfig StaticIpTable[kStaticIpEntries];

// A profile's name as the table carries it: the store's narrow name widened as the driver's
// registry holds it, so that the names the synchronisation reads back match for every
// character, not only for ASCII.
void StaticIpProfileName(const char* storedName, WideChar (&name)[33]);

// Rebuilds the table and its keys from the radio's profile list, so that the settings
// follow their profiles by name when the list is renumbered.
void WLAN_SyncStaticIpTable();
// Copies the entry of that name among the first NumConfigs entries; false when none.
bool WLAN_FindStaticIpConfig(const WideChar* profileName, StaticIpConfig* entry);
// Replaces the entry of the same Profilename and writes its key; false when none.
bool WLAN_SaveStaticIpConfig(const StaticIpConfig& entry);

// The whole table, as the backup files read and write it.
void CopyStaticIpTable(StaticIpTable& copy);
void ClearStaticIpTable();
// The table of a backup, position by position, which it holds until the next synchronisation.
// Each entry goes to the key of the first profile of its name in the table as the
// synchronisation left it, wherever that profile stands (a backup taken before the list was
// renumbered); an entry whose name no profile has goes to no key.
void RestoreStaticIpTable(const StaticIpTable& entries);
void ResetStaticIpTableForLoad();

}  // namespace znwlan
