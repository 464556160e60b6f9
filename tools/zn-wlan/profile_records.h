// The radio's profiles as the driver and the maker's static IP table keep them, and the one
// JSON shape and the words that `list`, `show` and `backup show` give for them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "deviceadmin/device_admin.h"

namespace znwlan_cli {

using deviceadmin::ProfileRecord;
using deviceadmin::StaticSetting;

// The profile of that name (exact, as the library compares names), or none.
std::optional<ProfileRecord> FindProfile(const deviceadmin::Session& session, const std::string& utf8Name);
// Its IPv4 setting in the maker's static IP table, or none.
std::optional<StaticSetting> Ipv4Setting(const deviceadmin::Session& session, const ProfileRecord& record);
// Those of several records, in their order, from one reading of the table.
std::vector<std::optional<StaticSetting>> Ipv4Settings(const deviceadmin::Session& session,
                                                       const std::vector<ProfileRecord>& records);

// open, wep, wpa-psk, wpa2-psk, eap or unknown, by the record's WEPType.
std::string SecurityName(int32_t wepType);
// True when joining the network needs no key: associating is connecting.
bool IsOpenNetwork(int32_t wepType);

// {"profile", "ssid", "security", "wepType", "clientName", "radio": {...}, "key": ...}
nlohmann::json ProfileJson(const deviceadmin::Session& session, const ProfileRecord& record, bool showSecrets);
// {"dhcp": true} or {"dhcp": false, "address", "mask", "gateway", "dns": [...], "wins": [...]}
nlohmann::json Ipv4Json(const StaticSetting& setting);
// "DHCP", or "10.0.0.50/24 via 10.0.0.1"
std::string Ipv4Short(const StaticSetting& setting);
// "static 10.0.0.50 mask 255.255.255.0 gateway 10.0.0.1, DNS 10.0.0.1 10.0.0.2"
std::string Ipv4Long(const StaticSetting& setting);
// "hidden (--show-secrets shows it)", the passphrase, WEP key slots, or "none"
std::string KeyText(const nlohmann::json& key);
// The secret shape: {"hidden": true} or {"hidden": false, "value": text}.
nlohmann::json Secret(const std::string& value, bool showSecrets);

}  // namespace znwlan_cli
