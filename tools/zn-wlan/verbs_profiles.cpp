// Profiles: add, current, list, show, delete.
#include <algorithm>

#include "ZN_WLanAPI.h"
#include "arguments.h"
#include "device_text.h"
#include "profile_records.h"
#include "refusals.h"
#include "terminal_text.h"
#include "verbs.h"

namespace znwlan_cli {
namespace {

// The arguments were checked to fit their fields.
template <std::size_t N>
void Put(ZNWCHAR (&field)[N], const std::string& utf8) {
    // Fills the whole field with zeros first and copies at most N - 1 units, so the text ends in a
    // zero: a field of 33 takes 32 units.
    const std::u16string wide = Wide(utf8);
    std::fill(std::begin(field), std::end(field), ZNWCHAR(0));
    std::copy_n(wide.begin(), std::min(wide.size(), N - 1), field);
}

// With DHCP the object holds the dhcp flag alone, so a reader must test it before looking for
// address or mask; dns and wins are arrays.
nlohmann::json AddressJson(const AddressSetting& address) {
    if (address.dhcp) return {{"dhcp", true}};
    return {{"dhcp", false},       {"address", address.ip}, {"mask", address.mask},
            {"gateway", address.gateway}, {"dns", address.dns},    {"wins", address.wins}};
}

std::string Padded(const std::string& text, std::size_t width) {
    // Pads by ColumnWidth, not by byte count, and does not cut: a text wider than width comes back
    // unchanged. The comparison is needed because the unsigned subtraction would wrap.
    const std::size_t columns = ColumnWidth(text);
    return text + std::string(width > columns ? width - columns : 0, ' ');
}

}  // namespace

// Builds the library's record for a new profile and has the library store it. The security word
// and the addresses are taken as already checked; the outcome carries the settings back but not
// the key.
Outcome Add(const std::string& name, const std::string& ssid, const std::string& security,
            const std::optional<std::string>& key, const AddressSetting& address) {
    // Zeroed first, so with DHCP the address fields that the block below skips go to the library
    // empty.
    AddConfigInfo info{};
    Put(info.SSID, ssid);
    Put(info.securityKey, key.value_or(""));
    info.securityType = SecurityCode(security);
    info.useDHCP = address.dhcp ? 1 : 0;
    if (!address.dhcp) {
        // DNS and WINS lists may be short: a missing entry becomes empty text, so one DNS server
        // fills DNS1 and leaves DNS2 empty.
        auto at = [](const std::vector<std::string>& list, std::size_t i) { return i < list.size() ? list[i] : ""; };
        Put(info.IPv4addr, address.ip);
        Put(info.SubnetMask, address.mask);
        Put(info.Gateway, address.gateway);
        Put(info.DNS1, at(address.dns, 0));
        Put(info.DNS2, at(address.dns, 1));
        Put(info.WINS1, at(address.wins, 0));
        Put(info.WINS2, at(address.wins, 1));
    }
    Outcome outcome = FromResult(ZNAPIWLAN_AddConfig(Wide(name).c_str(), &info), "added profile " + name);
    outcome.data = {{"profile", name}, {"ssid", ssid}, {"security", security}, {"ipv4", AddressJson(address)}};
    ExplainAddRefusal(outcome, name);
    return outcome;
}

Outcome Current() {
    int32_t index = 0;
    char16_t name[33] = {};
    Outcome outcome = FromResult(ZNAPIWLAN_GetCurrentConfig(&index, name), "");
    if (outcome.succeeded()) {
        outcome.text = "active profile: " + FromWide(name) + " (index " + std::to_string(index) + ")";
        outcome.data = {{"profile", FromWide(name)}, {"index", index}};
    }
    return outcome;
}

// Joins two views of the same list: the library's names and the stored records, which hold the
// SSID, security and address. They are paired by position, so entry i of names, stored and
// settings must be the same profile.
Outcome List(const deviceadmin::Session& session) {
    int32_t count = 0;
    ConfigNameList names{};
    Outcome outcome = FromResult(ZNAPIWLAN_GetAllConfigName(&count, &names), "");
    if (!outcome.succeeded()) return outcome;
    // Stays 0 if the call below sets no index; 0 matches no row, as rows count from 1, and brings
    // the note that no profile is active.
    int32_t activeIndex = 0;
    char16_t activeName[33] = {};
    ZNAPIWLAN_GetCurrentConfig(&activeIndex, activeName);

    const std::vector<ProfileRecord> stored = session.storedProfiles();
    const std::vector<std::optional<StaticSetting>> settings = Ipv4Settings(session, stored);
    nlohmann::json profiles = nlohmann::json::array();
    std::vector<std::vector<std::string>> rows = {{"", "NAME", "SSID", "SECURITY", "IPV4"}};
    bool escaped = false;
    // Stops at the smallest of the reported count, 20 and the number of stored records, so a list
    // that shrank between the two reads is not read past its end.
    for (int32_t i = 0; i < count && i < 20 && std::size_t(i) < stored.size(); ++i) {
        const ProfileRecord& record = stored[std::size_t(i)];
        const bool active = i + 1 == activeIndex;
        const std::optional<StaticSetting>& setting = settings[std::size_t(i)];
        nlohmann::json profile = {{"index", i + 1},
                                  {"profile", FromWide(names.names[i])},
                                  {"active", active},
                                  {"ssid", FromCodePage(session, record.ssid)},
                                  {"security", SecurityName(record.wepType)},
                                  {"ipv4", setting ? Ipv4Json(*setting) : nlohmann::json{{"dhcp", true}}}};
        // The JSON keeps the plain names; only the table shows them escaped, and one such name is
        // enough to bring the note at the end.
        const std::string name = profile["profile"], ssid = profile["ssid"];
        escaped = escaped || NeedsEscaping(name) || NeedsEscaping(ssid);
        rows.push_back({active ? "*" : "", Shown(name), Shown(ssid), profile["security"],
                        setting ? Ipv4Short(*setting) : "DHCP"});
        profiles.push_back(profile);
    }
    outcome.data["profiles"] = profiles;
    if (profiles.empty()) {
        outcome.text = "no profiles yet: zn-wlan connect SSID, or zn-wlan add NAME --ssid SSID, makes one";
        return outcome;
    }
    std::vector<std::size_t> widths(rows[0].size(), 0);
    widths[0] = 1;  // the active mark's column, marked or not
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], ColumnWidth(row[c]));
    for (const auto& row : rows) {
        std::string line;
        // The last column is not padded, so lines do not end in blanks.
        for (std::size_t c = 0; c < row.size(); ++c) line += c + 1 == row.size() ? row[c] : Padded(row[c], widths[c]) + "  ";
        outcome.text += (outcome.text.empty() ? "" : "\n") + line;
    }
    if (activeIndex == 0) outcome.text += "\n(no profile is active: the radio uses the ThirdPartyConfig settings)";
    if (escaped) outcome.text += "\n" + std::string(kEscapedNote);
    return outcome;
}

// Gives one profile as labelled lines and as JSON. showSecrets goes to ProfileJson alone; the key
// line is made from what that put in the data.
Outcome Show(const deviceadmin::Session& session, const std::string& name, bool showSecrets) {
    Outcome outcome;
    const std::vector<std::string> names = ProfileNames();
    const auto profile = FindProfile(session, NameAsTyped(name, names));
    if (!profile) {
        SayNoProfileNamed(outcome, "show", name, names);
        outcome.data["profile"] = name;
        return outcome;
    }
    int32_t activeIndex = 0;
    char16_t activeName[33] = {};
    ZNAPIWLAN_GetCurrentConfig(&activeIndex, activeName);
    const auto setting = Ipv4Setting(session, *profile);
    // A reference, so the members added here are the outcome's data, and the text lines below read
    // them back.
    nlohmann::json& shown = outcome.data;
    shown = ProfileJson(session, *profile, showSecrets);
    shown["index"] = profile->index;
    shown["active"] = profile->index == activeIndex;
    shown["ipv4"] = setting ? Ipv4Json(*setting) : nlohmann::json{{"dhcp", true}};
    const auto& radio = shown["radio"];
    std::string radioText;
    // Lists the radio settings as "name value" pairs; get<int> throws on a value that is text, so
    // ProfileJson must keep them numeric.
    for (const auto& item : radio.items())
        radioText += (radioText.empty() ? "" : ", ") + item.key() + " " + std::to_string(item.value().get<int>());
    const std::string client = shown["clientName"].get<std::string>();
    const std::pair<const char*, std::string> lines[] = {
        {"Profile", Shown(shown["profile"].get<std::string>()) + " (" + std::to_string(profile->index) + " in the list" +
                        (profile->index == activeIndex ? ", active)" : ")")},
        {"SSID", Shown(shown["ssid"].get<std::string>())},
        {"Security", shown["security"].get<std::string>() + " (WEPType " + std::to_string(profile->wepType) + ")"},
        {"Key", KeyText(shown["key"])},
        {"Client name", client.empty() ? "none" : Shown(client)},
        {"Radio", radioText},
        {"IPv4", setting ? Ipv4Long(*setting) : "DHCP"},
    };
    // 13 is the longest label, "Client name" with 11 characters, and two blanks.
    for (const auto& [label, value] : lines) outcome.text += (outcome.text.empty() ? "" : "\n") + Padded(label, 13) + value;
    return outcome;
}

Outcome Delete(const std::string& typed) {
    const std::string name = NameAsTyped(typed, ProfileNames());
    // Asked before the delete, because afterwards the library may already name another profile as
    // active.
    const bool wasActive = ActiveProfileName() == name;
    Outcome outcome = FromResult(ZNAPIWLAN_DeleteConfig(Wide(name).c_str()), "deleted profile " + Shown(name));
    ExplainDeleteRefusal(outcome, name);
    // The library puts "Default" in the active one's place by its index alone: the radio moves
    // on to it, but the adapter is not rebound as activating a profile rebinds it.
    if (outcome.succeeded() && wasActive) {
        const std::string now = ActiveProfileName();
        outcome.text += "\n" + Shown(name) + " was the active profile: the library made " + Shown(now) +
                        " the active one in its place, without rebinding the network adapter as activate does";
        outcome.hint = "zn-wlan activate " + ShellWord(Shown(now));
        outcome.text += "\nRun: " + outcome.hint;
        outcome.data["activeProfile"] = now;
    }
    outcome.data["profile"] = name;
    return outcome;
}

}  // namespace znwlan_cli
