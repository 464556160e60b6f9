#include "verbs_world.h"

#include <algorithm>
#include <cstdio>

#include "arguments.h"
#include "device_check.h"
#include "deviceadmin/device_admin.h"
#include "report.h"

namespace znwlan_cli {
namespace {

using deviceadmin::AccessPoint;
using deviceadmin::Security;
using deviceadmin::World;

const std::vector<std::string> kWorldSecurityNames = {"open", "wep", "psk", "wpa-psk", "wpa2-psk"};
constexpr std::size_t kSsidBytes = 32;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::array<uint8_t, 6>> ParseMac(const std::string& text) {
    std::array<uint8_t, 6> mac{};
    if (text.size() != 17) return std::nullopt;
    for (std::size_t i = 0; i < 6; ++i) {
        const int high = HexValue(text[3 * i]), low = HexValue(text[3 * i + 1]);
        if (high < 0 || low < 0 || (i < 5 && text[3 * i + 2] != ':')) return std::nullopt;
        mac[i] = uint8_t(high << 4 | low);
    }
    return mac;
}

std::array<uint8_t, 4> ParseAddress(const std::string& checked) {
    unsigned parts[4] = {};
    std::sscanf(checked.c_str(), "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]);
    return {uint8_t(parts[0]), uint8_t(parts[1]), uint8_t(parts[2]), uint8_t(parts[3])};
}

CLI::Validator BssidText() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            return ParseMac(text) ? std::string() : "takes a BSSID of six hexadecimal pairs, such as 00:17:9a:10:20:30";
        },
        "BSSID");
}

// What device.json keeps of an SSID: 1 to 32 bytes, as the radio sends them.
CLI::Validator SsidText() {
    return ProfileName() & CLI::Validator(
                               [](std::string& text) -> std::string {
                                   if (text.size() <= kSsidBytes) return {};
                                   return "takes at most 32 bytes of UTF-8; this one has " + std::to_string(text.size());
                               },
                               "");
}

// The key problems of the profile checks, said of the access point's security kinds.
std::string AccessPointKeyProblem(Security security, const std::string& key) {
    if (security == Security::Open)
        return key.empty() ? std::string() : "--key: an open access point takes no key; give --security with it";
    if (key.empty()) return std::string("--security ") + deviceadmin::SecurityName(security) + " needs --key";
    const std::string problem = KeyProblem(security == Security::Wep ? "wep" : "wpa2-psk", key, false);
    return problem.empty() ? problem : "--key: " + problem;
}

AccessPoint* Find(World& world, const std::string& ssid) {
    for (auto& ap : world.accessPoints)
        if (ap.ssid == ssid) return &ap;
    return nullptr;
}

std::string Missing(const World& world, const std::string& ssid) {
    std::string names;
    for (const auto& ap : world.accessPoints) names += (names.empty() ? "" : ", ") + ap.ssid;
    return "the world has no access point named " + ssid +
           (names.empty() ? std::string(" (it has none)") : " (it has: " + names + ")") + "; see: zn-wlan world list";
}

// A locally administered BSSID that no access point of the world has yet.
std::array<uint8_t, 6> FreeBssid(const World& world) {
    for (uint8_t n = 1;; ++n) {
        const std::array<uint8_t, 6> mac{0x02, 0x5A, 0x4E, 0x00, 0x00, n};
        if (std::none_of(world.accessPoints.begin(), world.accessPoints.end(),
                         [&](const AccessPoint& ap) { return ap.mac == mac; }))
            return mac;
    }
}

// A subnet 192.168.N.0/24 that no access point of the world uses yet.
uint8_t FreeSubnet(const World& world) {
    for (uint8_t n = 50;; ++n)
        if (std::none_of(world.accessPoints.begin(), world.accessPoints.end(),
                         [&](const AccessPoint& ap) { return ap.ip[0] == 192 && ap.ip[1] == 168 && ap.ip[2] == n; }))
            return n;
}

nlohmann::json AccessPointJson(const AccessPoint& ap, bool showSecrets) {
    nlohmann::json entry = {{"ssid", ap.ssid},
                            {"security", deviceadmin::SecurityName(ap.security)},
                            {"bssid", MacText(ap.mac.data())},
                            {"ip", IpText(ap.ip.data())},
                            {"dhcp", ap.dhcp},
                            {"leaseAddress", IpText(ap.leaseAddress.data())},
                            {"inRange", ap.inRange}};
    if (showSecrets && ap.security != Security::Open) entry["key"] = ap.key;
    return entry;
}

std::string AccessPointLine(const AccessPoint& ap, bool showSecrets) {
    std::string line = ap.ssid + "  " + deviceadmin::SecurityName(ap.security);
    if (ap.security != Security::Open) line += showSecrets ? "  key " + ap.key : "  key hidden (--show-secrets)";
    line += "  bssid " + MacText(ap.mac.data()) + "  ip " + IpText(ap.ip.data());
    line += ap.dhcp ? "  hands out " + IpText(ap.leaseAddress.data()) : "  no DHCP answer";
    if (!ap.inRange) line += "  OUT OF RANGE";
    return line;
}

nlohmann::json WorldJson(const World& world, bool showSecrets) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& ap : world.accessPoints) list.push_back(AccessPointJson(ap, showSecrets));
    return {{"accessPoints", list}, {"card", world.cardIn ? "in" : "out"}};
}

std::string WorldText(const World& world, bool showSecrets) {
    std::string text;
    for (const auto& ap : world.accessPoints) text += AccessPointLine(ap, showSecrets) + "\n";
    if (world.accessPoints.empty()) text += "no access points\n";
    return text + "radio card: " + (world.cardIn ? "in" : "pulled");
}

}  // namespace

void WorldVerbs::attach(CLI::App& app) {
    WorldRequest& r = request_;
    world_ = app.add_subcommand("world", "the world around a device folder's handheld, changed while programs run");
    world_->require_subcommand(1);
    list_ = world_->add_subcommand("list", "list the access points and whether the radio card is in");
    list_->add_flag("--show-secrets", r.showSecrets, "also show the access points' keys");

    auto settings = [&r](CLI::App* verb) {
        verb->add_option("--security", r.security, "open, wep, psk (WPA or WPA2), wpa-psk (WPA only), wpa2-psk (WPA2 only)")
            ->type_name("KIND")
            ->transform(SecurityKind(kWorldSecurityNames));
        verb->add_option("--key", r.key, "the key: 10 or 26 hexadecimal digits for wep, a passphrase otherwise")
            ->type_name("KEY");
        verb->add_option("--bssid", r.bssid, "the access point's BSSID (its MAC address)")->type_name("MAC")->check(BssidText());
        verb->add_option("--ip", r.ip, "the access point's own address")->check(Ipv4Address());
        auto* lease = verb->add_option("--lease", r.lease, "the address its DHCP server hands out")->check(Ipv4Address());
        verb->add_flag("--no-dhcp", r.noDhcp, "its DHCP server does not answer")->excludes(lease);
    };
    add_ = world_->add_subcommand("add", "add an access point");
    add_->add_option("SSID", r.ssid, "its SSID")->required()->check(SsidText());
    settings(add_);
    change_ = world_->add_subcommand("change", "change an access point: its SSID, security, key, BSSID or DHCP");
    change_->add_option("SSID", r.ssid, "its SSID now")->required()->check(SsidText());
    change_->add_option("--ssid", r.newSsid, "a new SSID")->check(SsidText());
    settings(change_);
    change_->add_flag("--dhcp", r.dhcp, "its DHCP server answers again")->excludes("--no-dhcp");
    remove_ = world_->add_subcommand("remove", "remove an access point");
    remove_->add_option("SSID", r.ssid, "its SSID")->required()->check(SsidText());
    outOfRange_ = world_->add_subcommand("out-of-range", "take an access point out of the radio's range");
    outOfRange_->add_option("SSID", r.ssid, "its SSID")->required()->check(SsidText());
    inRange_ = world_->add_subcommand("in-range", "bring an access point back into range");
    inRange_->add_option("SSID", r.ssid, "its SSID")->required()->check(SsidText());
    card_ = world_->add_subcommand("card", "pull the radio card, or insert it");
    card_->add_option("ACTION", r.cardAction, "pull or insert")->required()->check(CLI::IsMember({"pull", "insert"}));
}

std::vector<std::string> WorldVerbs::names() {
    return {"list", "add", "change", "remove", "out-of-range", "in-range", "card"};
}

std::string WorldVerbs::verb() const {
    for (const CLI::App* verb : {list_, add_, change_, remove_, outOfRange_, inRange_})
        if (verb->parsed()) return "world " + verb->get_name();
    return "world card " + request_.cardAction;
}

int WorldVerbs::run(const std::string& deviceOption, const Options& options, const Warnings& warnings) const {
    const WorldRequest& r = request_;
    const std::string name = verb();
    auto refuse = [&](std::string error, ExitStatus status) {
        Refusal refusal;
        refusal.status = status;
        refusal.error = std::move(error);
        return ReportRefusal(name, refusal, options, warnings);
    };
    if (change_->parsed() && r.newSsid.empty() && r.security.empty() && r.key.empty() && r.bssid.empty() &&
        r.ip.empty() && r.lease.empty() && !r.dhcp && !r.noDhcp)
        return refuse("give what to change: --ssid, --security, --key, --bssid, --ip, --lease, --dhcp or --no-dhcp",
                      ExitStatus::Usage);
    if (add_->parsed())
        if (std::string problem = AccessPointKeyProblem(
                deviceadmin::SecurityNamed(r.security.empty() ? "open" : r.security).value_or(Security::Open), r.key);
            !problem.empty())
            return refuse(problem, ExitStatus::Usage);
    const DeviceChoice choice = ChooseDevice(deviceOption);
    if (!choice.problem.empty()) return refuse(choice.problem, ExitStatus::Usage);
    if (choice.builtIn())
        return refuse("the world verbs change a device folder's world: give --device DIR (or set ZN_WLAN_DEVICE); "
                      "make one with: zn-wlan device init DIR",
                      ExitStatus::Usage);
    if (std::string problem = FolderProblem(choice.folder); !problem.empty()) return refuse(problem, ExitStatus::Usage);

    std::string error, refusal;
    deviceadmin::FolderFault fault = deviceadmin::FolderFault::None;
    // A --key that fits no key of the access point's kind is a bad argument; a key the access
    // point already has that does not fit a new kind is what the world holds.
    bool badKey = false;
    auto failed = [&] {
        if (!refusal.empty()) return refuse(refusal, badKey ? ExitStatus::Usage : ExitStatus::Refused);
        return refuse(error, fault == deviceadmin::FolderFault::Busy ? ExitStatus::Unwritten : ExitStatus::Usage);
    };
    World world;
    Outcome outcome;
    if (list_->parsed()) {
        if (!deviceadmin::ReadFolderWorld(choice.folder, world, &error, &fault)) return failed();
        outcome.text = WorldText(world, r.showSecrets);
        outcome.data["world"] = WorldJson(world, r.showSecrets);
        return Report(name, outcome, 0, options, warnings);
    }
    auto edit = [&](World& changed, std::string* why) {
        if (card_->parsed()) {
            changed.cardIn = r.cardAction == "insert";
            outcome.text = r.cardAction == "insert" ? "the radio card is in: its driver loads at the next export"
                                                    : "the radio card is pulled: the driver answers NOT_INSERTED";
            return true;
        }
        AccessPoint* ap = Find(changed, r.ssid);
        if (add_->parsed()) {
            if (ap != nullptr) return *why = "the world already has an access point named " + r.ssid, false;
            AccessPoint fresh;
            fresh.ssid = r.ssid;
            const uint8_t subnet = FreeSubnet(changed);
            fresh.mac = FreeBssid(changed);
            fresh.ip = {192, 168, subnet, 1};
            fresh.leaseAddress = {192, 168, subnet, 100};
            changed.accessPoints.push_back(fresh);
            ap = &changed.accessPoints.back();
        } else if (ap == nullptr) {
            return *why = Missing(changed, r.ssid), false;
        }
        if (remove_->parsed()) {
            changed.accessPoints.erase(changed.accessPoints.begin() + (ap - changed.accessPoints.data()));
            outcome.text = "removed " + r.ssid;
            return true;
        }
        if (outOfRange_->parsed() || inRange_->parsed()) {
            ap->inRange = inRange_->parsed();
            outcome.text = r.ssid + (ap->inRange ? " is in range" : " is out of range");
            return true;
        }
        if (!r.newSsid.empty() && r.newSsid != r.ssid && Find(changed, r.newSsid) != nullptr)
            return *why = "the world already has an access point named " + r.newSsid, false;
        if (!r.newSsid.empty()) ap->ssid = r.newSsid;
        if (!r.security.empty()) {
            ap->security = *deviceadmin::SecurityNamed(r.security);
            if (ap->security == Security::Open) ap->key.clear();
        }
        if (!r.key.empty()) ap->key = r.key;
        if (std::string problem = AccessPointKeyProblem(ap->security, ap->key); !problem.empty()) {
            // The key it has does not fit the new kind: say so without telling anything of it.
            if (r.key.empty() && !r.security.empty())
                problem = "--security " + r.security + " needs --key: the access point's key does not fit it";
            badKey = !r.key.empty();
            return *why = problem, false;
        }
        if (!r.bssid.empty()) ap->mac = *ParseMac(r.bssid);
        if (!r.ip.empty()) ap->ip = ParseAddress(r.ip);
        if (!r.lease.empty()) ap->leaseAddress = ParseAddress(r.lease);
        if (r.dhcp || !r.lease.empty()) ap->dhcp = true;
        if (r.noDhcp) ap->dhcp = false;
        outcome.text = (add_->parsed() ? "added " : "changed ") + AccessPointLine(*ap, false);
        outcome.data["accessPoint"] = AccessPointJson(*ap, false);
        return true;
    };
    if (!deviceadmin::ChangeFolderWorld(choice.folder, edit, &refusal, &error, &fault)) return failed();
    return Report(name, outcome, 0, options, warnings);
}

}  // namespace znwlan_cli
