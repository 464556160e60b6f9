// What the simulated radio can reach: the access points around the handheld and the
// supplicant's timing. Set up by tests and by a device folder's device.json.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

enum class Security { Open, Wep, Psk };  // WEPType 0; 1 and 8; 3 and 5

struct AccessPoint {
    std::string ssid;
    Security security = Security::Open;
    std::string key;                       // WEP key digits or pre-shared key text
    std::array<uint8_t, 6> mac{};
    std::array<uint8_t, 4> ip{};           // the access point's own address
    std::array<uint8_t, 4> leaseAddress{}; // the address its DHCP gives the handheld
};

struct Air {
    std::vector<AccessPoint> accessPoints;
};

struct SupplicantTiming {
    // How long after DRV_SET_RADIO the supplicant changes suppRunning; none: never.
    std::optional<uint32_t> followDelayMs = 800;
};

// The world of a default handheld: one WPA2 access point with a pre-shared key, one open.
Air DefaultAir();

}  // namespace sim
