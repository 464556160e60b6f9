// The backup files: write them, restore them, and read them back for a person.
#include <cstring>

#include "ZN_WLanAPI.h"
#include "driver/global_settings.h"
#include "profiles/static_ip_table.h"
#include "radiocfg/radio_config.h"
#include "verbs.h"

namespace znwlan_cli {
namespace {

constexpr std::size_t kSummitBytes = 12890;
constexpr std::size_t kStaticIpBytes = 7860;
constexpr std::size_t kStaticRecordBytes = 393;
constexpr const char* kHidden = "(hidden; --show-secrets shows it)";

std::string Text(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

std::string Wide(const char16_t* field, std::size_t units) {
    std::u16string text;
    for (std::size_t i = 0; i < units && field[i] != 0; ++i) text.push_back(field[i]);
    return sim::Utf16ToUtf8(text);
}

template <std::size_t N>
std::string Wide(const char16_t (&field)[N]) {
    return Wide(field, N);
}

std::string Hex(const uint8_t* bytes, std::size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < n; ++i) {
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 15]);
    }
    return text;
}

nlohmann::json Credentials(const znwlan::RadioConfig& profile, bool showSecrets) {
    const int32_t wepType = profile.WEPType.get();
    nlohmann::json key = nullptr;
    if (wepType == 3 || wepType == 5) {
        const std::string passphrase = Text(reinterpret_cast<const char*>(profile.Save3.data), sizeof profile.Save3.data);
        key = passphrase.empty() ? nlohmann::json("(none)") : nlohmann::json(showSecrets ? passphrase : kHidden);
    } else if (wepType == 1 || wepType == 8) {
        nlohmann::json slots = nlohmann::json::array();
        for (int slot = 0; slot < 4; ++slot) {
            znwlan::WepKeySlot entry;
            std::memcpy(&entry, profile.Save4.data + slot * sizeof entry, sizeof entry);
            if (entry.keyKind == 0) continue;
            const std::size_t length = entry.keyKind == 1 ? 5 : 13;
            slots.push_back({{"slot", slot + 1},
                             {"transmit", entry.transmitKey == 1},
                             {"key", showSecrets ? Hex(entry.key, length) : kHidden}});
        }
        key = slots;
    }
    return key;
}

nlohmann::json Profile(const znwlan::RadioConfig& p, bool showSecrets) {
    return {{"ConfigName", Text(p.ConfigName, sizeof p.ConfigName)},
            {"SSID", Text(p.SSID, sizeof p.SSID)},
            {"ClientName", Text(p.ClientName, sizeof p.ClientName)},
            {"TxPower", p.TxPower.get()},
            {"AuthType", p.AuthType.get()},
            {"EAPType", p.EAPType.get()},
            {"PowerSave", p.PowerSave.get()},
            {"WEPType", p.WEPType.get()},
            {"BitRate", p.BitRate.get()},
            {"RadioMode", p.RadioMode.get()},
            {"key", Credentials(p, showSecrets)}};
}

nlohmann::json Global(const znwlan::GlobalSettings& g, bool showSecrets) {
    nlohmann::json out = nlohmann::json::object();
    for (std::size_t i = 0; i < znwlan::kGlobalSettingsFieldCount; ++i) {
        const auto& f = znwlan::kGlobalSettingsFields[i];
        out[sim::Utf16ToUtf8(f.name)] = (g.*f.field).get();
    }
    out["certPath"] = Text(g.certPath, sizeof g.certPath);
    const uint32_t length = g.adminPWD.dataLength.getUnsigned();
    out["adminPWD"] = showSecrets ? Text(reinterpret_cast<const char*>(g.adminPWD.data), length < 120 ? length : 120)
                                  : std::string(kHidden);
    return out;
}

nlohmann::json StaticEntry(const znwlan::StaticIpConfig& e) {
    return {{"Profilename", Wide(e.Profilename)}, {"DHCPenable", e.DHCPenable}, {"IPv4addr", Wide(e.IPv4addr)},
            {"SubnetMask", Wide(e.SubnetMask)},   {"Gateway", Wide(e.Gateway)},   {"DNS1", Wide(e.DNS1)},
            {"DNS2", Wide(e.DNS2)},               {"WINS1", Wide(e.WINS1)},       {"WINS2", Wide(e.WINS2)},
            {"PROFILELIST", e.PROFILELIST}};
}

std::string Describe(const nlohmann::json& backup) {
    std::string text = "\\Nand\\ZN_summit.cfg: " + std::to_string(backup["profileCount"].get<int>()) + " profiles";
    for (const auto& p : backup["profiles"]) {
        text += "\n  " + p["ConfigName"].get<std::string>() + "  SSID " + p["SSID"].get<std::string>() + ", WEPType " +
                std::to_string(p["WEPType"].get<int>());
        if (p["key"].is_string()) text += ", key " + p["key"].get<std::string>();
        else if (p["key"].is_array())
            for (const auto& slot : p["key"])
                text += ", WEP key " + std::to_string(slot["slot"].get<int>()) + " " + slot["key"].get<std::string>();
    }
    const auto& g = backup["globalSettings"];
    text += "\n  global settings: RadioState " + std::to_string(g["RadioState"].get<int>()) + ", Frag " +
            std::to_string(g["Frag"].get<int>()) + ", RTS " + std::to_string(g["RTS"].get<int>()) + ", autoProfile " +
            std::to_string(g["autoProfile"].get<int>()) + ", adminPWD " + g["adminPWD"].get<std::string>();
    const auto& t = backup["thirdPartyConfig"];
    text += "\n  ThirdPartyConfig: ClientName \"" + t["ClientName"].get<std::string>() + "\", RadioMode " +
            std::to_string(t["RadioMode"].get<int>());
    text += "\n\\Nand\\ZN_staticIP.cfg:";
    for (const auto& e : backup["staticIp"]) {
        if (e["Profilename"].get<std::string>().empty()) continue;
        text += "\n  " + e["Profilename"].get<std::string>() + ": " +
                (e["DHCPenable"].get<int>() != 0 ? std::string("DHCP")
                                                 : e["IPv4addr"].get<std::string>() + " mask " +
                                                       e["SubnetMask"].get<std::string>() + " gateway " +
                                                       e["Gateway"].get<std::string>());
    }
    return text;
}

}  // namespace

Outcome Export() {
    Outcome outcome;
    outcome.result = ZNAPIWLAN_ExportConfig();
    outcome.text = "saved \\Nand\\ZN_summit.cfg and \\Nand\\ZN_staticIP.cfg";
    return outcome;
}

Outcome Import() {
    Outcome outcome;
    outcome.result = ZNAPIWLAN_ImportConfig();
    outcome.text = "restored the configuration from the backup files";
    return outcome;
}

Outcome BackupShow(sim::Device& device, const Options& options) {
    Outcome outcome;
    const auto summit = device.files.read("\\Nand\\ZN_summit.cfg");
    const auto staticIp = device.files.read("\\Nand\\ZN_staticIP.cfg");
    if (!summit || !staticIp) {
        outcome.result = RADIO_FAIL;
        outcome.why = "no backup files on \\Nand (run `zn-wlan export` first)";
        return outcome;
    }
    // The files are read as the library reads them: a short file leaves the rest zero.
    std::vector<uint8_t> first(kSummitBytes, 0), second(kStaticIpBytes, 0);
    std::memcpy(first.data(), summit->data(), std::min(summit->size(), first.size()));
    std::memcpy(second.data(), staticIp->data(), std::min(staticIp->size(), second.size()));

    znwlan::GlobalSettings global;
    znwlan::ThirdPartySettings thirdParty;
    std::memcpy(&global, first.data(), sizeof global);
    std::memcpy(&thirdParty, first.data() + 393, sizeof thirdParty);
    const int32_t count = int32_t(znwlan::LoadLe32(first.data() + 426));
    nlohmann::json profiles = nlohmann::json::array();
    for (int32_t i = 0; i < count && i < 20; ++i) {
        znwlan::RadioConfig profile;
        std::memcpy(&profile, first.data() + 430 + std::size_t(i) * sizeof profile, sizeof profile);
        profiles.push_back(Profile(profile, options.showSecrets));
    }
    nlohmann::json entries = nlohmann::json::array();
    for (std::size_t i = 0; i < 20; ++i) {
        znwlan::StaticIpConfig entry;
        std::memcpy(&entry, second.data() + i * kStaticRecordBytes, sizeof entry);
        entries.push_back(StaticEntry(entry));
    }
    outcome.data = {{"globalSettings", Global(global, options.showSecrets)},
                    {"thirdPartyConfig",
                     {{"ClientName", Text(thirdParty.ClientName, sizeof thirdParty.ClientName)},
                      {"PowerSave", thirdParty.PowerSave.get()},
                      {"TxPower", thirdParty.TxPower.get()},
                      {"BitRate", thirdParty.BitRate.get()},
                      {"RadioMode", thirdParty.RadioMode.get()}}},
                    {"profileCount", count},
                    {"profiles", profiles},
                    {"staticIp", entries}};
    outcome.text = Describe(outcome.data);
    return outcome;
}

}  // namespace znwlan_cli
