/*
 * Looks up stored profiles and their IPv4 settings through the session and turns them into JSON or
 * lines of text. A record's wepType decides both the security name and which of its key fields is
 * read. Secret is the one place that decides whether a key's value enters the JSON, and KeyText
 * words that JSON rather than the record, so the text cannot show a key the JSON left out.
 */
#include "profile_records.h"

#include <cstring>

#include "device_text.h"

namespace znwlan_cli {
namespace {

constexpr const char* kHidden = "hidden (--show-secrets shows it)";

std::string Hex(const uint8_t* bytes, std::size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < n; ++i) {
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 15]);
    }
    return text;
}

// These two must agree with SecurityName: a type named there as wep or a psk but missing here
// would be shown with no key.
bool IsWep(int32_t wepType) { return wepType == 1 || wepType == 8; }
bool IsPreSharedKey(int32_t wepType) { return wepType == 3 || wepType == 5; }

// Null means that no key is stored or that the type has neither kind of key, as with open and eap.
// Otherwise "kind" tells KeyText where to look: a psk carries its secret at the top level, wep one
// in each slot.
nlohmann::json KeyJson(const deviceadmin::Session& session, const ProfileRecord& record, bool showSecrets) {
    if (IsPreSharedKey(record.wepType)) {
        if (record.preSharedKey.empty()) return nullptr;
        nlohmann::json key = Secret(FromCodePage(session, record.preSharedKey), showSecrets);
        key["kind"] = "psk";
        return key;
    }
    if (IsWep(record.wepType)) {
        nlohmann::json slots = nlohmann::json::array();
        for (const deviceadmin::WepKey& entry : record.wepKeys) {
            nlohmann::json one = Secret(Hex(entry.bytes.data(), entry.bytes.size()), showSecrets);
            one["slot"] = entry.slot;
            one["transmit"] = entry.transmit;
            // Slot, transmit flag and length are given even when the key is hidden; 5 bytes make
            // 40 bits, 13 make 104.
            one["bits"] = entry.bytes.size() * 8;
            slots.push_back(one);
        }
        if (slots.empty()) return nullptr;
        return {{"kind", "wep"}, {"slots", slots}};
    }
    return nullptr;
}

// Drops the empty texts and keeps the order of the others, so a second server set without a first
// becomes the only entry.
std::vector<std::string> Present(std::initializer_list<std::string> texts) {
    std::vector<std::string> present;
    for (const std::string& text : texts)
        if (!text.empty()) present.push_back(text);
    return present;
}

// The prefix length of a contiguous mask, or -1.
int PrefixLength(const std::string& mask) {
    unsigned parts[4];
    char end;
    if (std::sscanf(mask.c_str(), "%u.%u.%u.%u%c", &parts[0], &parts[1], &parts[2], &parts[3], &end) != 4) return -1;
    uint32_t bits = 0;
    for (unsigned part : parts) {
        // %u also accepts 300, whose high bits would spill into the part before it.
        if (part > 255) return -1;
        bits = bits << 8 | part;
    }
    int length = 0;
    while (length < 32 && (bits & (0x80000000u >> length)) != 0) ++length;
    // 32 is tested first because shifting a 32-bit value by 32 is undefined.
    return length == 32 || (bits << length) == 0 ? length : -1;
}

}  // namespace

std::optional<ProfileRecord> FindProfile(const deviceadmin::Session& session, const std::string& utf8Name) {
    // As the library takes a name: one the code page holds as it is, in at most 32 bytes.
    const std::u16string name = Wide(utf8Name);
    const std::string narrow = session.narrowText(name);
    // Widening the narrowed name again shows whether the code page changed a character; without
    // that, a lookup could find a different profile. Both lengths count: 20 characters of two
    // bytes each pass the first test and fail the second with 40.
    if (name.size() > 32 || narrow.size() > 32 || session.widenText(narrow) != name) return std::nullopt;
    return session.storedProfileNamed(narrow);
}

std::optional<StaticSetting> Ipv4Setting(const deviceadmin::Session& session, const ProfileRecord& record) {
    return session.staticSettingOf(record.name);
}

// Hands all the names over in one call, in the order of the records.
std::vector<std::optional<StaticSetting>> Ipv4Settings(const deviceadmin::Session& session,
                                                       const std::vector<ProfileRecord>& records) {
    std::vector<std::string> names;
    for (const ProfileRecord& record : records) names.push_back(record.name);
    return session.staticSettingsOf(names);
}

std::string SecurityName(int32_t wepType) {
    switch (wepType) {
        case 0: return "open";
        case 1: case 8: return "wep";
        case 3: return "wpa-psk";
        case 5: return "wpa2-psk";
        case 2: case 4: case 6: case 7: case 9: case 10: return "eap";
        default: return "unknown";
    }
}

bool IsOpenNetwork(int32_t wepType) { return wepType == 0; }

// A hidden value is left out altogether, not blanked, so "hidden" has to be read before "value".
nlohmann::json Secret(const std::string& value, bool showSecrets) {
    if (!showSecrets) return {{"hidden", true}};
    return {{"hidden", false}, {"value", value}};
}

// The raw wepType stands beside the security name because several types share one: 1 and 8 are
// both "wep".
nlohmann::json ProfileJson(const deviceadmin::Session& session, const ProfileRecord& record, bool showSecrets) {
    // The radio settings keep the driver's own value names, as the registry and the
    // backup file spell them.
    return {{"profile", FromCodePage(session, record.name)},
            {"ssid", FromCodePage(session, record.ssid)},
            {"security", SecurityName(record.wepType)},
            {"wepType", record.wepType},
            {"clientName", FromCodePage(session, record.clientName)},
            {"radio",
             {{"TxPower", record.txPower},
              {"AuthType", record.authType},
              {"EAPType", record.eapType},
              {"PowerSave", record.powerSave},
              {"BitRate", record.bitRate},
              {"RadioMode", record.radioMode}}},
            {"key", KeyJson(session, record, showSecrets)}};
}

// With DHCP the object holds nothing but the flag, so a reader must test it before asking for an
// address.
nlohmann::json Ipv4Json(const StaticSetting& s) {
    if (s.dhcp) return {{"dhcp", true}};
    return {{"dhcp", false},
            {"address", FromWide(s.address)},
            {"mask", FromWide(s.mask)},
            {"gateway", FromWide(s.gateway)},
            {"dns", Present({FromWide(s.dns1), FromWide(s.dns2)})},
            {"wins", Present({FromWide(s.wins1), FromWide(s.wins2)})}};
}

std::string Ipv4Short(const StaticSetting& s) {
    if (s.dhcp) return "DHCP";
    const std::string mask = FromWide(s.mask);
    const int prefix = PrefixLength(mask);
    std::string text = FromWide(s.address) + (prefix >= 0 ? "/" + std::to_string(prefix) : " mask " + mask);
    const std::string gateway = FromWide(s.gateway);
    if (!gateway.empty()) text += " via " + gateway;
    return text;
}

std::string Ipv4Long(const StaticSetting& s) {
    if (s.dhcp) return "DHCP";
    std::string text = "static " + FromWide(s.address) + " mask " + FromWide(s.mask);
    const std::string gateway = FromWide(s.gateway);
    if (!gateway.empty()) text += " gateway " + gateway;
    // Each kind of server is added only when it has one, as ", DNS" followed by its addresses with
    // spaces between.
    for (const auto& [label, servers] : {std::pair<const char*, std::vector<std::string>>{"DNS", Present({FromWide(s.dns1), FromWide(s.dns2)})},
                                         {"WINS", Present({FromWide(s.wins1), FromWide(s.wins2)})}}) {
        if (servers.empty()) continue;
        text += std::string(", ") + label;
        for (const std::string& server : servers) text += " " + server;
    }
    return text;
}

// Expects the JSON as KeyJson builds it; a changed field name there must be changed here too. A
// hidden 40-bit key reads "slot 1 (40-bit, transmit) " and then the hidden notice, with "; "
// between slots.
std::string KeyText(const nlohmann::json& key) {
    if (key.is_null()) return "none";
    auto secret = [](const nlohmann::json& s) { return s["hidden"].get<bool>() ? std::string(kHidden) : s["value"].get<std::string>(); };
    if (key["kind"] == "psk") return secret(key);
    std::string text;
    for (const nlohmann::json& slot : key["slots"]) {
        if (!text.empty()) text += "; ";
        text += "slot " + std::to_string(slot["slot"].get<int>()) + " (" + std::to_string(slot["bits"].get<int>()) +
                "-bit" + (slot["transmit"].get<bool>() ? ", transmit" : "") + ") " + secret(slot);
    }
    return text;
}

}  // namespace znwlan_cli
