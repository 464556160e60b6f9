/*
 * Takes a snapshot of the radio from the library and the session, and renders it as JSON or as
 * aligned text. AwaitConnection drives the rest: it takes a snapshot, tests it against the target,
 * lets device time pass and takes another until the target is reached, the time is up, the radio
 * is off or a signal came. On failure the last snapshot, together with the session's join report,
 * is turned into an error and a hint. The rendering functions work from the snapshot alone and
 * never ask the radio again.
 */
#include "connection.h"

#include <cstdio>
#include <cstring>

#include "ZN_WLanAPI.h"
#include "device_text.h"
#include "interrupt.h"
#include "profile_records.h"
#include "progress_line.h"
#include "terminal_text.h"
#include "verbs.h"

namespace znwlan_cli {
namespace {

// How often the status is asked for while waiting: often enough that the wait ends soon
// after the radio gets there, seldom enough that the driver is not kept busy.
constexpr uint32_t kPollMs = 250;

bool AnyNonZero(const uint8_t* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (bytes[i] != 0) return true;
    return false;
}

// The profile is compared first: after a change the radio may still be authenticated with the
// earlier profile, and the state alone would end the wait too soon. ASSOCIATED is enough only for
// an open network, while AUTHENTICATED counts for both kinds.
bool Reached(const Connection& c, const Target& target) {
    if (c.profile != target.profile) return false;
    return c.state == "AUTHENTICATED" || (target.openNetwork && c.state == "ASSOCIATED");
}

std::string SecondsText(uint64_t ms) {
    char text[32];
    // Whole seconds go through integers because %.3g would turn 1000000 ms into "1e+03 s" and not
    // "1000 s". Other values keep three significant digits: 1250 ms gives "1.25 s".
    if (ms % 1000 == 0) std::snprintf(text, sizeof text, "%llu s", static_cast<unsigned long long>(ms / 1000));
    else std::snprintf(text, sizeof text, "%.3g s", double(ms) / 1000.0);
    return text;
}

// What an access point of this security kind takes, in the words and options of connect.
std::string SecurityAsked(deviceadmin::Security security) {
    switch (security) {
        case deviceadmin::Security::Open: return "no security: it is an open network (connect without --security)";
        case deviceadmin::Security::Wep: return "WEP (--security wep)";
        case deviceadmin::Security::Psk: return "WPA or WPA2 with a pre-shared key (--security wpa-psk or wpa2-psk)";
        case deviceadmin::Security::WpaPsk: return "WPA with a pre-shared key (--security wpa-psk)";
        case deviceadmin::Security::Wpa2Psk: return "WPA2 with a pre-shared key (--security wpa2-psk)";
    }
    // There is no default in the switch, so a compiler that checks enum switches can point out a
    // kind added later. Until it gets its own words it ends here.
    return "another security kind";
}

// The security kind comes from what the access point asked for, not from the profile that failed.
// The key is written as "-", so no key appears in the hint.
std::string RetryWith(const std::string& ssid, deviceadmin::Security security) {
    const std::string command = "zn-wlan connect " + ShellWord(ssid);
    switch (security) {
        case deviceadmin::Security::Open: return command;
        case deviceadmin::Security::Wep: return command + " --security wep --key -";
        case deviceadmin::Security::WpaPsk: return command + " --security wpa-psk --key -";
        // Takes Wpa2Psk, and also Psk, where the access point accepts either kind and the hint
        // settles on WPA2.
        default: return command + " --security wpa2-psk --key -";
    }
}

// An access point that turned the radio away before it associated, as the driver tells it.
bool ExplainRefusal(const deviceadmin::Session& session, const Target& target, Outcome& outcome) {
    const deviceadmin::JoinReport report = session.lastJoin();
    // The last join may have been to another network, so the report counts only when its SSID,
    // converted to UTF-8 like the target's, is the same. The test for an SSID must come before it
    // is dereferenced, and the test of answering protects the uses of it below. On false the
    // outcome is untouched and the caller words its own error.
    if (!report.ssid || FromCodePage(session, *report.ssid) != target.ssid || !report.answering) return false;
    if (report.outcome == deviceadmin::JoinOutcome::SecurityMismatch) {
        outcome.error = "the access point for SSID " + target.ssid + " requires " + SecurityAsked(*report.answering) +
                        ", which the profile does not offer: it refused the handheld";
        // activate takes no key: only connect can offer another kind.
        if (!target.retryCommand.empty()) outcome.hint = RetryWith(target.ssid, *report.answering);
        return true;
    }
    if (report.outcome == deviceadmin::JoinOutcome::AuthenticationFailed) {
        outcome.error = "the access point for SSID " + target.ssid +
                        " refused the WEP key at authentication: the key is likely wrong";
        outcome.hint = target.retryCommand;
        return true;
    }
    return false;
}

// Why the radio is not where it should be, in words, and what to do about it.
void Explain(const deviceadmin::Session& session, const Connection& c, const Target& target, uint64_t waitedMs,
             Outcome& outcome) {
    // The branches run from the most basic cause to the most specific, and each relies on the
    // earlier ones being ruled out. A radio that is off and still holds an old profile is thus
    // reported as off, not as using the wrong profile. From the ASSOCIATED branch on, the applied
    // profile is known to be the target's.
    const std::string within = " within " + SecondsText(waitedMs) + " of device time";
    if (!c.radioOn) {
        outcome.error = "the radio is off";
        outcome.hint = "zn-wlan radio on";
    } else if (c.state == "NOT_INSERTED") {
        outcome.error = "the radio does not answer (NOT_INSERTED): its driver is not loaded";
    } else if (c.profile != target.profile) {
        outcome.error = "the radio still uses " + (c.profile.empty() ? std::string("no profile") : "profile " + c.profile) +
                        ", not " + target.profile + ", after " + SecondsText(waitedMs) + " of device time";
        outcome.hint = "zn-wlan radio reconnect";
    } else if (c.state == "ASSOCIATED") {
        // Only a network with security gets here, because Reached already accepts ASSOCIATED for
        // an open one.
        outcome.error = "an access point for SSID " + target.ssid + " (BSSID " + c.apMac +
                        ") answered but did not let the handheld in: the key, or the security kind, is likely wrong";
        outcome.hint = target.retryCommand;
    } else if (c.state == "NOT_ASSOCIATED") {
        // This state covers both silence and a refusal before association. The join report tells
        // them apart, and silence is assumed when it says nothing about this SSID.
        if (!ExplainRefusal(session, target, outcome)) outcome.error = "no access point answered for SSID " + target.ssid + within;
    } else {
        outcome.error = "the radio reports " + c.state + within;
    }
}

}  // namespace

Connection ReadConnection(const deviceadmin::Session& session) {
    CurrentApInfo info{};
    Connection c;
    c.result = ZNAPIWLAN_GetCurrentAPInfo(&info);
    // These two come from the session, not from the info record, so they are filled in before the
    // early return and hold even when the call fails. All later fields then keep their defaults,
    // with an empty state and profile.
    c.radioOn = session.radioSwitchedOn();
    c.cardOut = session.lastJoin().outcome == deviceadmin::JoinOutcome::CardOut;
    if (c.result != RADIO_SUCCESS) return c;
    c.adapter = session.adapterSettings();
    c.state = FromWide(info.statusText);
    c.profile = FromWide(info.profileName);
    // Without a matching profile record the SSID stays unset, which shows as null in the JSON, and
    // profileDhcp stays false.
    if (auto profile = FindProfile(session, c.profile)) {
        c.ssid = FromCodePage(session, profile->ssid);
        const std::optional<StaticSetting> setting = Ipv4Setting(session, *profile);
        // A profile with no IPv4 setting of its own counts as DHCP.
        c.profileDhcp = !setting || setting->dhcp;
    }
    c.clientMac = MacText(info.clientMac);
    c.clientIp = IpText(info.clientIp);
    c.apMac = MacText(info.apMac);
    c.apIp = IpText(info.apIp);
    // An address of all zeros means no access point. The flag lets ConnectionText print "none" in
    // place of a row of zeros.
    c.hasAccessPoint = AnyNonZero(info.apMac, sizeof info.apMac);
    // Both renderings print these without labels, so their order here is the only thing that
    // identifies them.
    c.driverValues = {info.driverValue1, info.driverValue2, int64_t(info.driverValue3), info.driverValue4,
                      info.driverValue5, info.driverValue6, info.driverValue7};
    return c;
}

nlohmann::json ConnectionJson(const Connection& c) {
    nlohmann::json values = nlohmann::json::array();
    for (int64_t v : c.driverValues) values.push_back(v);
    // nlohmann::json makes an object of these braces because each entry is a pair that begins with
    // a string. An entry of another shape would turn the whole value into an array.
    return {{"state", c.state},
            {"radio", c.radioOn ? "on" : "off"},
            {"profile", c.profile},
            {"ssid", c.ssid ? nlohmann::json(*c.ssid) : nlohmann::json(nullptr)},
            {"clientMac", c.clientMac},
            {"clientIp", c.clientIp},
            {"apMac", c.apMac},
            {"apIp", c.apIp},
            {"driverValues", values},
            {"ipv4",
             {{"dhcp", c.adapter.dhcp},
              {"mask", c.adapter.mask},
              {"gateway", c.adapter.gateway},
              {"dns", c.adapter.dns}}}};
}

std::string ConnectionText(const Connection& c) {
    std::string values;
    for (int64_t v : c.driverValues) values += (values.empty() ? "" : " ") + std::to_string(v);
    std::string dns;
    for (const std::string& server : c.adapter.dns) dns += (dns.empty() ? "" : " ") + server;
    // Under DHCP the adapter's key may still hold what a static profile wrote before; those are
    // not the connection's.
    const bool leftOver = !c.adapter.dhcp && c.profileDhcp;
    // Under DHCP the stored value is hidden altogether. Otherwise an empty one reads "none", and a
    // left-over one gets the note that it is not this profile's, even when it is "none".
    const auto orNone = [&](const std::string& text) {
        if (c.adapter.dhcp) return std::string("by DHCP");
        return (text.empty() ? std::string("none") : text) + (leftOver ? " (not " + Shown(c.profile) + "'s)" : "");
    };
    std::string setting = c.adapter.dhcp ? "DHCP" : "static";
    if (leftOver)
        setting += ", as an earlier profile left the adapter: " + Shown(c.profile) +
                   "'s own setting is DHCP, and the library sets the adapter only for a static profile";
    std::string radio = c.radioOn ? "on" : "off";
    // A pulled card takes precedence over the switch, but the switch position stays in the text,
    // since the two are independent.
    if (c.cardOut) radio = "card pulled (its driver is not loaded; switched " + radio + ")";
    const std::pair<const char*, std::string> lines[] = {
        {"State", c.state},
        {"Radio", radio},
        {"Profile", Shown(c.profile)},
        {"SSID", c.ssid ? Shown(*c.ssid) : "(none: the ThirdPartyConfig settings)"},
        {"Physical address", c.clientMac},
        {"IPv4 address", c.clientIp == "0.0.0.0" ? "none" : c.clientIp},
        {"IPv4 setting", setting},
        {"Subnet mask", orNone(c.adapter.mask)},
        {"Default gateway", orNone(c.adapter.gateway)},
        {"DNS servers", orNone(dns)},
        {"Access point (BSSID)", c.hasAccessPoint ? c.apMac : "none"},
        {"Access point IPv4", c.apIp == "0.0.0.0" ? "none" : c.apIp},
        {"Driver values", values + "   (seven numbers of the driver's status record, shown as it gives them)"},
    };
    std::string text;
    for (const auto& [label, value] : lines) {
        char line[160];
        // Only the label goes through the fixed buffer, padded to 22 columns so that the colons
        // line up. The value is appended as a string, so its length is not bounded by the buffer.
        std::snprintf(line, sizeof line, "    %-22s : ", label);
        text += (text.empty() ? "" : "\n") + std::string(line) + value;
    }
    return text;
}

Outcome AwaitConnection(deviceadmin::Session& session, Outcome outcome, const Target& target, const WaitSetting& wait,
                        const std::string& connected) {
    if (!wait.enabled) return WithConnection(session, std::move(outcome));
    const uint64_t started = session.deviceTime();
    // The first look comes before any waiting, so a target that is already reached returns without
    // a poll.
    Connection c = ReadConnection(session);
    // A radio that is off will not get there by waiting.
    // A signal ends the wait at the next look: the verb then ends as a failed one.
    while (!Reached(c, target) && c.radioOn && !Interrupted() && session.deviceTime() - started < wait.milliseconds) {
        WaitingFor(target.ssid + " to " + (target.openNetwork ? "associate" : "authenticate") + " (now " + c.state + ")");
        // The last step is cut to the time left, so polling does not overshoot the limit by a
        // whole interval. With a wait of 600 ms and no other time passing, the steps are 250, 250
        // and 100.
        const uint64_t left = wait.milliseconds - (session.deviceTime() - started);
        // The radio's time passes as it does during an export's sleep, so that the
        // supplicant's changes on the way are the folder's too.
        session.passDeviceTime(uint32_t(left < kPollMs ? left : kPollMs));
        c = ReadConnection(session);
    }
    const uint64_t waited = session.deviceTime() - started;
    // Written before success is decided, so a failed wait carries the same two entries as a good
    // one.
    outcome.data["connection"] = ConnectionJson(c);
    outcome.data["waitedMs"] = waited;
    // Tested again because the loop can end for several reasons. If the last snapshot shows the
    // target, the verb succeeds even when the time ran out or a signal came at that moment.
    if (Reached(c, target)) {
        // In, but the adapter has no address: nothing will reach the network over it.
        const bool noAddress = c.adapter.dhcp && c.clientIp == "0.0.0.0";
        outcome.text = (outcome.text.empty() ? "" : outcome.text + "\n") + connected +
                       (noAddress ? ", but no address: the access point's DHCP server did not answer" : "") + "\n" +
                       ConnectionText(c);
        return outcome;
    }
    outcome.status = ExitStatus::NotConnected;
    // Sets an error in every case, but a hint only where there is a command to offer.
    Explain(session, c, target, waited, outcome);
    // The text of the verb is replaced here, not extended as on success, so it does not announce a
    // result that the error then denies.
    outcome.text = ConnectionText(c);
    return outcome;
}

Outcome WithConnection(const deviceadmin::Session& session, Outcome outcome) {
    const Connection c = ReadConnection(session);
    outcome.data["connection"] = ConnectionJson(c);
    // A constant zero keeps the JSON in the same shape as after a real wait.
    outcome.data["waitedMs"] = uint64_t(0);
    outcome.text += (outcome.text.empty() ? "" : "\n") + ConnectionText(c);
    return outcome;
}

}  // namespace znwlan_cli
