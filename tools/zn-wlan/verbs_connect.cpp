// The verbs that change what the radio joins: connect and activate. Each reports what the
// radio then did, from its status, not only what the library answered.
#include <algorithm>

#include "ZN_WLanAPI.h"
#include "arguments.h"
#include "connection.h"
#include "device_text.h"
#include "interrupt.h"
#include "profile_records.h"
#include "profile_snapshot.h"
#include "progress_line.h"
#include "refusals.h"
#include "result_names.h"
#include "terminal_text.h"
#include "verbs.h"

namespace znwlan_cli {
namespace {

// Result 5 left to the user (--no-power-cycle, or a radio that is off): what it means and
// the commands that complete it.
void ExplainPowerCycle(const deviceadmin::Session& session, Outcome& outcome, const std::string& name) {
    // The library's answer is what a real radio needs; what this simulated one did meanwhile
    // is its own, and a person reading the next status should not have to wonder.
    const Connection now = ReadConnection(session);
    std::string radio = "the radio reports " + now.state;
    if (!now.profile.empty()) radio += " with " + now.profile;
    outcome.error = ResultName(RADIO_POWER_CYCLE_NEEDED) + " (5): " + name +
                    " is now the active profile, but the radio takes it only after being switched off and on "
                    "(a change between the ThirdPartyConfig settings and a profile needs a power cycle), the "
                    "library answered; " + radio + " right after that answer, and the network adapter was not "
                    "rebound, so its address may not be the profile's until the commands below are run";
    outcome.hint = (session.radioSwitchedOn() ? "zn-wlan radio reconnect && zn-wlan activate " : "zn-wlan radio on && zn-wlan activate ") +
                   ShellWord(name);
}

// A verb that did not get the radio connected leaves the profiles as they were, unless told
// to keep what the library stored: it says what it put back, with the connection as the
// radio reported it when the wait ended.
Outcome RestoreUnlessKept(deviceadmin::Session& session, Outcome outcome, const ProfileSnapshot& before,
                          const std::string& profile, bool keep) {
    // A verb a signal ended is put back by the tool as it ends, with the signal's line.
    if (outcome.status != ExitStatus::NotConnected || Interrupted()) return outcome;
    if (keep) {
        outcome.data["restored"] = nlohmann::json::array();
        return outcome;
    }
    const std::vector<std::string> restored = before.restore(session, profile);
    outcome.data["restored"] = restored;
    if (restored.empty()) return outcome;
    std::string sentence;
    for (const std::string& one : restored) sentence += (sentence.empty() ? "" : "; ") + one;
    outcome.text += "\n" + sentence + " (--keep keeps what the library stored)";
    return outcome;
}

// What the store's answer to making a profile active comes to. Result 5: the store has made
// the profile active, but the driver takes it only after the radio has been switched off and
// on; that is done here unless told not to, and activating the profile again then rebinds the
// adapter, so that it picks up its address. With the radio off there is nothing to cycle: it
// takes the profile when it is switched on, and the wait says that it is off.
Outcome TakeProfile(const deviceadmin::Session& session, int32_t result, const std::string& name,
                    bool completePowerCycle) {
    const bool radioOn = session.radioSwitchedOn();
    bool powerCycled = false;
    std::string note;
    if (result == RADIO_POWER_CYCLE_NEEDED && completePowerCycle && radioOn) {
        WaitingFor("the radio to switch off and on, which " + name + " needs");
        const int32_t cycled = ZNAPIWLAN_RadioReconnect();
        if (cycled != RADIO_SUCCESS) {
            Outcome failed = FromResult(cycled, "");
            failed.error = name + " is stored and active, but switching the radio off and on, which it needs "
                                   "to take the profile, failed: " + ResultLine(cycled, false);
            failed.hint = "zn-wlan radio reconnect && zn-wlan activate " + ShellWord(name);
            failed.data = {{"profile", name}, {"powerCycled", false}};
            return failed;
        }
        result = ZNAPIWLAN_ActiveConfig(Wide(name).c_str());
        powerCycled = true;
        note = std::string("the radio was switched off and on to ") +
               (name == "ThirdPartyConfig" ? "return to" : "leave") + " the ThirdPartyConfig settings";
    }
    const bool cycleWaitsForRadioOn = result == RADIO_POWER_CYCLE_NEEDED && !radioOn;
    Outcome outcome = FromResult(cycleWaitsForRadioOn ? RADIO_SUCCESS : result, note);
    outcome.result = result;
    outcome.data = {{"profile", name}, {"powerCycled", powerCycled}};
    if (result == RADIO_POWER_CYCLE_NEEDED && !cycleWaitsForRadioOn) ExplainPowerCycle(session, outcome, name);
    return outcome;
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

Outcome Connect(deviceadmin::Session& session, const ConnectRequest& request, const WaitSetting& wait) {
    const ProfileSnapshot before = ProfileSnapshot::Take(session);
    WaitingFor("the library to store and activate " + request.ssid);
    const std::u16string ssid = Wide(request.ssid);
    const std::u16string key = Wide(request.key.value_or(""));
    // Without --security the library takes a stored profile of the SSID as it is.
    std::string security = request.security;
    std::string reused;
    bool openNetwork = security == "open";
    if (!request.securityGiven)
        if (const auto stored = FindProfile(session, request.ssid); stored && !IsOpenNetwork(stored->wepType)) {
            security = SecurityName(stored->wepType);
            openNetwork = false;
            reused = request.ssid + " is a stored profile: without --security, connect keeps its security (" + security +
                     ") and its key";
        }
    Outcome outcome = TakeProfile(session,
                                  ZNAPIWLAN_ConnectAP(ssid.c_str(), request.key ? key.c_str() : nullptr,
                                                      SecurityCode(request.security)),
                                  request.ssid, request.completePowerCycle);
    outcome.data.update({{"ssid", request.ssid}, {"security", security}});
    if (!reused.empty()) outcome.text = reused + (outcome.text.empty() ? "" : "\n" + outcome.text);
    ExplainConnectRefusal(outcome, request.ssid);
    if (!outcome.succeeded()) return outcome;
    Target target;
    target.profile = target.ssid = request.ssid;
    target.openNetwork = openNetwork;
    // An open network that turned a profile away wants a security kind and a key.
    target.retryCommand = "zn-wlan connect " + ShellWord(request.ssid) + " --security " +
                          (request.security == "open" ? "wep|wpa-psk|wpa2-psk" : request.security) + " --key -";
    return RestoreUnlessKept(session,
                             AwaitConnection(session, std::move(outcome), target, wait, "connected to " + request.ssid),
                             before, request.ssid, request.keep);
}

Outcome Activate(deviceadmin::Session& session, const ActivateRequest& request, const WaitSetting& wait) {
    const ProfileSnapshot before = ProfileSnapshot::Take(session);
    const std::vector<std::string> names = ProfileNames();
    const std::string name = NameAsTyped(request.name, names);
    // The library's refusal of a name it does not hold costs device time: the tool knows
    // the list already and leaves the device as it was.
    if (name != kThirdPartyConfig && std::find(names.begin(), names.end(), name) == names.end()) {
        std::vector<std::string> known = names;
        known.push_back(kThirdPartyConfig);
        Outcome refused;
        SayNoProfileNamed(refused, "activate", name, known);
        refused.data["profile"] = name;
        return refused;
    }
    WaitingFor("the library to activate " + name);
    Outcome outcome =
        TakeProfile(session, ZNAPIWLAN_ActiveConfig(Wide(name).c_str()), name, request.completePowerCycle);
    ExplainActivateRefusal(outcome, name);
    if (!outcome.succeeded()) return outcome;
    const auto profile = FindProfile(session, name);
    if (!profile) {
        // The ThirdPartyConfig settings: what they join is not the library's to know.
        outcome.text = (outcome.text.empty() ? "" : outcome.text + "\n") + name + " is active";
        return WithConnection(session, std::move(outcome));
    }
    Target target;
    target.profile = name;
    target.ssid = FromCodePage(session, profile->ssid);
    target.openNetwork = IsOpenNetwork(profile->wepType);
    return RestoreUnlessKept(session,
                             AwaitConnection(session, std::move(outcome), target, wait,
                                             "profile " + name + " is active, connected to " + target.ssid),
                             before, name, request.keep);
}

}  // namespace znwlan_cli
