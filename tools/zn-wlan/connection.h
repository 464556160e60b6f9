// The connection as the radio reports it (ZNAPIWLAN_GetCurrentAPInfo), and the bounded wait
// on the device's clock with which the verbs that change the radio find out what it did.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "deviceadmin/device_admin.h"
#include "outcome.h"

namespace znwlan_cli {

struct Connection {
    int32_t result = 0;       // of ZNAPIWLAN_GetCurrentAPInfo
    std::string state;        // the radio's state as the library names it
    bool radioOn = true;      // the global settings' RadioState is not 0
    std::string profile;      // the profile the driver applied
    std::optional<std::string> ssid;  // that profile's SSID; none for ThirdPartyConfig
    std::string clientMac, clientIp, apMac, apIp;
    std::array<int64_t, 7> driverValues{};
    bool hasAccessPoint = false;
    bool cardOut = false;  // the radio card is pulled: its driver is not loaded
    // The applied profile's own IPv4 setting asks for DHCP; the adapter may still be static
    // from an earlier profile, which the library leaves as it was.
    bool profileDhcp = false;
    deviceadmin::AdapterSettings adapter;  // the adapter's TCP/IP settings: DHCP or static, mask, gateway, DNS
};

Connection ReadConnection(const deviceadmin::Session& session);
// {"state", "radio", "profile", "ssid", "clientMac", "clientIp", "apMac", "apIp", "driverValues",
//  "ipv4": {"dhcp", "mask", "gateway", "dns"}}
nlohmann::json ConnectionJson(const Connection& connection);
// The lines of `status`, one setting each.
std::string ConnectionText(const Connection& connection);

// What the radio should reach: the profile applied, and authenticated with it (or only
// associated, for an open network).
struct Target {
    std::string profile;
    std::string ssid;
    bool openNetwork = false;
    // Run again with the right key: a connect gives the command, other verbs have none.
    std::string retryCommand;
};

// For an outcome whose exports succeeded: waits on the device's clock for the target, then
// adds "connection" and "waitedMs" to its data, and either `connected` and the connection
// to its text, or NotConnected with the reason. A disabled wait reports the connection as
// it is, unchecked.
Outcome AwaitConnection(deviceadmin::Session& session, Outcome outcome, const Target& target, const WaitSetting& wait,
                        const std::string& connected);
// Adds the connection as it is, unchecked: for a profile whose network the tool cannot know
// (the ThirdPartyConfig settings) and for `radio off`.
Outcome WithConnection(const deviceadmin::Session& session, Outcome outcome);

}  // namespace znwlan_cli
