// A radio profile as the driver reads it from its key ConfigNN under
// "Comm\SDCCF10G1\Parms\Configs": what it needs to join a network and what it reports.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "sim/air.h"
#include "sim/registry.h"

namespace sim {

inline constexpr const char* kDriverConfigsKey = "Comm\\SDCCF10G1\\Parms\\Configs";

struct StoredProfile {
    // Narrow text, as the driver keeps it: each stored unit reduced to its low byte.
    std::string name;        // "ConfigName"
    std::string ssid;        // "SSID"
    std::string clientName;  // "ClientName"
    int32_t eapType = 0;     // "EAPType"
    uint32_t wepType = 0;    // "WEPType"; missing: an open network
    // What the radio is set to with it; 0 when missing.
    int32_t txPower = 0, authType = 0, powerSave = 0, bitRate = 0, radioMode = 0;
    // "Save3" and "Save4" unscrambled; all zero when not stored as 128 bytes.
    std::array<uint8_t, 128> preSharedKeyBlock{};
    std::array<uint8_t, 128> wepKeyBlock{};
};

// The narrow text of a REG_SZ value, or empty when there is none.
std::string NarrowValue(const Registry& registry, const std::string& key, const char* name);

// The key of the profile of index n (1 and up): Config%02d under the driver's list.
std::string StoredProfileKey(int32_t index);
// The profile of index n (1 and up) from its key Config%02d, or none when the key is missing.
std::optional<StoredProfile> ReadStoredProfile(const Registry& registry, int32_t index);

// How the access point answers a station that joins with the profile: Joined,
// SecurityMismatch, AuthenticationFailed or NotAuthenticated. It takes only the security kind
// it asks for (WPA and WPA2 apart where it tells them apart), and for WEP and a pre-shared
// key only its own key. A profile that uses EAP is let in by none of the simulated ones.
JoinOutcome Answer(const StoredProfile& profile, const AccessPoint& accessPoint);

}  // namespace sim
