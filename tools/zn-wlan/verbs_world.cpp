/*
 * Lists and edits the world of a device folder: its access points and whether the radio card is
 * in. Each verb first settles which folder it works on. A listing then only reads it, while an
 * edit is passed down as a callback that runs on the loaded world and either fills the outcome or
 * gives a reason for refusing. Arguments that are wrong whatever the world holds are refused
 * earlier, as usage errors. Access points are looked up by SSID, so adding and renaming keep SSIDs
 * unique.
 */
#include "verbs_world.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "arguments.h"
#include "device_check.h"
#include "device_text.h"
#include "deviceadmin/device_admin.h"
#include "report.h"

namespace znwlan_cli {
namespace {

using deviceadmin::AccessPoint;
using deviceadmin::Security;
using deviceadmin::World;

constexpr std::size_t kSsidBytes = 32;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::array<uint8_t, 6>> ParseMac(const std::string& text) {
    std::array<uint8_t, 6> mac{};
    // Six pairs and five colons make 17 characters, and pair i starts at 3 * i: in
    // 00:17:9a:10:20:30 pair 2 is at 6 and 7, giving 9 << 4 | 10 = 154. No colon follows the last
    // pair, hence i < 5.
    if (text.size() != 17) return std::nullopt;
    for (std::size_t i = 0; i < 6; ++i) {
        const int high = HexValue(text[3 * i]), low = HexValue(text[3 * i + 1]);
        if (high < 0 || low < 0 || (i < 5 && text[3 * i + 2] != ':')) return std::nullopt;
        mac[i] = uint8_t(high << 4 | low);
    }
    return mac;
}

std::array<uint8_t, 4> ParseAddress(const std::string& checked) {
    // The text must already be a dotted address with parts of 0 to 255: the result of sscanf is
    // not looked at, a part not read stays 0, and a larger one keeps only its low byte, 300
    // becoming 44.
    unsigned parts[4] = {};
    std::sscanf(checked.c_str(), "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]);
    return {uint8_t(parts[0]), uint8_t(parts[1]), uint8_t(parts[2]), uint8_t(parts[3])};
}

// The key problems of the profile checks, said of the access point's security kinds.
std::string AccessPointKeyProblem(Security security, const std::string& key) {
    if (security == Security::Open)
        return key.empty() ? std::string() : "--key: an open access point takes no key; give --security with it";
    if (key.empty()) return std::string("--security ") + deviceadmin::SecurityName(security) + " needs --key";
    const std::string problem = KeyProblem(security == Security::Wep ? "wep" : "wpa2-psk", key, false);
    return problem.empty() ? problem : "--key: " + problem;
}

// The pointer leads into the vector, so it is good only until an access point is added or removed.
// The match is exact, upper and lower case being different.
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
        // Counts up from 02:5A:4E:00:00:01 and takes the first gap: with 01 and 03 in use, it
        // gives 02.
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

int Refuse(Invocation& run, std::string error, ExitStatus status) {
    Refusal refusal;
    refusal.status = status;
    refusal.error = std::move(error);
    return ReportRefusal(run.verb.path, refusal, run.options, run.warnings);
}

// Where a world verb runs: the device folder that --device or ZN_WLAN_DEVICE names; none,
// with the refusal reported, when there is no usable one.
std::optional<std::filesystem::path> WorldFolder(Invocation& run, int* status) {
    // status is written only together with an empty return, so callers must test the folder first.
    const DeviceChoice choice = ChooseDevice(run.request.deviceOption);
    if (!choice.problem.empty()) {
        *status = Refuse(run, choice.problem, ExitStatus::Usage);
        return std::nullopt;
    }
    std::string problem = choice.builtIn() ? "the world verbs change a device folder's world: give --device DIR (or set "
                                             "ZN_WLAN_DEVICE); make one with: zn-wlan device init DIR"
                                           : FolderProblem(choice.folder);
    if (problem.empty()) return choice.folder;
    *status = Refuse(run, problem, ExitStatus::Usage);
    return std::nullopt;
}

// Tells two failures apart: a refusal text comes from the edit and means the world does not allow
// it; otherwise the folder failed, which ends as Unwritten when it was busy and as Usage for other
// faults.
int FolderFailed(Invocation& run, const std::string& refusal, const std::string& error, deviceadmin::FolderFault fault) {
    if (!refusal.empty()) return Refuse(run, refusal, ExitStatus::Refused);
    return Refuse(run, error, fault == deviceadmin::FolderFault::Busy ? ExitStatus::Unwritten : ExitStatus::Usage);
}

// One change of the world, under the folder's lock: the edit says what it did in the
// outcome, or why it cannot be done.
using WorldEdit = std::function<bool(World&, Outcome&, std::string*)>;

// The outcome lives here and is captured by reference, so the edit fills it, but it is reported
// only when ChangeFolderWorld succeeds; after a failure the edit's success text is not printed.
int ChangeWorld(Invocation& run, const WorldEdit& edit) {
    int status = 0;
    const auto folder = WorldFolder(run, &status);
    if (!folder) return status;
    std::string error, refusal;
    deviceadmin::FolderFault fault = deviceadmin::FolderFault::None;
    Outcome outcome;
    const auto change = [&](World& world, std::string* why) { return edit(world, outcome, why); };
    if (!deviceadmin::ChangeFolderWorld(*folder, change, &refusal, &error, &fault))
        return FolderFailed(run, refusal, error, fault);
    return Report(run.verb.path, outcome, 0, run.options, run.warnings);
}

// An edit of the access point that the verb's SSID names.
int ChangeAccessPoint(Invocation& run, bool (*edit)(const Request&, World&, AccessPoint&, Outcome&, std::string*)) {
    return ChangeWorld(run, [&run, edit](World& world, Outcome& outcome, std::string* why) {
        AccessPoint* ap = Find(world, run.request.ssid);
        // The comma operator stores the message first and then returns false; an edit must set why
        // whenever it returns false.
        if (ap == nullptr) return *why = Missing(world, run.request.ssid), false;
        return edit(run.request, world, *ap, outcome, why);
    });
}

// The settings that world add and world change take, onto the access point.
bool Settle(const Request& r, World& world, AccessPoint& ap, Outcome& outcome, std::string* why, const char* done) {
    // The steps below write into ap one by one, so a false return can leave the given world partly
    // changed. A rename to a name in use is refused, but giving the access point its present name
    // again is fine.
    if (!r.newSsid.empty() && r.newSsid != ap.ssid && Find(world, r.newSsid) != nullptr)
        return *why = "the world already has an access point named " + r.newSsid, false;
    if (!r.newSsid.empty()) ap.ssid = r.newSsid;
    // The kind goes in before the key. Changing to open drops the old key, and a key given along
    // with it is then set and refused by the check below, rather than silently lost.
    if (!r.security.empty()) {
        ap.security = *deviceadmin::SecurityNamed(r.security);
        if (ap.security == Security::Open) ap.key.clear();
    }
    if (!r.key.empty()) ap.key = r.key;
    // Judges the resulting pair, not the arguments: --key alone is held against the kind the
    // access point already has.
    if (std::string problem = AccessPointKeyProblem(ap.security, ap.key); !problem.empty()) {
        // The key it has does not fit the new kind: say so without telling anything of it.
        if (r.key.empty() && !r.security.empty())
            problem = "--security " + r.security + " needs --key: the access point's key does not fit it";
        return *why = problem, false;
    }
    if (!r.bssid.empty()) ap.mac = *ParseMac(r.bssid);
    if (!r.ip.empty()) ap.ip = ParseAddress(r.ip);
    if (!r.lease.empty()) ap.leaseAddress = ParseAddress(r.lease);
    // A lease address implies DHCP, but --no-dhcp comes last and wins: with both given, the
    // address is kept and dhcp is false.
    if (r.dhcp || !r.lease.empty()) ap.dhcp = true;
    if (r.noDhcp) ap.dhcp = false;
    outcome.text = done + AccessPointLine(ap, false);
    outcome.data["accessPoint"] = AccessPointJson(ap, false);
    return true;
}

int SetRange(Invocation& run, bool inRange) {
    // ChangeAccessPoint takes a plain function pointer, so the lambda cannot capture inRange and
    // there is one for each value. The unary + turns both into that pointer type, which gives the
    // two sides of ?: a common type.
    return ChangeAccessPoint(run, inRange ? +[](const Request& r, World&, AccessPoint& ap, Outcome& outcome, std::string*) {
        ap.inRange = true;
        outcome.text = r.ssid + " is in range";
        return true;
    } : +[](const Request& r, World&, AccessPoint& ap, Outcome& outcome, std::string*) {
        ap.inRange = false;
        outcome.text = r.ssid + " is out of range";
        return true;
    });
}

int SetCard(Invocation& run, bool in) {
    return ChangeWorld(run, [in](World& world, Outcome& outcome, std::string*) {
        world.cardIn = in;
        outcome.text = in ? "the radio card is in: its driver loads at the next export"
                          : "the radio card is pulled: the driver answers NOT_INSERTED";
        return true;
    });
}

}  // namespace

// An empty string means accepted, as CLI11 validators have it. The check is ParseMac itself, so
// what passes here is what Settle can parse.
CLI::Validator BssidText() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            return ParseMac(text) ? std::string() : "takes a BSSID of six hexadecimal pairs, such as 00:17:9a:10:20:30";
        },
        "BSSID");
}

// What device.json keeps of an SSID: 1 to 32 bytes, as the radio sends them.
CLI::Validator SsidText() {
    // Both checks must hold. size() counts UTF-8 bytes, not letters: 16 two-byte letters fill the
    // 32, and a 17th is refused.
    return ProfileName() & CLI::Validator(
                               [](std::string& text) -> std::string {
                                   if (text.size() <= kSsidBytes) return {};
                                   return "takes at most 32 bytes of UTF-8; this one has " + std::to_string(text.size());
                               },
                               "");
}

int WorldList(Invocation& run) {
    int status = 0;
    const auto folder = WorldFolder(run, &status);
    if (!folder) return status;
    std::string error;
    deviceadmin::FolderFault fault = deviceadmin::FolderFault::None;
    World world;
    if (!deviceadmin::ReadFolderWorld(*folder, world, &error, &fault)) return FolderFailed(run, "", error, fault);
    Outcome outcome;
    outcome.text = WorldText(world, run.request.showSecrets);
    outcome.data["world"] = WorldJson(world, run.request.showSecrets);
    return Report(run.verb.path, outcome, 0, run.options, run.warnings);
}

int WorldAdd(Invocation& run) {
    const Request& r = run.request;
    // No --security means open, so a key without it is refused. The check comes ahead of the
    // folder and ends as Usage; the same problem found in Settle would end as Refused.
    const Security security = deviceadmin::SecurityNamed(r.security.empty() ? "open" : r.security).value_or(Security::Open);
    if (std::string problem = AccessPointKeyProblem(security, r.key); !problem.empty())
        return Refuse(run, problem, ExitStatus::Usage);
    return ChangeWorld(run, [&r](World& world, Outcome& outcome, std::string* why) {
        if (Find(world, r.ssid) != nullptr) return *why = "the world already has an access point named " + r.ssid, false;
        AccessPoint fresh;
        fresh.ssid = r.ssid;
        const uint8_t subnet = FreeSubnet(world);
        fresh.mac = FreeBssid(world);
        fresh.ip = {192, 168, subnet, 1};
        fresh.leaseAddress = {192, 168, subnet, 100};
        // Added before Settle runs, because Settle edits the element in place; the reference from
        // back() stays good as Settle adds nothing to the list.
        world.accessPoints.push_back(fresh);
        return Settle(r, world, world.accessPoints.back(), outcome, why, "added ");
    });
}

int WorldChange(Invocation& run) {
    const Request& r = run.request;
    if (r.newSsid.empty() && r.security.empty() && r.key.empty() && r.bssid.empty() && r.ip.empty() && r.lease.empty() &&
        !r.dhcp && !r.noDhcp)
        return Refuse(run, "give what to change: --ssid, --security, --key, --bssid, --ip, --lease, --dhcp or --no-dhcp",
                      ExitStatus::Usage);
    // A --key that no access point could have, or that does not fit the --security given with
    // it, is a bad argument whatever the world holds.
    if (!r.key.empty()) {
        // Without --security the kind is unknown until the world is read, so the key is refused
        // here only when it fits neither WEP nor WPA. A passphrase of 8 letters passes, and Settle
        // refuses it later if the access point turns out to be WEP.
        std::string problem;
        if (!r.security.empty())
            problem = AccessPointKeyProblem(*deviceadmin::SecurityNamed(r.security), r.key);
        else if (!AccessPointKeyProblem(Security::Wep, r.key).empty() &&
                 !AccessPointKeyProblem(Security::Wpa2Psk, r.key).empty())
            problem = "--key: fits no access point: a WEP key is 10 or 26 hexadecimal digits, a WPA key a passphrase of "
                      "8 to 63 printable ASCII characters or 64 hexadecimal digits; this one is " +
                      CharacterCount(r.key);
        if (!problem.empty()) return Refuse(run, problem, ExitStatus::Usage);
    }
    return ChangeAccessPoint(run, [](const Request& r, World& world, AccessPoint& ap, Outcome& outcome, std::string* why) {
        return Settle(r, world, ap, outcome, why, "changed ");
    });
}

int WorldRemove(Invocation& run) {
    return ChangeAccessPoint(run, [](const Request& r, World& world, AccessPoint& ap, Outcome& outcome, std::string*) {
        // ap is an element of this vector, so its distance from data() is its index: the third
        // gives 2. After the erase ap no longer refers to it, so the message takes the SSID from
        // the request.
        world.accessPoints.erase(world.accessPoints.begin() + (&ap - world.accessPoints.data()));
        outcome.text = "removed " + r.ssid;
        return true;
    });
}

// These four differ only in the helper and the flag; asking for a state that already holds is not
// refused by the edit.
int WorldOutOfRange(Invocation& run) { return SetRange(run, false); }
int WorldInRange(Invocation& run) { return SetRange(run, true); }
int WorldCardPull(Invocation& run) { return SetCard(run, false); }
int WorldCardInsert(Invocation& run) { return SetCard(run, true); }

}  // namespace znwlan_cli
