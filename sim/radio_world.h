// What the radio driver behind "SSI1:" does with the requests it accepts: it switches the
// radio, applies a profile against the simulated access points around the handheld, and
// reports its status. The network stack asks it for the DHCP lease of a rebind, and hears
// from it when the radio connects and disconnects (media connect), as NDIS tells the stack.
//
// The radio keeps looking for the SSID of the profile it applied: when a program of a device
// folder finds the world changed (an access point gone, back, with another key or BSSID, the
// card pulled or inserted), the radio joins again with the settings of the profile of the
// index it applied, as the registry holds them then.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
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
        int32_t appliedIndex = 0;                // the ConfigNN applied; 0 none or ThirdPartyConfig
        std::optional<std::string> soughtSsid;   // the applied profile's SSID, kept while it is away
        std::string answeredBy;  // a mark of the access point that last answered; empty: none
        JoinOutcome outcome = JoinOutcome::None;
        bool cardIn = true;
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
    // The state as it was, in the world as it is now: the access point that answered is
    // looked up again among those in reach by its SSID; when it is gone, back or changed, or
    // the card was pulled or inserted (cardPresent), the radio joins again.
    void resume(const RunState& state, bool cardPresent = true);

    bool radioOn() const { return radioOn_; }
    int32_t state() const;
    // The address the access point's DHCP gives the handheld, while authenticated.
    std::optional<std::array<uint8_t, 4>> lease() const;
    // How the last attempt to join went, and what the access point that answered asks for.
    JoinOutcome outcome() const { return outcome_; }
    const std::optional<std::string>& soughtSsid() const { return soughtSsid_; }
    std::optional<Security> answeringSecurity() const;

    // Told true when the radio comes to be connected (AUTHENTICATED) or roams to another
    // access point, false when it stops being connected.
    std::function<void(bool connected)> onMediaChange;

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
    // The applied profile's SSID sought among those in reach, and the answer taken.
    void join(const StoredProfile& profile);
    bool connected() const { return state() == kAuthenticated; }
    // Tells the network stack what changed since the radio was connected or not.
    // markBefore: the access point it was connected with; another one is a roam.
    void reportMedia(bool wasConnected, const std::string& markBefore);
    void resumeCard(bool cardPresent, bool wasConnected);

    Registry& registry_;
    const Air& air_;
    Supplicant supplicant_;

    bool radioOn_ = true;
    std::string profileName_;  // what the driver applied last
    std::string clientName_;
    int32_t eapType_ = 0;
    std::optional<AccessPoint> accessPoint_;  // the one the applied profile's SSID found
    bool authenticated_ = false;
    int32_t appliedIndex_ = 0;
    std::optional<std::string> soughtSsid_;
    std::optional<AccessPoint> answeredBy_;  // the one that answered, joined or refused
    JoinOutcome outcome_ = JoinOutcome::None;
    bool cardIn_ = true;
};

}  // namespace sim
