// What the radio driver behind "SSI1:" does with the requests it accepts: it switches the
// radio, applies a profile against the simulated access points around the handheld, and
// reports its status. The network stack asks it for the DHCP lease of a rebind.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "sim/air.h"
#include "sim/clock.h"
#include "sim/registry.h"
#include "sim/stored_profile.h"
#include "sim/supplicant.h"

namespace sim {

class RadioWorld {
public:
    // Values of the status record's state.
    static constexpr int32_t kNotAssociated = 1;
    static constexpr int32_t kAssociated = 2;     // the access point answers but does not let it in
    static constexpr int32_t kAuthenticated = 3;

    // What the driver and its supplicant hold at run time, beside the registry: a device
    // folder keeps it from one program to the next.
    struct RunState {
        bool radioOn = true;
        std::string profileName;  // what the driver applied last
        std::string clientName;
        int32_t eapType = 0;
        std::optional<std::string> accessPointSsid;  // the one the applied profile's SSID found
        bool authenticated = false;
        std::deque<Supplicant::Change> supplicantChanges;
        bool operator==(const RunState& other) const;
    };

    RadioWorld(Registry& registry, const Air& air, Clock& clock, const SupplicantTiming& supplicant);

    // DRV_APPLY_CONFIG: index n joins with profile ConfigNN, 0 takes the ThirdPartyConfig
    // settings (which join nothing here), -1 the global settings (no change of network).
    void applyConfig(int32_t index);
    // DRV_SET_RADIO: off drops the access point; on applies "ActiveConfig" again. Either
    // way the supplicant follows.
    void setRadio(uint32_t state);
    // DRV_GET_STATUS: the 131-byte RadioStatus.
    void fillStatus(uint8_t* payload) const;

    // As the driver comes up when the handheld starts: the radio as "RadioState" left it
    // (on when none is stored), joined with the profile that "ActiveConfig" names.
    void bringUp();

    RunState runState() const;
    // The access point is looked up again among those in reach now, by its SSID.
    void resume(const RunState& state);

    bool radioOn() const { return radioOn_; }
    int32_t state() const;
    // The address the access point's DHCP gives the handheld, while authenticated.
    std::optional<std::array<uint8_t, 4>> lease() const;

    // ---- The driver's own figures, for tests to set ----
    std::array<uint8_t, 6> clientMac{0x00, 0x17, 0x23, 0x5A, 0x01, 0x02};
    uint32_t driverVersion = 0x00030105;
    // Reported beside the association and never interpreted by the library; plausible
    // figures of a radio near its access point: channel, rate, signal in dBm, quality ...
    std::array<int32_t, 7> driverValues{6, 54, -52, 78, 1, 0, 2};
    std::optional<std::array<uint8_t, 131>> statusOverride;  // answered byte for byte
    std::optional<int32_t> stateOverride;                     // answered in place of the state

private:
    void forget();  // no profile applied
    void applyActiveConfig();

    Registry& registry_;
    const Air& air_;
    Supplicant supplicant_;

    bool radioOn_ = true;
    std::string profileName_;  // what the driver applied last
    std::string clientName_;
    int32_t eapType_ = 0;
    std::optional<AccessPoint> accessPoint_;  // the one the applied profile's SSID found
    bool authenticated_ = false;
};

}  // namespace sim
