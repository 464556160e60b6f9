/*
 * Reads the text of device.json into a DeviceWorld, writes one back out as text, and sets up a
 * Device from it. ReadWorld runs inside ReadJsonDocument, starts from the default values and
 * changes just the members it finds, handing each access point to ReadAccessPoint. A JsonPointer
 * travels with the values so that Refuse can say where the trouble is, and the code after a Refuse
 * counts on it not returning. SSIDs stay UTF-8 in a DeviceWorld; ApplyWorld converts them for the
 * device.
 */
#include "devicefolder/device_world.h"

#include <cstdio>
#include <initializer_list>

#include "sim/device.h"
#include "devicefolder/json_document.h"

namespace devicefolder {

using sim::AccessPoint;
using sim::Security;

namespace {

using Pointer = JsonPointer;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Six pairs of hex digits and five colons make 17 characters, so pair i starts at 3 * i, from 0 to
// 15. The length is checked first because the loop indexes the text without further checks. The
// last pair has no colon after it, hence i == 5. The pair "9a" gives 9 << 4 | 10, which is 154.
std::array<uint8_t, 6> Mac(const Json& value, const Pointer& where) {
    const std::string text = Text(value, where);
    std::array<uint8_t, 6> mac{};
    bool good = text.size() == 17;
    for (std::size_t i = 0; good && i < 6; ++i) {
        const int high = HexValue(text[3 * i]), low = HexValue(text[3 * i + 1]);
        good = high >= 0 && low >= 0 && (i == 5 || text[3 * i + 2] == ':');
        if (good) mac[i] = uint8_t(high << 4 | low);
    }
    if (!good) Refuse(where, "expected a MAC address such as \"00:17:9a:10:20:30\"");
    return mac;
}

// Serves both directions of the naming. The refusal text in ReadAccessPoint spells the names out
// by hand, so a new row needs a change there too.
constexpr std::pair<Security, const char*> kSecurityNames[] = {{Security::Open, "open"},
                                                                {Security::Wep, "wep"},
                                                                {Security::Psk, "psk"},
                                                                {Security::WpaPsk, "wpa-psk"},
                                                                {Security::Wpa2Psk, "wpa2-psk"}};

AccessPoint ReadAccessPoint(const Json& object, const Pointer& where) {
    // A member read below has to be in this list as well, or a document that uses it is refused.
    CheckMembers(object, where, {"ssid", "security", "key", "mac", "ip", "leaseAddress", "dhcp", "inRange"});
    AccessPoint ap;
    const Json* ssid = Member(object, "ssid");
    if (ssid == nullptr) Refuse(where, "an access point needs an \"ssid\"");
    ap.ssid = Text(*ssid, where / "ssid");
    // Counts the bytes of the UTF-8 text, before ApplyWorld converts the name to the device's code
    // page.
    if (ap.ssid.empty() || ap.ssid.size() > 32) Refuse(where / "ssid", "an SSID holds 1 to 32 bytes");
    if (const Json* security = Member(object, "security")) {
        const auto known = SecurityNamed(Text(*security, where / "security"));
        if (!known) Refuse(where / "security", "expected \"open\", \"wep\", \"psk\", \"wpa-psk\" or \"wpa2-psk\"");
        ap.security = *known;
    }
    if (const Json* key = Member(object, "key")) ap.key = Text(*key, where / "key");
    if (const Json* mac = Member(object, "mac")) ap.mac = Mac(*mac, where / "mac");
    if (const Json* ip = Member(object, "ip")) ap.ip = Ipv4(*ip, where / "ip");
    if (const Json* lease = Member(object, "leaseAddress")) ap.leaseAddress = Ipv4(*lease, where / "leaseAddress");
    if (const Json* dhcp = Member(object, "dhcp")) ap.dhcp = Truth(*dhcp, where / "dhcp");
    if (const Json* inRange = Member(object, "inRange")) ap.inRange = Truth(*inRange, where / "inRange");
    return ap;
}

DeviceWorld ReadWorld(const Json& document) {
    const Pointer top;
    CheckMembers(document, top, {"radioDriverPresent", "accessPoints", "supplicant", "codePage", "clock"});
    DeviceWorld world;
    if (const Json* present = Member(document, "radioDriverPresent"))
        world.radioDriverPresent = Truth(*present, top / "radioDriverPresent");
    if (const Json* list = Member(document, "accessPoints")) {
        if (!list->is_array()) Refuse(top / "accessPoints", "expected an array of access points");
        // The default air may hold access points of its own; the document's list replaces them,
        // and an empty array leaves none.
        world.air.accessPoints.clear();
        for (std::size_t i = 0; i < list->size(); ++i)
            world.air.accessPoints.push_back(ReadAccessPoint((*list)[i], top / "accessPoints" / i));
    }
    if (const Json* supplicant = Member(document, "supplicant")) {
        CheckMembers(*supplicant, top / "supplicant", {"followDelayMs"});
        if (const Json* delay = Member(*supplicant, "followDelayMs")) {
            // Null and absence differ: null empties the optional, while a missing member keeps the
            // default delay.
            if (delay->is_null()) {
                world.supplicant.followDelayMs.reset();
            } else if (delay->is_number_unsigned() && delay->get<uint64_t>() <= UINT32_MAX) {
                // The range was checked before this cast, since 4294967296 would turn into 0.
                // Negative numbers and fractions are not unsigned to the JSON library, so they are
                // refused below.
                world.supplicant.followDelayMs = uint32_t(delay->get<uint64_t>());
            } else {
                Refuse(top / "supplicant" / "followDelayMs",
                       "expected milliseconds (0 to 4294967295), or null for a supplicant that never follows");
            }
        }
    }
    if (const Json* page = Member(document, "codePage")) {
        // The order matters: the type is settled before the number is read, and the range before
        // it is narrowed for IsAnsiCodePage.
        if (!page->is_number_unsigned() || page->get<uint64_t>() > UINT32_MAX ||
            !sim::IsAnsiCodePage(uint32_t(page->get<uint64_t>())))
            Refuse(top / "codePage", std::string("expected an ANSI code page: ") + sim::AnsiCodePageChoices());
        world.codePage = CodePage(page->get<uint64_t>());
        // A valid ANSI code page can still lack conversion tables on this host, so that case gets
        // its own message.
        if (!sim::CodePageAvailable(world.codePage))
            Refuse(top / "codePage", "this machine's C library has no tables for code page " +
                                         std::to_string(uint32_t(world.codePage)) + " (glibc's gconv modules)");
    }
    if (const Json* clock = Member(document, "clock")) {
        const std::string kind = Text(*clock, top / "clock");
        if (kind != "virtual" && kind != "real") Refuse(top / "clock", "expected \"virtual\" or \"real\"");
        world.realTime = kind == "real";
    }
    return world;
}

std::string MacText(const std::array<uint8_t, 6>& mac) {
    // Holds 17 characters and the terminating zero; Mac reads the same form back.
    char text[18];
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
}

std::string Ipv4Text(const std::array<uint8_t, 4>& address) {
    return std::to_string(address[0]) + "." + std::to_string(address[1]) + "." + std::to_string(address[2]) + "." +
           std::to_string(address[3]);
}

}  // namespace

const char* SecurityName(Security security) {
    for (const auto& [kind, name] : kSecurityNames)
        if (kind == security) return name;
    // Reached only for a value that has no row in the table.
    return "open";
}

std::optional<Security> SecurityNamed(const std::string& name) {
    // The match is exact, case included: "WEP" finds nothing, and ReadAccessPoint then refuses it.
    for (const auto& [kind, known] : kSecurityNames)
        if (name == known) return kind;
    return std::nullopt;
}

bool ParseDeviceJson(std::string_view text, DeviceWorld& world, std::string* error) {
    // Read into a fresh world and moved out only on success. Members left out therefore get the
    // defaults, not what the caller's world held before.
    DeviceWorld read;
    if (!ReadJsonDocument(text, [&](const Json& document) { read = ReadWorld(document); }, error)) return false;
    world = std::move(read);
    return true;
}

std::string FormatDeviceJson(const DeviceWorld& world) {
    using Ordered = nlohmann::ordered_json;
    Ordered document;
    document["radioDriverPresent"] = world.radioDriverPresent;
    // The reference points into the document, whose ordered members lie in a vector. The list is
    // filled before another member is added, because adding one may move the members and leave the
    // reference dangling.
    Ordered& list = document["accessPoints"] = Ordered::array();
    for (const AccessPoint& ap : world.air.accessPoints) {
        list.push_back({{"ssid", ap.ssid},
                        {"security", SecurityName(ap.security)},
                        {"key", ap.key},
                        {"mac", MacText(ap.mac)},
                        {"ip", Ipv4Text(ap.ip)},
                        {"leaseAddress", Ipv4Text(ap.leaseAddress)},
                        {"dhcp", ap.dhcp},
                        {"inRange", ap.inRange}});
    }
    // An empty optional is written as null, which ReadWorld turns back into an empty optional.
    document["supplicant"]["followDelayMs"] =
        world.supplicant.followDelayMs ? Ordered(*world.supplicant.followDelayMs) : Ordered(nullptr);
    document["codePage"] = uint32_t(world.codePage);
    document["clock"] = world.realTime ? "real" : "virtual";
    // Indents by two spaces and leaves non-ASCII text unescaped. With the replace handler, bytes
    // that are not valid UTF-8 become the replacement character instead of making dump throw.
    return document.dump(2, ' ', false, Ordered::error_handler_t::replace) + "\n";
}

void ApplyWorld(const DeviceWorld& world, Device& device) {
    device.radio.present = world.radioDriverPresent;
    // The SSIDs are converted in this copy, so the world keeps its UTF-8 names and can be applied
    // again without converting them twice. In Windows-1252 "é" goes from the two bytes C3 A9 to
    // the single byte E9.
    device.air = world.air;
    // device.json speaks UTF-8; the radio hears an SSID as the bytes a profile stores, in the
    // device's code page.
    for (sim::AccessPoint& ap : device.air.accessPoints)
        ap.ssid = sim::UnicodeToAnsi(world.codePage, sim::Utf8ToUtf16(ap.ssid));
    device.supplicant = world.supplicant;
    device.codePage = world.codePage;
    device.clock.realTime = world.realTime;
}

}  // namespace devicefolder
