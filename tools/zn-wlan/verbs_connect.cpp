// The verbs that change what the radio joins: connect and activate. Each reports what the
// radio then did, from its status, not only what the library answered.
#include "ZN_WLanAPI.h"
#include "arguments.h"
#include "connection.h"
#include "device_text.h"
#include "profile_records.h"
#include "result_names.h"
#include "verbs.h"

namespace znwlan_cli {
namespace {

// Result 5: the store has made the profile active, but the driver takes it only after the
// radio has been switched off and on. Activating it again then rebinds the adapter, so that
// it picks up its address.
void ExplainPowerCycle(Outcome& outcome, const std::string& name) {
    outcome.error = ResultName(RADIO_POWER_CYCLE_NEEDED) + " (5): " + name +
                    " is now the active profile, but the radio takes it only after being switched off and on "
                    "(a change between the ThirdPartyConfig settings and a profile needs a power cycle)";
    outcome.hint = (RadioSwitchedOn() ? "zn-wlan radio reconnect && zn-wlan activate " : "zn-wlan radio on && zn-wlan activate ") +
                   ShellWord(name);
}

}  // namespace

std::string ShellWord(const std::string& text) {
    const bool plain = !text.empty() && text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                               "0123456789-_.,:/@%+=") == std::string::npos;
    if (plain) return text;
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

Outcome Connect(sim::Device& device, const ConnectRequest& request, const WaitSetting& wait) {
    const std::u16string ssid = Wide(request.ssid);
    const std::u16string key = Wide(request.key.value_or(""));
    int32_t result = ZNAPIWLAN_ConnectAP(ssid.c_str(), request.key ? key.c_str() : nullptr, SecurityCode(request.security));
    const bool radioOn = RadioSwitchedOn();
    bool powerCycled = false;
    std::string note;
    if (result == RADIO_POWER_CYCLE_NEEDED && request.completePowerCycle && radioOn) {
        const int32_t cycled = ZNAPIWLAN_RadioReconnect();
        if (cycled != RADIO_SUCCESS) {
            Outcome failed = FromResult(cycled, "");
            failed.error = request.ssid + " is stored and active, but switching the radio off and on, which it needs "
                           "to take the profile, failed: " + ResultLine(cycled, false);
            failed.hint = "zn-wlan radio reconnect && zn-wlan activate " + ShellWord(request.ssid);
            failed.data = {{"profile", request.ssid}, {"ssid", request.ssid}, {"security", request.security}, {"powerCycled", false}};
            return failed;
        }
        result = ZNAPIWLAN_ActiveConfig(ssid.c_str());
        powerCycled = true;
        note = "the radio was switched off and on to leave the ThirdPartyConfig settings";
    }
    // With the radio off there is nothing to cycle: it takes the profile when it is switched
    // on, and the wait below says that it is off.
    const bool cycleWaitsForRadioOn = result == RADIO_POWER_CYCLE_NEEDED && !radioOn;
    Outcome outcome = FromResult(cycleWaitsForRadioOn ? RADIO_SUCCESS : result, note);
    outcome.result = result;
    outcome.data = {{"profile", request.ssid}, {"ssid", request.ssid}, {"security", request.security}, {"powerCycled", powerCycled}};
    if (result == RADIO_POWER_CYCLE_NEEDED && !cycleWaitsForRadioOn) ExplainPowerCycle(outcome, request.ssid);
    if (!outcome.succeeded()) return outcome;
    Target target;
    target.profile = target.ssid = request.ssid;
    target.openNetwork = request.security == "open";
    // An open network that turned a profile away wants a security kind and a key.
    target.retryCommand = "zn-wlan connect " + ShellWord(request.ssid) + " --security " +
                          (request.security == "open" ? "wep|wpa-psk|wpa2-psk" : request.security) + " --key -";
    return AwaitConnection(device, std::move(outcome), target, wait, "connected to " + request.ssid);
}

Outcome Activate(sim::Device& device, const std::string& name, const WaitSetting& wait) {
    Outcome outcome = FromResult(ZNAPIWLAN_ActiveConfig(Wide(name).c_str()), "");
    outcome.data["profile"] = name;
    if (outcome.result == RADIO_POWER_CYCLE_NEEDED) ExplainPowerCycle(outcome, name);
    if (!outcome.succeeded()) return outcome;
    const auto profile = FindProfile(name);
    if (!profile) {
        // The ThirdPartyConfig settings: what they join is not the library's to know.
        outcome.text = name + " is active";
        return WithConnection(std::move(outcome));
    }
    Target target;
    target.profile = name;
    target.ssid = FromCodePage(profile->record.SSID);
    target.openNetwork = IsOpenNetwork(profile->record.WEPType.get());
    return AwaitConnection(device, std::move(outcome), target, wait, "profile " + name + " is active, connected to " + target.ssid);
}

}  // namespace znwlan_cli
