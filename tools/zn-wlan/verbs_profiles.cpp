// Profiles: connect, add, activate, current, list, delete.
#include <algorithm>
#include <cstring>

#include "ZN_WLanAPI.h"
#include "verbs.h"

namespace znwlan_cli {
namespace {

template <std::size_t N>
bool Put(ZNWCHAR (&field)[N], const std::string& utf8) {
    const std::u16string wide = Wide(utf8);
    std::fill(std::begin(field), std::end(field), ZNWCHAR(0));
    if (wide.size() >= N) return false;
    std::copy(wide.begin(), wide.end(), field);
    return true;
}

Outcome Gated(int32_t result, std::string text) {
    Outcome outcome;
    outcome.result = result;
    outcome.text = std::move(text);
    return outcome;
}

}  // namespace

std::optional<int32_t> SecurityCode(const std::string& text) {
    if (text == "open") return ZNWLAN_SECURITY_OPEN;
    if (text == "wep") return ZNWLAN_SECURITY_WEP;
    if (text == "wpa-psk" || text == "psk") return ZNWLAN_SECURITY_PSK;
    if (text == "wpa2-psk") return ZNWLAN_SECURITY_PSK_ALT;
    if (!text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-'; })) {
        try {
            return int32_t(std::stol(text));
        } catch (...) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::string SecurityName(int32_t code) {
    switch (code) {
        case ZNWLAN_SECURITY_WEP: return "wep";
        case ZNWLAN_SECURITY_PSK: return "wpa-psk";
        case ZNWLAN_SECURITY_PSK_ALT: return "wpa2-psk";
        default: return "open";
    }
}

Outcome Connect(const std::string& ssid, int32_t security, const std::optional<std::string>& key) {
    const std::u16string wideSsid = Wide(ssid);
    const std::u16string wideKey = Wide(key.value_or(""));
    Outcome outcome = Gated(ZNAPIWLAN_ConnectAP(wideSsid.c_str(), key ? wideKey.c_str() : nullptr, security),
                            "connected to " + ssid);
    outcome.data["ssid"] = ssid;
    outcome.data["security"] = SecurityName(security);
    return outcome;
}

Outcome Add(const std::string& name, const std::string& ssid, int32_t security, const std::optional<std::string>& key,
            const AddressSetting& address) {
    AddConfigInfo info{};
    bool fits = Put(info.SSID, ssid) && Put(info.securityKey, key.value_or(""));
    info.securityType = security;
    info.useDHCP = address.dhcp ? 1 : 0;
    if (!address.dhcp) {
        auto at = [](const std::vector<std::string>& list, std::size_t i) { return i < list.size() ? list[i] : ""; };
        fits = fits && Put(info.IPv4addr, address.ip) && Put(info.SubnetMask, address.mask) &&
               Put(info.Gateway, address.gateway) && Put(info.DNS1, at(address.dns, 0)) &&
               Put(info.DNS2, at(address.dns, 1)) && Put(info.WINS1, at(address.wins, 0)) &&
               Put(info.WINS2, at(address.wins, 1));
    }
    // Text too long for its field is the library's to refuse: hand it an unterminated field.
    if (!fits) std::fill(std::begin(info.SSID), std::end(info.SSID), ZNWCHAR('?'));
    const std::u16string wideName = Wide(name);
    Outcome outcome = Gated(ZNAPIWLAN_AddConfig(wideName.c_str(), &info), "added profile " + name);
    outcome.data["profile"] = name;
    outcome.data["ssid"] = ssid;
    outcome.data["security"] = SecurityName(security);
    outcome.data["dhcp"] = address.dhcp;
    if (!address.dhcp) outcome.data["ip"] = address.ip;
    return outcome;
}

Outcome Activate(const std::string& name) {
    Outcome outcome = Gated(ZNAPIWLAN_ActiveConfig(Wide(name).c_str()), "profile " + name + " is active");
    outcome.data["profile"] = name;
    return outcome;
}

Outcome Current() {
    int32_t index = 0;
    char16_t name[33] = {};
    Outcome outcome = Gated(ZNAPIWLAN_GetCurrentConfig(&index, name), "");
    if (outcome.succeeded()) {
        outcome.text = "active profile: " + Narrow(name) + " (index " + std::to_string(index) + ")";
        outcome.data["profile"] = Narrow(name);
        outcome.data["index"] = index;
    }
    return outcome;
}

Outcome List() {
    int32_t count = 0;
    ConfigNameList names{};
    Outcome outcome = Gated(ZNAPIWLAN_GetAllConfigName(&count, &names), "");
    if (!outcome.succeeded()) return outcome;
    nlohmann::json profiles = nlohmann::json::array();
    outcome.text = std::to_string(count) + (count == 1 ? " profile" : " profiles");
    for (int32_t i = 0; i < count && i < 20; ++i) {
        const std::string name = Narrow(names.names[i]);
        profiles.push_back(name);
        outcome.text += "\n  " + std::to_string(i + 1) + "  " + name;
    }
    outcome.data["profiles"] = profiles;
    return outcome;
}

Outcome Delete(const std::string& name) {
    Outcome outcome = Gated(ZNAPIWLAN_DeleteConfig(Wide(name).c_str()), "deleted profile " + name);
    // The library falls back to the profile "Default" before it deletes the active one.
    if (outcome.result == RADIO_BAD_NAME)
        outcome.why = "no profile has that name, or it is the active profile and no profile named \"Default\" can take its place";
    outcome.data["profile"] = name;
    return outcome;
}

}  // namespace znwlan_cli
