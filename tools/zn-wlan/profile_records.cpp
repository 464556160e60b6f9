#include "profile_records.h"

#include <cstring>

#include "common/interface_text.h"
#include "device_session.h"
#include "device_text.h"
#include "radiocfg/profile_list.h"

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

bool IsWep(int32_t wepType) { return wepType == 1 || wepType == 8; }
bool IsPreSharedKey(int32_t wepType) { return wepType == 3 || wepType == 5; }

nlohmann::json KeyJson(const znwlan::RadioConfig& record, bool showSecrets) {
    const int32_t wepType = record.WEPType.get();
    if (IsPreSharedKey(wepType)) {
        const auto* text = reinterpret_cast<const char*>(record.Save3.data);
        if (strnlen(text, sizeof record.Save3.data) == 0) return nullptr;
        nlohmann::json key = Secret(FromCodePage(text, sizeof record.Save3.data), showSecrets);
        key["kind"] = "psk";
        return key;
    }
    if (IsWep(wepType)) {
        nlohmann::json slots = nlohmann::json::array();
        for (int slot = 0; slot < 4; ++slot) {
            znwlan::WepKeySlot entry;
            std::memcpy(&entry, record.Save4.data + slot * sizeof entry, sizeof entry);
            if (entry.keyKind != 1 && entry.keyKind != 2) continue;
            const std::size_t length = entry.keyKind == 1 ? 5 : 13;
            nlohmann::json one = Secret(Hex(entry.key, length), showSecrets);
            one["slot"] = slot + 1;
            one["transmit"] = entry.transmitKey == 1;
            one["bits"] = length * 8;
            slots.push_back(one);
        }
        if (slots.empty()) return nullptr;
        return {{"kind", "wep"}, {"slots", slots}};
    }
    return nullptr;
}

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
        if (part > 255) return -1;
        bits = bits << 8 | part;
    }
    int length = 0;
    while (length < 32 && (bits & (0x80000000u >> length)) != 0) ++length;
    return length == 32 || (bits << length) == 0 ? length : -1;
}

}  // namespace

std::vector<StoredProfile> StoredProfiles() {
    static_assert(sizeof(znwlan::RadioConfig) * 20 < 16 * 1024, "the list fits on the stack");
    znwlan::RadioConfig records[20];
    std::memset(records, 0, sizeof records);
    int32_t count = 0;
    BetweenExports([&](sim::Device&) { znwlan::ListRadioConfigs(records, &count); });
    std::vector<StoredProfile> profiles;
    for (int32_t i = 0; i < count && i < 20; ++i) profiles.push_back({i + 1, records[i]});
    return profiles;
}

std::optional<StoredProfile> FindProfile(const std::string& utf8Name) {
    char narrow[znwlan::kInterfaceNameBytes];
    if (!znwlan::InterfaceNameToNarrow(sim::ToSeam(Wide(utf8Name)).data(), narrow)) return std::nullopt;
    for (const StoredProfile& profile : StoredProfiles())
        if (std::strncmp(profile.record.ConfigName, narrow, sizeof narrow) == 0) return profile;
    return std::nullopt;
}

std::optional<znwlan::StaticIpConfig> StaticSetting(const znwlan::RadioConfig& record) {
    char name[znwlan::kInterfaceNameBytes] = {};
    std::memcpy(name, record.ConfigName, strnlen(record.ConfigName, sizeof name - 1));
    znwlan::WideChar tableName[33];
    znwlan::StaticIpProfileName(name, tableName);
    znwlan::StaticIpConfig setting;
    std::memset(&setting, 0, sizeof setting);
    bool found = false;
    BetweenExports([&](sim::Device&) { found = znwlan::WLAN_FindStaticIpConfig(tableName, &setting); });
    if (!found) return std::nullopt;
    return setting;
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

nlohmann::json Secret(const std::string& value, bool showSecrets) {
    if (!showSecrets) return {{"hidden", true}};
    return {{"hidden", false}, {"value", value}};
}

nlohmann::json ProfileJson(const znwlan::RadioConfig& record, bool showSecrets) {
    // The radio settings keep the driver's own value names, as the registry and the
    // backup file spell them.
    return {{"profile", FromCodePage(record.ConfigName)},
            {"ssid", FromCodePage(record.SSID)},
            {"security", SecurityName(record.WEPType.get())},
            {"wepType", record.WEPType.get()},
            {"clientName", FromCodePage(record.ClientName)},
            {"radio",
             {{"TxPower", record.TxPower.get()},
              {"AuthType", record.AuthType.get()},
              {"EAPType", record.EAPType.get()},
              {"PowerSave", record.PowerSave.get()},
              {"BitRate", record.BitRate.get()},
              {"RadioMode", record.RadioMode.get()}}},
            {"key", KeyJson(record, showSecrets)}};
}

nlohmann::json Ipv4Json(const znwlan::StaticIpConfig& s) {
    if (s.DHCPenable != 0) return {{"dhcp", true}};
    return {{"dhcp", false},
            {"address", FromWide(s.IPv4addr)},
            {"mask", FromWide(s.SubnetMask)},
            {"gateway", FromWide(s.Gateway)},
            {"dns", Present({FromWide(s.DNS1), FromWide(s.DNS2)})},
            {"wins", Present({FromWide(s.WINS1), FromWide(s.WINS2)})}};
}

std::string Ipv4Short(const znwlan::StaticIpConfig& s) {
    if (s.DHCPenable != 0) return "DHCP";
    const std::string mask = FromWide(s.SubnetMask);
    const int prefix = PrefixLength(mask);
    std::string text = FromWide(s.IPv4addr) + (prefix >= 0 ? "/" + std::to_string(prefix) : " mask " + mask);
    const std::string gateway = FromWide(s.Gateway);
    if (!gateway.empty()) text += " via " + gateway;
    return text;
}

std::string Ipv4Long(const znwlan::StaticIpConfig& s) {
    if (s.DHCPenable != 0) return "DHCP";
    std::string text = "static " + FromWide(s.IPv4addr) + " mask " + FromWide(s.SubnetMask);
    const std::string gateway = FromWide(s.Gateway);
    if (!gateway.empty()) text += " gateway " + gateway;
    for (const auto& [label, servers] : {std::pair<const char*, std::vector<std::string>>{"DNS", Present({FromWide(s.DNS1), FromWide(s.DNS2)})},
                                         {"WINS", Present({FromWide(s.WINS1), FromWide(s.WINS2)})}}) {
        if (servers.empty()) continue;
        text += std::string(", ") + label;
        for (const std::string& server : servers) text += " " + server;
    }
    return text;
}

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
