// disconnect: leaves the access point. The library has no export that only leaves it; its
// way is to switch the radio off, which drops the association and the address. `radio on`
// joins again with the active profile.
#include "ZN_WLanAPI.h"
#include "connection.h"
#include "progress_line.h"
#include "verbs.h"

namespace znwlan_cli {

Outcome Disconnect(deviceadmin::Session& session) {
    const Connection before = ReadConnection(session);
    WaitingFor("the radio to switch off");
    Outcome outcome = FromResult(ZNAPIWLAN_RadioDisable(), "");
    const bool joined = before.result == RADIO_SUCCESS && before.hasAccessPoint;
    outcome.data["left"] = joined ? nlohmann::json{{"ssid", before.ssid ? nlohmann::json(*before.ssid) : nlohmann::json(nullptr)},
                                                   {"apMac", before.apMac}}
                                  : nlohmann::json(nullptr);
    if (!outcome.succeeded()) return outcome;
    if (session.radioSwitchedOn()) {
        outcome.status = ExitStatus::Refused;
        outcome.error = "the library switched the radio off, but it is on again: another program switched it on";
        return WithConnection(session, std::move(outcome));
    }
    const std::string left = !before.radioOn ? std::string("the radio was off already")
                             : !joined       ? std::string("the radio was joined to no access point")
                                     : "left " + before.ssid.value_or(std::string("the ThirdPartyConfig settings' network")) +
                                           " (BSSID " + before.apMac + ")";
    outcome.text = left + "; the radio is off (`zn-wlan radio on` joins again with the active profile)";
    return WithConnection(session, std::move(outcome));
}

}  // namespace znwlan_cli
