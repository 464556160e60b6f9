// What the simulated radio can reach: the access points around the handheld and the
// supplicant's timing. Set up by tests and by a device folder's device.json.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// What an access point asks of a station. A profile's WEPType offers: 0 open; 1 and 8 WEP;
// 3 WPA with a pre-shared key; 5 WPA2 with a pre-shared key. Psk takes WPA and WPA2 alike
// (a mixed-mode access point); WpaPsk and Wpa2Psk take only the one.
enum class Security { Open, Wep, Psk, WpaPsk, Wpa2Psk };

struct AccessPoint {
    std::string ssid;
    Security security = Security::Open;
    std::string key;                       // WEP key digits or pre-shared key text
    std::array<uint8_t, 6> mac{};
    std::array<uint8_t, 4> ip{};           // the access point's own address
    std::array<uint8_t, 4> leaseAddress{}; // the address its DHCP gives the handheld
    bool dhcp = true;                      // false: its DHCP server does not answer
    bool inRange = true;                   // false: listed, but the radio cannot hear it
};

struct Air {
    std::vector<AccessPoint> accessPoints;
    // The one of that SSID the radio can hear, or none.
    const AccessPoint* inReach(const std::string& ssid) const;
};

// How the radio's last attempt to join went, as its driver knows it.
enum class JoinOutcome {
    None,                  // nothing to join: no profile applied, ThirdPartyConfig, or the radio off
    Joined,                // in: AUTHENTICATED
    NoAccessPoint,         // no access point of the profile's SSID in range: NOT_ASSOCIATED
    SecurityMismatch,      // the access point asks for another security kind than the profile
                           // offers (an open profile at a WEP or WPA one ...): NOT_ASSOCIATED
    AuthenticationFailed,  // WEP with the wrong key fails shared-key authentication: NOT_ASSOCIATED
    NotAuthenticated,      // associated, but the handshake fails (a wrong pre-shared key, or an
                           // EAP method no simulated access point runs): ASSOCIATED
    CardOut,               // the radio card is pulled: the driver is not loaded
};

struct SupplicantTiming {
    // How long after DRV_SET_RADIO the supplicant changes suppRunning; none: never.
    std::optional<uint32_t> followDelayMs = 800;
};

// The world of a default handheld: one WPA2 access point with a pre-shared key, one open.
Air DefaultAir();

}  // namespace sim
