// What zn-wlan prints: one JSON object per verb with the same names and types everywhere,
// lists and profiles for a person, and device text in UTF-8 whatever its code page.
#include <algorithm>
#include <set>

#include "ZN_WLanAPI.h"
#include "support/cli_process.h"
#include "support/handheld.h"

namespace {

namespace fs = std::filesystem;
using namespace testsupport;
using nlohmann::json;

// The members every verb's object carries once it ran on a device.
const std::set<std::string> kCommon = {"verb", "ok", "exitStatus", "deviceTimeMs"};
// The members added once a verb has called the library: the returned value and its name. A verb
// refused by the tool beforehand, such as activate with an unknown name, lacks both.
const std::set<std::string> kExported = {"result", "resultName"};
const std::set<std::string> kFailed = {"error"};

// One run and what it must print. args leaves out --json, which the loop appends. verb is the name
// the object reports: two words for "backup show" and "radio off", but plain "power" for power 4.
struct Shape {
    std::vector<std::string> args;
    std::string input;
    std::string verb;
    int exit;
    std::set<std::string> keys;  // beyond kCommon
};

// Looks at the top level only; members of nested objects need a call of their own, as for
// connection below.
std::set<std::string> KeysOf(const json& object) {
    std::set<std::string> have;
    for (const auto& item : object.items()) have.insert(item.key());
    return have;
}

// Takes the first set by value, so the shared constants stay as they are. A name in both sets
// counts once.
std::set<std::string> Plus(std::set<std::string> a, const std::set<std::string>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// What show prints of the stored settings. The key member belongs to the shape even for an open
// network such as Desk's, where there is no key to show.
const std::set<std::string> kProfile = {"profile", "ssid", "security", "wepType", "clientName", "radio", "key"};
const std::set<std::string> kConnection = {"state", "radio", "profile", "ssid", "clientMac", "clientIp", "apMac", "apIp", "driverValues",
                                           "ipv4"};

// Runs the verbs on one device and holds each object to its exact set of names, then checks the
// types of the members it has. device init and demo follow separately, since they do not work on
// the fixture's device.
TEST_F(CliTest, EveryVerbPrintsOneJsonObjectOfItsShape) {
    const std::string key = kOfficeKey + "\n";
    const auto r = kExported;
    // The rows share the device, so their order is part of the test: backup show fails until
    // export has run, the second add of Desk fails because the first succeeded, and Home must
    // exist until its delete. For that delete the names add up to 4 common, 2 of the export and
    // profile, 7 in all.
    const Shape verbs[] = {
        {{"backup", "show"}, "", "backup show", 1, {"error", "hint"}},  // before any export
        {{"add", "Home", "--ssid", "ZN-Office", "--security", "wpa2-psk", "--key", "-"}, key, "add", 0,
         Plus(r, {"profile", "ssid", "security", "ipv4"})},
        {{"add", "Desk", "--ssid", "ZN-Guest", "--ip", "10.0.0.50", "--mask", "255.255.255.0"}, "", "add", 0,
         Plus(r, {"profile", "ssid", "security", "ipv4"})},
        {{"add", "Desk", "--ssid", "ZN-Guest"}, "", "add", 1, Plus(r, {"profile", "ssid", "security", "ipv4", "error", "hint"})},
        {{"list"}, "", "list", 0, Plus(r, {"profiles"})},
        {{"show", "Desk"}, "", "show", 0, Plus(kProfile, {"index", "active", "ipv4"})},
        {{"show", "Nobody"}, "", "show", 1, {"profile", "error", "hint"}},
        {{"activate", "Home", "--no-power-cycle"}, "", "activate", 1, Plus(r, {"profile", "powerCycled", "error", "hint"})},
        // A name the list does not hold is refused by the tool before the library runs.
        {{"activate", "Nobody"}, "", "activate", 1, {"profile", "error", "hint"}},
        {{"activate", "Desk"}, "", "activate", 0, Plus(r, {"profile", "powerCycled", "connection", "waitedMs"})},
        {{"current"}, "", "current", 0, Plus(r, {"profile", "index"})},
        {{"delete", "Nobody"}, "", "delete", 1, Plus(r, {"profile", "error", "hint"})},
        {{"delete", "Home"}, "", "delete", 0, Plus(r, {"profile"})},
        {{"power", "4"}, "", "power", 0, Plus(r, {"wlanPower"})},
        {{"power"}, "", "power", 0, Plus(r, {"wlanPower"})},
        {{"export"}, "", "export", 0, r},
        {{"import"}, "", "import", 0, Plus(r, {"activeProfile"})},
        {{"backup", "show"}, "", "backup show", 0, {"globalSettings", "thirdPartyConfig", "profileCount", "profiles", "staticIp"}},
        {{"radio", "off"}, "", "radio off", 0, Plus(r, {"action", "connection", "waitedMs"})},
        {{"radio", "on"}, "", "radio on", 0, Plus(r, {"action", "connection", "waitedMs"})},
        {{"radio", "reconnect"}, "", "radio reconnect", 0, Plus(r, {"action", "connection", "waitedMs"})},
        {{"connect", "ZN-Guest"}, "", "connect", 0, Plus(r, {"profile", "ssid", "security", "powerCycled", "connection", "waitedMs"})},
        {{"connect", "ZN-Nowhere", "--wait", "1"}, "", "connect", 4,
         Plus(r, {"profile", "ssid", "security", "powerCycled", "connection", "waitedMs", "error", "restored"})},
        {{"status"}, "", "status", 0, Plus(r, {"connection"})},
    };
    for (const Shape& shape : verbs) {
        std::vector<std::string> args = shape.args;
        args.push_back("--json");  // after the verb, as a person adds it
        const Ran run = on(args, shape.input);
        EXPECT_EQ(run.exit, shape.exit) << shape.verb << "\n" << Show(run);
        // Failing verbs are held to this too: with --json the error is a member of the object and
        // standard error stays empty.
        EXPECT_EQ(run.err, "") << shape.verb;
        const json object = OneObject(run);
        // Stops the test here, as the lookups below need an object.
        ASSERT_TRUE(object.is_object()) << Show(run);
        // Equal sets are required, so a member too many fails as surely as a missing one. A new
        // member of a verb's output has to be added to its row.
        EXPECT_EQ(KeysOf(object), Plus(kCommon, shape.keys)) << object.dump();
        EXPECT_EQ(object["verb"], shape.verb);
        EXPECT_EQ(object["ok"], shape.exit == 0) << object.dump();
        EXPECT_EQ(object["exitStatus"], shape.exit);
        // The parser stores a whole number without a minus sign as unsigned, so this rejects
        // negative and fractional times.
        EXPECT_TRUE(object["deviceTimeMs"].is_number_unsigned()) << object.dump();
        // The object is const, and looking up a member it lacks is undefined, so each optional
        // member is checked for first.
        if (object.contains("result")) {
            EXPECT_TRUE(object["result"].is_number_integer());
            EXPECT_TRUE(object["resultName"].is_string());
        }
        if (object.contains("hint")) {
            // rfind with position 0 can match only at the start: the hint must begin with a
            // zn-wlan command.
            EXPECT_EQ(object["hint"].get<std::string>().rfind("zn-wlan ", 0), 0u);
        }
        if (object.contains("profile")) {
            EXPECT_TRUE(object["profile"].is_string()) << object.dump();
        }
        if (object.contains("ipv4")) {
            EXPECT_TRUE(object["ipv4"]["dhcp"].is_boolean()) << object.dump();
        }
        if (object.contains("connection")) {
            EXPECT_EQ(KeysOf(object["connection"]), kConnection) << object.dump();
            EXPECT_TRUE(object["connection"]["driverValues"].is_array());
            for (const json& v : object["connection"]["driverValues"]) EXPECT_TRUE(v.is_number_integer()) << object.dump();
        }
        if (object.contains("waitedMs")) {
            EXPECT_TRUE(object["waitedMs"].is_number_unsigned()) << object.dump();
        }
        if (object.contains("profiles")) {
            for (const json& p : object["profiles"]) EXPECT_TRUE(p["profile"].is_string()) << p.dump();
        }
    }
    EXPECT_EQ(onJson({"power"})["resultName"], "TRUE");  // the truth-value export's own result

    // The device is made in a folder of its own, so this goes through zn instead of on. No time
    // has passed on a new device, and its time is 0.
    const json made = OneObject(zn({"--json", "device", "init", (temp / "second").string()}));
    EXPECT_EQ(KeysOf(made), Plus(kCommon, {"codePage", "device"})) << made.dump();  // no export runs
    EXPECT_EQ(made["codePage"], 1252);
    EXPECT_EQ(made["device"], (temp / "second").string());
    EXPECT_EQ(made["deviceTimeMs"], 0);

    const Ran demo = zn({"demo", "--json"});
    EXPECT_EQ(demo.exit, 0) << Show(demo);
    const json tour = OneObject(demo);
    ASSERT_TRUE(tour.is_object()) << Show(demo);
    EXPECT_EQ(KeysOf(tour), Plus(kCommon, {"steps"}));
    // An empty list would let the loop below pass without checking a step.
    ASSERT_FALSE(tour["steps"].empty());
    for (const json& step : tour["steps"]) {
        // A step may carry members beyond the common ones, which depend on its verb; only the
        // common ones are required here.
        for (const std::string& member : kCommon) EXPECT_TRUE(step.contains(member)) << member << " in " << step.dump();
        EXPECT_EQ(step["ok"], true) << step.dump();
    }
}

// Three profiles cover a static address, DHCP, and a name with a letter outside ASCII. Desk is
// activated last, so the mark has to follow the activation and not the order of adding.
TEST_F(CliTest, ListMarksTheActiveProfileAndShowsSsidSecurityAndAddress) {
    ASSERT_EQ(on({"add", "Desk", "--ssid", "ZN-Office", "--security", "wpa2-psk", "--key", "-", "--ip", "10.0.0.50", "--mask",
                  "255.255.255.0", "--gateway", "10.0.0.1"}, kOfficeKey + "\n").exit, 0);
    ASSERT_EQ(on({"add", "Caf\xc3\xa9", "--ssid", "ZN-Guest"}).exit, 0);
    ASSERT_EQ(on({"add", "Wep", "--ssid", "ZN-Wep", "--security", "wep", "--key", "-"}, "a1b2c3d4e5\n").exit, 0);
    ASSERT_EQ(on({"activate", "Desk"}).exit, 0);
    const Ran list = on({"list"});
    ASSERT_EQ(list.exit, 0) << Show(list);
    EXPECT_EQ(list.out,
              "   NAME  SSID       SECURITY  IPV4\n"
              "*  Desk  ZN-Office  wpa2-psk  10.0.0.50/24 via 10.0.0.1\n"
              "   Caf\xc3\xa9  ZN-Guest   open      DHCP\n"
              "   Wep   ZN-Wep     wep       DHCP\n");
    const json object = onJson({"list"});
    ASSERT_EQ(object["profiles"].size(), 3u);
    // index counts from 1, so the entry at position 0 of the array has index 1. Without --dns and
    // --wins the lists are there but empty.
    EXPECT_EQ(object["profiles"][0], json({{"index", 1}, {"profile", "Desk"}, {"active", true}, {"ssid", "ZN-Office"},
                                           {"security", "wpa2-psk"},
                                           {"ipv4", {{"dhcp", false}, {"address", "10.0.0.50"}, {"mask", "255.255.255.0"},
                                                     {"gateway", "10.0.0.1"}, {"dns", json::array()}, {"wins", json::array()}}}}));
    EXPECT_EQ(object["profiles"][1]["profile"], "Caf\xc3\xa9");
    EXPECT_EQ(object["profiles"][1]["active"], false);
    EXPECT_EQ(object["profiles"][2]["security"], "wep");
}

// Prints one profile for a person and as JSON, each with and without --show-secrets. The profile
// sets each address option, so that no part of the IPv4 line is left out.
TEST_F(CliTest, ShowPrintsOneProfilesStoredSettingsWithTheKeyOnlyWhenAskedFor) {
    ASSERT_EQ(on({"add", "Desk", "--ssid", "ZN-Office", "--security", "wpa-psk", "--key", "-", "--ip", "10.0.0.50", "--mask",
                  "255.255.255.0", "--gateway", "10.0.0.1", "--dns", "10.0.0.1,10.0.0.2", "--wins", "10.0.0.3"},
                 kOfficeKey + "\n").exit, 0);
    const Ran shown = on({"show", "Desk"});
    ASSERT_EQ(shown.exit, 0) << Show(shown);
    EXPECT_EQ(shown.out,
              "Profile      Desk (1 in the list)\n"
              "SSID         ZN-Office\n"
              "Security     wpa-psk (WEPType 3)\n"
              "Key          hidden (--show-secrets shows it)\n"
              "Client name  none\n"
              "Radio        AuthType 0, BitRate 0, EAPType 0, PowerSave 2, RadioMode 1, TxPower 0\n"
              "IPv4         static 10.0.0.50 mask 255.255.255.0 gateway 10.0.0.1, DNS 10.0.0.1 10.0.0.2, WINS 10.0.0.3\n");
    EXPECT_EQ(shown.out.find(kOfficeKey), std::string::npos);
    const json hidden = onJson({"show", "Desk"});
    // Comparing the whole object shows that a hidden key has no value member, not even an empty
    // one.
    EXPECT_EQ(hidden["key"], json({{"kind", "psk"}, {"hidden", true}}));
    EXPECT_EQ(hidden["radio"], json({{"TxPower", 0}, {"AuthType", 0}, {"EAPType", 0}, {"PowerSave", 2}, {"BitRate", 0}, {"RadioMode", 1}}));
    EXPECT_EQ(hidden["ipv4"]["dns"], json({"10.0.0.1", "10.0.0.2"}));
    EXPECT_EQ(hidden["ipv4"]["wins"], json({"10.0.0.3"}));
    const json secret = onJson({"show", "Desk", "--show-secrets"});
    EXPECT_EQ(secret["key"], json({{"kind", "psk"}, {"hidden", false}, {"value", kOfficeKey}}));
    EXPECT_NE(on({"show", "Desk", "--show-secrets"}).out.find("Key          " + kOfficeKey + "\n"), std::string::npos);

    // A profile made by connect carries its client name.
    ASSERT_EQ(on({"connect", "ZN-Guest"}).exit, 0);
    EXPECT_EQ(onJson({"show", "ZN-Guest"})["clientName"], "Client1");
    EXPECT_EQ(onJson({"show", "ZN-Guest"})["active"], true);
    // An open network has no key, which is told by null and not by a hidden object: hidden means
    // that a key is stored.
    EXPECT_TRUE(onJson({"show", "ZN-Guest"})["key"].is_null());
}

// Sends a name and SSID with non-ASCII letters to the device and expects the same UTF-8 bytes back
// from list, show and backup show, in both forms of output.
TEST_F(CliTest, DeviceTextInItsCodePageComesOutAsUtf8) {
    const std::string cafe = "Caf\xc3\xa9 \xe2\x82\xac";  // "Café €": bytes E9 and 80 on the device
    // The refused add must leave nothing behind: the next one uses the same name and would fail on
    // a duplicate.
    ASSERT_EQ(on({"add", cafe, "--ssid", cafe, "--security", "wpa2-psk", "--key", "-", "--ip", "10.0.0.7", "--mask",
                  "255.0.0.0"}, "mot de passe \xc3\xa9t\xc3\xa9\n").exit, kExitUsage) << "the WPA passphrase is ASCII";
    ASSERT_EQ(on({"add", cafe, "--ssid", cafe, "--ip", "10.0.0.7", "--mask", "255.0.0.0"}).exit, 0);
    // backup show reads the exported files, so the loop needs an export first.
    ASSERT_EQ(on({"export"}).exit, 0);
    for (const std::vector<std::string>& verb : std::vector<std::vector<std::string>>{{"list"}, {"show", cafe}, {"backup", "show"}}) {
        const Ran plain = on(verb);
        EXPECT_EQ(plain.exit, 0) << Show(plain);
        EXPECT_NE(plain.out.find(cafe), std::string::npos) << Show(plain);
        const json object = onJson(verb);
        ASSERT_TRUE(object.is_object()) << verb[0];
        // dump leaves non-ASCII characters as UTF-8 unless told to escape them, so the bytes can
        // be searched for directly.
        EXPECT_NE(object.dump().find(cafe), std::string::npos) << object.dump();
    }
    const json backup = onJson({"backup", "show"});
    EXPECT_EQ(backup["profiles"][0]["profile"], cafe);
    EXPECT_EQ(backup["profiles"][0]["ssid"], cafe);
    EXPECT_EQ(backup["staticIp"][0]["profile"], cafe);
    EXPECT_EQ(backup["staticIp"][0]["ipv4"]["address"], "10.0.0.7");
}

// Damages one exported file at a time and expects a refusal that names the file, its size and the
// size an export writes.
TEST_F(CliTest, BackupShowNamesAnEmptyOrShortFileAndDecodesNothingOfIt) {
    ASSERT_EQ(on({"export"}).exit, 0);
    WriteBytes(dir / "Nand" / "ZN_summit.cfg", "");
    const json empty = onJson({"backup", "show"});
    EXPECT_EQ(empty["exitStatus"], kExitRefused) << empty.dump();
    // The message gives both the path on the device and the path on this machine, so that a person
    // can find the file to replace.
    EXPECT_EQ(empty["error"], "\\Nand\\ZN_summit.cfg (" + (dir / "Nand" / "ZN_summit.cfg").string() +
                                  "): 0 bytes where an export writes 12890: it is cut short, so the backup is not decoded; "
                                  "put the file back from a copy, or write both anew from the device with zn-wlan export");
    // The other file is still whole at this point, yet nothing of the backup is shown.
    EXPECT_FALSE(empty.contains("profileCount")) << empty.dump();
    // Writes both files anew, so that the second half meets a single damaged file.
    ASSERT_EQ(on({"export"}).exit, 0);
    // Ten bytes where 7860 belong: a file that is not empty but too short must be refused as well.
    WriteBytes(dir / "Nand" / "ZN_staticIP.cfg", std::string(10, '\xff'));
    const Ran shortStatic = on({"backup", "show"});
    EXPECT_EQ(shortStatic.exit, kExitRefused) << Show(shortStatic);
    EXPECT_NE(shortStatic.err.find("ZN_staticIP.cfg): 10 bytes where an export writes 7860"), std::string::npos)
        << Show(shortStatic);
}

}  // namespace
