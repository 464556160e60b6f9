/*
 * Watches a device folder by polling: each look gathers the connection, radio, card and profile
 * names into one value of plain strings, and the next look is compared with it. The first look is
 * printed whole, later ones only where they differ, as text or as one JSON object per event.
 * Fields are matched by position, so the field list, the JSON names and both printers depend on
 * one order.
 */
#include "verbs_monitor.h"

#include <iostream>
#include <set>

#include "connection.h"
#include "device_text.h"
#include "interrupt.h"
#include "refusals.h"
#include "report.h"
#include "terminal_text.h"

namespace znwlan_cli {
namespace {

// A change another program makes shows within this and one look's time.
constexpr int kPollMs = 200;

// What monitor follows, as words; each field is one line when it changes.
struct Watched {
    std::vector<std::pair<const char*, std::string>> fields;  // name as printed, value
    std::set<std::string> profiles;
};

// Names of the fields in JSON, in the order of Watched::fields.
constexpr const char* kJsonNames[] = {"state", "ssid", "accessPoint", "address", "radio", "card", "activeProfile"};

// Takes one snapshot. What cannot be read becomes a word such as "unknown" or "none" rather than
// an error, so the caller must check the session for a fault afterwards.
Watched Look(const deviceadmin::Session& session, const std::filesystem::path& folder) {
    const Connection c = ReadConnection(session);
    deviceadmin::World world;
    std::string error;
    const bool worldRead = deviceadmin::ReadFolderWorld(folder, world, &error);
    const std::string active = ActiveProfileName();
    Watched now;
    // Keep these seven in the order of kJsonNames: entry 3 here, the address, is printed in JSON
    // as kJsonNames[3].
    now.fields = {
        {"state", c.result == 0 ? c.state : "unknown (the status cannot be read)"},
        {"SSID", c.ssid.value_or("none")},
        {"access point", c.hasAccessPoint ? c.apMac : "none"},
        {"address", c.clientIp == "0.0.0.0" || c.clientIp.empty() ? "none" : c.clientIp},
        {"radio", c.radioOn ? "on" : "off"},
        {"card", !worldRead ? "unknown" : world.cardIn ? "in" : "out"},
        {"active profile", active.empty() ? "none" : active},
    };
    for (const deviceadmin::ProfileRecord& record : session.storedProfiles())
        if (!record.name.empty()) now.profiles.insert(FromCodePage(session, record.name));
    return now;
}

void PrintStart(const Watched& now, const std::filesystem::path& folder, bool json) {
    if (json) {
        nlohmann::json out = {{"event", "start"}, {"device", folder.string()}};
        for (std::size_t i = 0; i < now.fields.size(); ++i) out[kJsonNames[i]] = now.fields[i].second;
        out["profiles"] = now.profiles;
        std::cout << Dump(out) << std::endl;
        return;
    }
    // Paths, SSIDs and names come from outside: shown with their control characters escaped.
    std::string text = "watching " + Shown(folder.string()) + ":";
    for (const auto& [name, value] : now.fields)
        text += std::string(text.back() == ':' ? " " : ", ") + name + " " + Shown(value);
    std::string names;
    for (const std::string& name : now.profiles) names += (names.empty() ? "" : ", ") + Shown(name);
    std::cout << text << "; profiles: " << (names.empty() ? "none" : names) << std::endl;
}

// Compares two looks field by field; both come from Look, so they have equal length and order.
void PrintChanges(const Watched& was, const Watched& now, bool json) {
    for (std::size_t i = 0; i < now.fields.size(); ++i) {
        const std::string &from = was.fields[i].second, &to = now.fields[i].second;
        if (from == to) continue;
        if (json)
            std::cout << Dump({{"event", "change"}, {"field", kJsonNames[i]}, {"from", from}, {"to", to}}) << std::endl;
        else
            std::cout << now.fields[i].first << ": " << Shown(to) << " (was " << Shown(from) << ")" << std::endl;
    }
    // Prints the names in one set that the other lacks. Going from {A, B} to {B, C}, the first
    // call reports C as added and the second A as removed.
    const auto listed = [&](const std::set<std::string>& in, const std::set<std::string>& notIn, const char* event,
                            const char* words) {
        for (const std::string& name : in)
            if (notIn.count(name) == 0) {
                if (json) std::cout << Dump({{"event", event}, {"profile", name}}) << std::endl;
                else std::cout << words << Shown(name) << std::endl;
            }
    };
    listed(now.profiles, was.profiles, "profileAdded", "profile added: ");
    listed(was.profiles, now.profiles, "profileRemoved", "profile removed: ");
}

}  // namespace

Outcome Monitor(deviceadmin::Session& session, const std::filesystem::path& folder, const Options& options) {
    Outcome outcome;
    if (folder.empty()) {
        outcome.status = ExitStatus::Usage;
        outcome.error = "a built-in handheld lasts for this command only and nothing else changes it: give the device "
                        "folder to watch with --device DIR or ZN_WLAN_DEVICE";
        return outcome;
    }
    CatchInterrupts();
    Watched was = Look(session, folder);
    // Checked before printing, here and in the loop, so that values from a failed read are not
    // shown as the device's state.
    if (!session.readFault().empty()) return outcome;
    PrintStart(was, folder, options.json);
    while (SleepUnlessInterrupted(kPollMs)) {
        Watched now = Look(session, folder);
        if (!session.readFault().empty()) return outcome;
        PrintChanges(was, now, options.json);
        // The next look is compared with this one, not with the start, so a change is told once;
        // one made and undone between two looks is not seen.
        was = std::move(now);
    }
    outcome.data["ended"] = SignalName(CaughtSignal());
    return outcome;
}

}  // namespace znwlan_cli
