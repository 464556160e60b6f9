// The library's IPv4 setting beside each radio profile: DHCP or a static address set,
// kept under "QARN\StaticIP" one key per profile and in a process-wide table whose entry i
// belongs to radio profile i + 1, matched by name.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace znwlan {

// One profile's setting; the same 300 bytes in memory and in the static backup file.
struct StaticIpConfig {
    char16_t Profilename[33];
    uint8_t alignment[2];
    int32_t DHCPenable;  // 0: the static strings below; non-zero: DHCP
    char16_t IPv4addr[16];
    char16_t SubnetMask[16];
    char16_t Gateway[16];
    char16_t DNS1[16];
    char16_t DNS2[16];
    char16_t WINS1[16];
    char16_t WINS2[16];
    int32_t PROFILELIST;  // carried along, never interpreted
};
static_assert(sizeof(StaticIpConfig) == 300, "StaticIpConfig is a 300-byte image");
static_assert(offsetof(StaticIpConfig, Profilename) == 0, "Profilename");
static_assert(offsetof(StaticIpConfig, alignment) == 66, "alignment");
static_assert(offsetof(StaticIpConfig, DHCPenable) == 68, "DHCPenable");
static_assert(offsetof(StaticIpConfig, IPv4addr) == 72, "IPv4addr");
static_assert(offsetof(StaticIpConfig, SubnetMask) == 104, "SubnetMask");
static_assert(offsetof(StaticIpConfig, Gateway) == 136, "Gateway");
static_assert(offsetof(StaticIpConfig, DNS1) == 168, "DNS1");
static_assert(offsetof(StaticIpConfig, DNS2) == 200, "DNS2");
static_assert(offsetof(StaticIpConfig, WINS1) == 232, "WINS1");
static_assert(offsetof(StaticIpConfig, WINS2) == 264, "WINS2");
static_assert(offsetof(StaticIpConfig, PROFILELIST) == 296, "PROFILELIST");

constexpr int kStaticIpEntries = 20;
using StaticIpTable = StaticIpConfig[kStaticIpEntries];

// A profile's name as the table carries it: the store's narrow name widened as the driver's
// registry holds it, so that the names the synchronisation reads back match for every
// character, not only for ASCII.
void StaticIpProfileName(const char* storedName, char16_t (&name)[33]);

// Rebuilds the table and its keys from the radio's profile list, so that the settings
// follow their profiles by name when the list is renumbered.
void WLAN_SyncStaticIpTable();
// Copies the entry of that name among the first NumConfigs entries; false when none.
bool WLAN_FindStaticIpConfig(const char16_t* profileName, StaticIpConfig* entry);
// Replaces the entry of the same Profilename and writes its key; false when none.
bool WLAN_SaveStaticIpConfig(const StaticIpConfig& entry);

// The whole table, as the backup files read and write it.
std::array<StaticIpConfig, kStaticIpEntries> CopyOfStaticIpTable();
void ClearStaticIpTable();
void PutStaticIpEntry(int index, const StaticIpConfig& entry);
void ResetStaticIpTableForLoad();

}  // namespace znwlan
