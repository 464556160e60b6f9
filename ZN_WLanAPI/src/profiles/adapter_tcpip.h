// A profile's IPv4 setting takes effect only once it is in the radio adapter's TCP/IP key,
// where the network stack reads it, and the stack has been told to bind the adapter anew.
#pragma once

#include "profiles/static_ip_table.h"

namespace znwlan {

// "SDCSD30AG1" for module kind 2, "SDCSD40N1" otherwise: decided afresh at every use.
const char* RadioAdapterName();

// Writes the entry into the adapter's TCP/IP key (which must exist); nothing is reported.
void WLAN_IpConfigStaticSetting(const StaticIpConfig& entry);
// Switches the adapter back to DHCP: "EnableDHCP" 1 in its TCP/IP key (which must exist),
// the static address values left as they are, for the stack ignores them then.
void WLAN_IpConfigDhcpSetting();
// Asks the NDIS layer through "NDS0:" to rebind the radio's adapter; nothing is reported.
void WLAN_RebindAdapter();

}  // namespace znwlan
