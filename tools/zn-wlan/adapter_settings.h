// The radio's network adapter as the device's TCP/IP stack keeps it: its key under
// "Comm\<adapter>\Parms\TcpIp", which activating a profile with a static address writes.
#pragma once

#include <string>
#include <vector>

#include "sim/registry.h"

namespace znwlan_cli {

// The TCP/IP key of the adapter the supplicant drives, or empty when none is named.
std::string AdapterTcpIpKey(const sim::Registry& registry);

struct AdapterSettings {
    bool dhcp = true;  // "EnableDHCP" not 0, or missing: the stack asks DHCP by default
    std::string mask, gateway;  // empty when not set
    std::vector<std::string> dns;
};

// Read between exports.
AdapterSettings ReadAdapterSettings();

}  // namespace znwlan_cli
