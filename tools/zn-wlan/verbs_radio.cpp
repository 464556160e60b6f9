// The radio: its status, switching it, and the wireless power setting.
#include "ZN_WLanAPI.h"
#include "connection.h"
#include "device_text.h"
#include "profile_records.h"
#include "progress_line.h"
#include "verbs.h"

namespace znwlan_cli {

// The text is built even for a failed read, but the data gets the connection only on success.
Outcome Status(const deviceadmin::Session& session) {
    const Connection connection = ReadConnection(session);
    Outcome outcome = FromResult(connection.result, ConnectionText(connection));
    if (outcome.succeeded()) outcome.data["connection"] = ConnectionJson(connection);
    return outcome;
}

Outcome Radio(deviceadmin::Session& session, const std::string& action, const WaitSetting& wait) {
    WaitingFor(action == "reconnect" ? std::string("the radio to switch off and on") : "the radio to switch " + action);
    int32_t result = RADIO_SUCCESS;
    // Any action but on and off is run as a reconnect, so the word must be checked before it gets
    // here.
    if (action == "on") result = ZNAPIWLAN_RadioEnable();
    else if (action == "off") result = ZNAPIWLAN_RadioDisable();
    else result = ZNAPIWLAN_RadioReconnect();
    Outcome outcome = FromResult(result, "");
    outcome.data["action"] = action;
    if (!outcome.succeeded()) return outcome;
    const std::string done = action == "reconnect" ? "the radio was switched off and on" : "the radio is " + action;
    // Switching off leaves no connection to wait for, so only the present state is added.
    if (action == "off") {
        outcome.text = done;
        return WithConnection(session, std::move(outcome));
    }
    // "on" and "reconnect" go on to wait for the active profile. Index 0 means that none is
    // active, and then the lookup is skipped; both ways of having no profile end without a wait.
    int32_t index = 0;
    char16_t name[33] = {};
    ZNAPIWLAN_GetCurrentConfig(&index, name);
    const auto profile = index == 0 ? std::nullopt : FindProfile(session, FromWide(name));
    if (!profile) {
        outcome.text = done + (index == 0 ? "; the ThirdPartyConfig settings are active, so there is no profile to wait for"
                                          : "; the active profile cannot be read, so there is nothing to wait for");
        return WithConnection(session, std::move(outcome));
    }
    // The goal of the wait comes from the active profile, not from what the radio reports at this
    // moment.
    Target target;
    target.profile = FromWide(name);
    target.ssid = FromCodePage(session, profile->ssid);
    target.openNetwork = IsOpenNetwork(profile->wepType);
    return AwaitConnection(session, std::move(outcome), target, wait, done + ", connected to " + target.ssid);
}

// Sets the power when a value is given, else reads it. A failure of either call ends in the same
// error text, which replaces the one from FromResult. In the read, the 0 start value gives the
// text a defined number even when the call fails.
Outcome Power(const std::optional<uint32_t>& value) {
    Outcome outcome;
    if (value) {
        outcome = FromResult(ZNAPIWLAN_SetPower(*value), "WLANPower set to " + std::to_string(*value), true);
        outcome.data["wlanPower"] = *value;
    } else {
        uint32_t read = 0;
        const int32_t result = ZNAPIWLAN_GetPower(&read);
        outcome = FromResult(result, "WLANPower is " + std::to_string(read), true);
        if (outcome.succeeded()) outcome.data["wlanPower"] = read;
    }
    if (!outcome.succeeded()) outcome.error = "FALSE (0): the device has no wireless power setting (the key QARN\\WirelessPower)";
    return outcome;
}

}  // namespace znwlan_cli
