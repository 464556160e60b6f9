// The backup files: write them, restore them, and read them back for a person.
#include <algorithm>
#include <cstring>

#include "ZN_WLanAPI.h"
#include "device_session.h"
#include "device_text.h"
#include "driver/global_settings.h"
#include "profile_records.h"
#include "profiles/static_ip_table.h"
#include "radiocfg/radio_config.h"
#include "verbs.h"

namespace znwlan_cli {
namespace {

// The layout of the two files, as the library writes them.
constexpr std::size_t kSummitBytes = 12890;
constexpr std::size_t kThirdPartyAt = 393;
constexpr std::size_t kCountAt = 426;
constexpr std::size_t kProfilesAt = 430;
constexpr std::size_t kStaticIpBytes = 7860;
constexpr std::size_t kStaticRecordBytes = 393;
static_assert(kThirdPartyAt == sizeof(znwlan::GlobalSettings), "the third-party settings follow the global ones");
static_assert(kCountAt == kThirdPartyAt + sizeof(znwlan::ThirdPartySettings), "the count follows");
static_assert(kSummitBytes == kProfilesAt + 20 * sizeof(znwlan::RadioConfig), "twenty profiles end the file");
static_assert(kStaticIpBytes == 20 * kStaticRecordBytes, "twenty static records");
static_assert(sizeof(znwlan::StaticIpConfig) <= kStaticRecordBytes, "an entry begins each static record");

// The file's bytes, as the library reads them: a short file leaves the rest zero.
std::vector<uint8_t> Padded(const std::vector<uint8_t>& file, std::size_t size) {
    std::vector<uint8_t> bytes(size, 0);
    std::copy_n(file.begin(), std::min(file.size(), size), bytes.begin());
    return bytes;
}

nlohmann::json Global(const znwlan::GlobalSettings& g, bool showSecrets) {
    nlohmann::json out = nlohmann::json::object();
    for (std::size_t i = 0; i < znwlan::kGlobalSettingsFieldCount; ++i) {
        const auto& f = znwlan::kGlobalSettingsFields[i];
        out[f.name] = (g.*f.field).get();
    }
    out["certPath"] = FromCodePage(g.certPath);
    const uint32_t length = g.adminPWD.dataLength.getUnsigned();
    out["adminPWD"] = Secret(FromCodePage(reinterpret_cast<const char*>(g.adminPWD.data), std::min<uint32_t>(length, 120)),
                             showSecrets);
    return out;
}

std::string Describe(const nlohmann::json& backup) {
    std::string text = "\\Nand\\ZN_summit.cfg: " + std::to_string(backup["profileCount"].get<int>()) + " profiles";
    for (const auto& p : backup["profiles"])
        text += "\n  " + p["profile"].get<std::string>() + ": SSID " + p["ssid"].get<std::string>() + ", " +
                p["security"].get<std::string>() + " (WEPType " + std::to_string(p["wepType"].get<int>()) + "), key " +
                KeyText(p["key"]);
    const auto& g = backup["globalSettings"];
    const auto& admin = g["adminPWD"];
    text += "\n  global settings: RadioState " + std::to_string(g["RadioState"].get<int>()) + ", Frag " +
            std::to_string(g["Frag"].get<int>()) + ", RTS " + std::to_string(g["RTS"].get<int>()) + ", autoProfile " +
            std::to_string(g["autoProfile"].get<int>()) + ", adminPWD " +
            (admin["hidden"].get<bool>() ? "hidden (--show-secrets shows it)" : admin["value"].get<std::string>());
    const auto& t = backup["thirdPartyConfig"];
    text += "\n  ThirdPartyConfig: ClientName \"" + t["ClientName"].get<std::string>() + "\", RadioMode " +
            std::to_string(t["RadioMode"].get<int>());
    text += "\n\\Nand\\ZN_staticIP.cfg:";
    for (const auto& e : backup["staticIp"]) {
        const auto& ipv4 = e["ipv4"];
        std::string setting = "DHCP";
        if (!ipv4["dhcp"].get<bool>()) {
            setting = ipv4["address"].get<std::string>() + " mask " + ipv4["mask"].get<std::string>() + " gateway " +
                      ipv4["gateway"].get<std::string>();
            for (const auto& [label, member] : {std::pair<const char*, const char*>{"DNS", "dns"}, {"WINS", "wins"}}) {
                if (ipv4[member].empty()) continue;
                setting += std::string(", ") + label;
                for (const auto& server : ipv4[member]) setting += " " + server.get<std::string>();
            }
        }
        text += "\n  " + e["profile"].get<std::string>() + ": " + setting;
    }
    return text;
}

}  // namespace

Outcome Export() { return FromResult(ZNAPIWLAN_ExportConfig(), "saved \\Nand\\ZN_summit.cfg and \\Nand\\ZN_staticIP.cfg"); }

Outcome Import() { return FromResult(ZNAPIWLAN_ImportConfig(), "restored the configuration from the backup files"); }

Outcome BackupShow(bool showSecrets) {
    Outcome outcome;
    std::optional<std::vector<uint8_t>> summit, staticIp;
    BetweenExports([&](sim::Device& device) {
        summit = device.files.read("\\Nand\\ZN_summit.cfg");
        staticIp = device.files.read("\\Nand\\ZN_staticIP.cfg");
    });
    if (!summit || !staticIp) {
        outcome.status = ExitStatus::Refused;
        outcome.error = "no backup files on \\Nand";
        outcome.hint = "zn-wlan export";
        return outcome;
    }
    const std::vector<uint8_t> first = Padded(*summit, kSummitBytes);
    const std::vector<uint8_t> second = Padded(*staticIp, kStaticIpBytes);

    znwlan::GlobalSettings global;
    znwlan::ThirdPartySettings thirdParty;
    std::memcpy(&global, first.data(), sizeof global);
    std::memcpy(&thirdParty, first.data() + kThirdPartyAt, sizeof thirdParty);
    const int32_t count = int32_t(znwlan::LoadLe32(first.data() + kCountAt));
    nlohmann::json profiles = nlohmann::json::array();
    for (int32_t i = 0; i < count && i < 20; ++i) {
        znwlan::RadioConfig profile;
        std::memcpy(&profile, first.data() + kProfilesAt + std::size_t(i) * sizeof profile, sizeof profile);
        nlohmann::json shown = ProfileJson(profile, showSecrets);
        shown["index"] = i + 1;
        profiles.push_back(shown);
    }
    nlohmann::json entries = nlohmann::json::array();
    for (std::size_t i = 0; i < 20; ++i) {
        znwlan::StaticIpConfig entry;
        std::memcpy(&entry, second.data() + i * kStaticRecordBytes, sizeof entry);
        if (entry.Profilename[0] == 0) continue;
        entries.push_back({{"position", i + 1},
                           {"profile", FromStoredWide(entry.Profilename)},
                           {"ipv4", Ipv4Json(entry)},
                           {"PROFILELIST", entry.PROFILELIST}});
    }
    outcome.data = {{"globalSettings", Global(global, showSecrets)},
                    {"thirdPartyConfig",
                     {{"ClientName", FromCodePage(thirdParty.ClientName)},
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
