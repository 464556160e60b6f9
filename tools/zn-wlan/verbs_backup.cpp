// The backup files: write them, restore them, and read them back for a person.
#include <algorithm>
#include <cstring>

#include "ZN_WLanAPI.h"
#include "device_text.h"
#include "profile_records.h"
#include "refusals.h"
#include "terminal_text.h"
#include "verbs.h"

namespace znwlan_cli {
namespace {

// The integers go in under the names the backup gives them, so Describe finds RadioState, Frag,
// RTS and autoProfile here only if globalIntegers carries them. Of the two texts, only adminPWD
// goes through Secret; certPath is put in the clear whatever showSecrets says.
nlohmann::json Global(const deviceadmin::Session& session, const deviceadmin::BackupFiles& backup, bool showSecrets) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [name, value] : backup.globalIntegers) out[name] = value;
    out["certPath"] = FromCodePage(session, backup.certPath);
    out["adminPWD"] = Secret(FromCodePage(session, backup.adminPassword), showSecrets);
    return out;
}

// Works from the finished JSON alone, never from the session or the backup, so the text shows a
// key or password only as far as that JSON does. A const nlohmann object must already hold a key
// that is read with brackets: a member renamed or dropped in BackupShow or Global has to change
// here too.
std::string Describe(const nlohmann::json& backup) {
    std::string text = "\\Nand\\ZN_summit.cfg: " + std::to_string(backup["profileCount"].get<int>()) + " profiles";
    for (const auto& p : backup["profiles"])
        text += "\n  " + Shown(p["profile"].get<std::string>()) + ": SSID " + Shown(p["ssid"].get<std::string>()) + ", " +
                p["security"].get<std::string>() + " (WEPType " + std::to_string(p["wepType"].get<int>()) + "), key " +
                KeyText(p["key"]);
    const auto& g = backup["globalSettings"];
    const auto& admin = g["adminPWD"];
    // The password's "value" is read only once "hidden" is false.
    text += "\n  global settings: RadioState " + std::to_string(g["RadioState"].get<int>()) + ", Frag " +
            std::to_string(g["Frag"].get<int>()) + ", RTS " + std::to_string(g["RTS"].get<int>()) + ", autoProfile " +
            std::to_string(g["autoProfile"].get<int>()) + ", adminPWD " +
            (admin["hidden"].get<bool>() ? "hidden (--show-secrets shows it)" : Shown(admin["value"].get<std::string>()));
    const auto& t = backup["thirdPartyConfig"];
    text += "\n  ThirdPartyConfig: ClientName \"" + Shown(t["ClientName"].get<std::string>()) + "\", RadioMode " +
            std::to_string(t["RadioMode"].get<int>());
    text += "\n\\Nand\\ZN_staticIP.cfg:";
    for (const auto& e : backup["staticIp"]) {
        const auto& ipv4 = e["ipv4"];
        std::string setting = "DHCP";
        // The address members are read only for an entry without DHCP; otherwise the setting stays
        // the single word DHCP.
        if (!ipv4["dhcp"].get<bool>()) {
            setting = ipv4["address"].get<std::string>() + " mask " + ipv4["mask"].get<std::string>() + " gateway " +
                      ipv4["gateway"].get<std::string>();
            for (const auto& [label, member] : {std::pair<const char*, const char*>{"DNS", "dns"}, {"WINS", "wins"}}) {
                if (ipv4[member].empty()) continue;
                setting += std::string(", ") + label;
                for (const auto& server : ipv4[member]) setting += " " + server.get<std::string>();
            }
        }
        text += "\n  " + Shown(e["profile"].get<std::string>()) + ": " + setting;
    }
    return text;
}

std::string FileName(const deviceadmin::BackupFileCheck& file) {
    return file.hostPath.empty() ? file.devicePath : file.devicePath + " (" + file.hostPath + ")";
}

// What keeps the backup files from being decoded or restored, as an outcome that says which
// file and what is wrong with it; none when both are whole. A file the folder refused is the
// session's fault, which the tool reports instead of this.
std::optional<Outcome> BackupProblem(const deviceadmin::Session& session, const std::string& use) {
    // The check comes before the question about a fault, so that a fault met while looking at the
    // files is seen. The empty outcome returned then still counts as a problem, and both callers
    // stop on it.
    const std::vector<deviceadmin::BackupFileCheck> files = session.checkBackupFiles();
    if (!session.readFault().empty()) return Outcome{};
    Outcome outcome;
    outcome.status = ExitStatus::Refused;
    const auto missing = std::count_if(files.begin(), files.end(), [](const auto& f) { return !f.present; });
    // With every file gone there is simply no backup yet, and the hint is to export. When only
    // some are missing, the loop below names the first one instead.
    if (missing == long(files.size())) {
        outcome.error = "no backup files on \\Nand to " + use + ": zn-wlan export writes them";
        outcome.hint = "zn-wlan export";
        return outcome;
    }
    for (const auto& file : files) {
        // The message adds a "d" to the verb, "restore" giving "restored", so a caller must pass a
        // word that ends in "e". Presence is tested first, and a file's problem is reported only
        // if it is there.
        if (!file.present)
            outcome.error = FileName(file) + " is missing, so the backup is not whole and is not " + use + "d";
        else if (!file.problem.empty())
            outcome.error = FileName(file) + ": " + file.problem + ", so the backup is not " + use + "d";
        // A filled error marks the first bad file, and the ones after it are not reported.
        if (!outcome.error.empty()) {
            outcome.error += "; put the file back from a copy, or write both anew from the device with zn-wlan export";
            return outcome;
        }
    }
    return std::nullopt;
}

}  // namespace

Outcome Export() { return FromResult(ZNAPIWLAN_ExportConfig(), "saved \\Nand\\ZN_summit.cfg and \\Nand\\ZN_staticIP.cfg"); }

Outcome Import(const deviceadmin::Session& session) {
    // The library would take a short file's missing part as zeros: the tool looks first.
    if (std::optional<Outcome> problem = BackupProblem(session, "restore")) return *problem;
    // Read before the import, which can replace the active profile; afterwards the old name could
    // no longer be told.
    const std::string before = ActiveProfileName();
    Outcome outcome = FromResult(ZNAPIWLAN_ImportConfig(), "restored the configuration from the backup files");
    if (!outcome.succeeded()) return outcome;
    // The backup brings its own active profile, which the radio now uses.
    const std::string now = ActiveProfileName();
    outcome.text += "\nthe active profile is " + Shown(now) +
                    (now == before ? std::string(", as before") : " now (it was " + Shown(before) + ")");
    outcome.data["activeProfile"] = now;
    return outcome;
}

Outcome BackupShow(const deviceadmin::Session& session, bool showSecrets) {
    if (std::optional<Outcome> problem = BackupProblem(session, "decode")) return *problem;
    Outcome outcome;
    const std::optional<deviceadmin::BackupFiles> backup = session.readBackupFiles();
    if (!backup) {  // taken away since it was checked
        outcome.status = ExitStatus::Refused;
        outcome.error = "the backup files went away while they were read";
        return outcome;
    }
    // Started as an array, so that a backup without profiles gives an empty list and not null.
    nlohmann::json profiles = nlohmann::json::array();
    for (const ProfileRecord& profile : backup->profiles) {
        nlohmann::json shown = ProfileJson(session, profile, showSecrets);
        shown["index"] = profile.index;
        profiles.push_back(shown);
    }
    nlohmann::json entries = nlohmann::json::array();
    // The position is the one stored with the entry, not a count made in this loop.
    for (const auto& [position, entry] : backup->staticEntries)
        entries.push_back({{"position", position},
                           {"profile", FromStoredWide(session, entry.profile)},
                           {"ipv4", Ipv4Json(entry)},
                           {"PROFILELIST", entry.profileList}});
    nlohmann::json thirdParty = {{"ClientName", FromCodePage(session, backup->thirdPartyClientName)}};
    for (const auto& [name, value] : backup->thirdPartyIntegers) thirdParty[name] = value;
    outcome.data = {{"globalSettings", Global(session, *backup, showSecrets)},
                    {"thirdPartyConfig", thirdParty},
                    {"profileCount", backup->profileCount},
                    {"profiles", profiles},
                    {"staticIp", entries}};
    // Comes last because Describe reads back the data just assembled.
    outcome.text = Describe(outcome.data);
    return outcome;
}

}  // namespace znwlan_cli
