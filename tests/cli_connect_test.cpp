// connect, activate and radio on|reconnect say what the radio did: they wait on the device's
// clock for it to connect and, when it does not, say why and exit with a status of their own.
#include "support/cli_process.h"
#include "support/handheld.h"

namespace {

namespace fs = std::filesystem;
using namespace testsupport;
using nlohmann::json;

// Adds folders beside the fixture's own, because a connect leaves a profile, a radio state and a
// clock behind that would change the outcome of the next case.
class CliConnectTest : public CliTest {
protected:
    // A fresh handheld of its own for each case.
    fs::path Fresh(const std::string& name, const json& world = nullptr) {
        const fs::path folder = temp / name;
        EXPECT_EQ(zn({"device", "init", folder.string()}).exit, 0);
        // Written after device init, which has to make the folder first. A null world leaves the
        // folder as init made it.
        if (!world.is_null()) WriteBytes(folder / "device.json", world.dump(2) + "\n");
        return folder;
    }
    // Puts "--device FOLDER" in front of the verb. args is a copy, so the caller's table row stays
    // as it was and can be run again.
    Ran at(const fs::path& folder, std::vector<std::string> args, const std::string& input = "") {
        args.insert(args.begin(), {"--device", folder.string()});
        return zn(args, input);
    }
};

// The braces build an object whose accessPoints is an array of one object: in nlohmann json, a
// list of pairs that start with a string becomes an object.
const json kWepWorld = {{"accessPoints", {{{"ssid", "ZN-Wep"}, {"security", "wep"}, {"key", "a1b2c3d4e5"}}}}};
// This access point refuses plain WPA. The case that uses it gives the right key, so the security
// kind alone causes the refusal.
const json kWpa2OnlyWorld = {{"accessPoints", {{{"ssid", "ZN-Lab"}, {"security", "wpa2-psk"}, {"key", "lab key 2026"}}}}};

struct FailedConnect {
    const char* name;
    // Null for the world that device init sets up.
    json world;
    // args[1] has to be the SSID: the test expects the connection's profile to carry that same
    // name.
    std::vector<std::string> args;
    std::string input;
    // A part of the message. It may start with "zn-wlan connect: ", which the JSON check strips.
    std::string says;
    std::string state;   // as the status reports it
    uint64_t waitedMs;   // of device time
    // The command to suggest. Where it is empty, the JSON must have no hint field at all.
    std::string hint;
};

// Runs each failure twice, for the words and for the JSON, and then checks that the failed connect
// left no profile behind.
TEST_F(CliConnectTest, AConnectThatDoesNotGetThereSaysWhyAndExitsFour) {
    // Without --wait the connect gives up after 15000 ms; --wait 2.5 gives 2500 and --wait 0 gives
    // 0. The state tells the failures apart: a wrong WPA key leaves the handheld ASSOCIATED, as
    // the access point answered before the key failed, while a refusal for the wrong security kind
    // or a bad WEP key leaves it NOT_ASSOCIATED.
    const FailedConnect cases[] = {
        {"wrong-key", nullptr, {"connect", "ZN-Office", "--security", "wpa2-psk", "--key", "-"}, "not the key\n",
         "zn-wlan connect: an access point for SSID ZN-Office (BSSID 00:17:9a:10:20:30) answered but did not let the "
         "handheld in: the key, or the security kind, is likely wrong",
         "ASSOCIATED", 15000, "zn-wlan connect ZN-Office --security wpa2-psk --key -"},
        // A real access point turns a station away that does not offer the security it asks for.
        {"open-to-wpa", nullptr, {"connect", "ZN-Office"}, "",
         "zn-wlan connect: the access point for SSID ZN-Office requires WPA or WPA2 with a pre-shared key "
         "(--security wpa-psk or wpa2-psk), which the profile does not offer: it refused the handheld",
         "NOT_ASSOCIATED", 15000, "zn-wlan connect ZN-Office --security wpa2-psk --key -"},
        {"wrong-kind", nullptr, {"connect", "ZN-Office", "--security", "wep", "--key", "-"}, "a1b2c3d4e5\n",
         "requires WPA or WPA2 with a pre-shared key", "NOT_ASSOCIATED", 15000,
         "zn-wlan connect ZN-Office --security wpa2-psk --key -"},
        {"wpa-to-wpa2-only", kWpa2OnlyWorld, {"connect", "ZN-Lab", "--security", "wpa-psk", "--key", "-"},
         "lab key 2026\n", "requires WPA2 with a pre-shared key (--security wpa2-psk)", "NOT_ASSOCIATED", 15000,
         "zn-wlan connect ZN-Lab --security wpa2-psk --key -"},
        {"open-to-wep", kWepWorld, {"connect", "ZN-Wep"}, "", "requires WEP (--security wep)", "NOT_ASSOCIATED", 15000,
         "zn-wlan connect ZN-Wep --security wep --key -"},
        {"wrong-wep-key", kWepWorld, {"connect", "ZN-Wep", "--security", "wep", "--key", "-"}, "0011223344\n",
         "the access point for SSID ZN-Wep refused the WEP key at authentication: the key is likely wrong",
         "NOT_ASSOCIATED", 15000, "zn-wlan connect ZN-Wep --security wep --key -"},
        {"no-access-point", nullptr, {"connect", "ZN-Nowhere"}, "",
         "zn-wlan connect: no access point answered for SSID ZN-Nowhere within 15 s of device time", "NOT_ASSOCIATED",
         15000, ""},
        {"short-wait", nullptr, {"connect", "ZN-Nowhere", "--wait", "2.5"}, "",
         "no access point answered for SSID ZN-Nowhere within 2.5 s of device time", "NOT_ASSOCIATED", 2500, ""},
        {"no-wait-at-all", nullptr, {"connect", "ZN-Nowhere", "--wait", "0"}, "",
         "no access point answered for SSID ZN-Nowhere within 0 s of device time", "NOT_ASSOCIATED", 0, ""},
        {"no-driver", {{"radioDriverPresent", false}}, {"connect", "ZN-Guest"}, "",
         "the radio does not answer (NOT_INSERTED): its driver is not loaded", "NOT_INSERTED", 15000, ""},
    };
    for (const FailedConnect& c : cases) {
        const fs::path folder = Fresh(c.name, c.world);
        const Ran run = at(folder, c.args, c.input);
        EXPECT_EQ(run.exit, kExitNotConnected) << c.name << "\n" << Show(run);
        // The failure and the status that goes with it are both on standard error.
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.name << "\n" << Show(run);
        // The ": " before the state and the newline after it matter: a bare search for ASSOCIATED
        // would also match NOT_ASSOCIATED.
        EXPECT_NE(run.err.find("    State                  : " + c.state + "\n"), std::string::npos) << c.name << "\n" << Show(run);
        if (!c.hint.empty()) {
            EXPECT_NE(run.err.find("Run: " + c.hint + "\n"), std::string::npos) << c.name << "\n" << Show(run);
        }

        // A second folder, since the first run has already changed the first one, and its clock
        // and radio would no longer be those of a first connect.
        const fs::path again = Fresh(std::string(c.name) + "-json", c.world);
        std::vector<std::string> args = c.args;
        args.push_back("--json");
        const Ran jsonRun = at(again, args, c.input);
        EXPECT_EQ(jsonRun.exit, kExitNotConnected) << c.name << "\n" << Show(jsonRun);
        const json object = OneObject(jsonRun);
        ASSERT_TRUE(object.is_object()) << Show(jsonRun);
        EXPECT_EQ(object["ok"], false);
        EXPECT_EQ(object["exitStatus"], kExitNotConnected);
        // result is the library's own answer and is 0 here, although ok is false. A caller has to
        // look at exitStatus to learn that the connection failed.
        EXPECT_EQ(object["result"], 0) << "the library did what it was asked: " << object.dump();
        EXPECT_EQ(object["connection"]["state"], c.state) << object.dump();
        EXPECT_EQ(object["connection"]["profile"], c.args[1]) << object.dump();
        // An exact match is possible because the wait is counted on the device's clock, not on
        // that of the machine running the test.
        EXPECT_EQ(object["waitedMs"], c.waitedMs) << object.dump();
        const std::string prefix = "zn-wlan connect: ";
        // The JSON error has no program and verb in front: "zn-wlan connect: no access point
        // answered..." is looked for as "no access point answered...". Rows without the prefix are
        // used whole.
        const std::string sentence = c.says.rfind(prefix, 0) == 0 ? c.says.substr(prefix.size()) : c.says;
        EXPECT_NE(object["error"].get<std::string>().find(sentence), std::string::npos) << object.dump();
        if (c.hint.empty()) {
            EXPECT_FALSE(object.contains("hint")) << object.dump();
        } else {
            EXPECT_EQ(object["hint"], c.hint);
        }
        // The profile the connect made is gone again, and the ThirdPartyConfig settings are
        // active as they were.
        EXPECT_FALSE(SavedRegistry(again).keyExists(ConfigKey(1))) << c.name;
        // value_or(0) lets a value that is absent pass like a stored 0. The profiles are numbered
        // from 1.
        EXPECT_EQ(SavedRegistry(again).dword(kConfigsKey, "ActiveConfig").value_or(0), 0u) << c.name;
    }
}

// Starts on a handheld that still has the ThirdPartyConfig settings active; leaving them is what
// calls for the power cycle.
TEST_F(CliConnectTest, TheFirstConnectCompletesThePowerCycleTheRadioNeeds) {
    const json object = onJson({"connect", "ZN-Office", "--security", "wpa2-psk", "--key", "-"}, kOfficeKey + "\n");
    ASSERT_TRUE(object.is_object());
    EXPECT_EQ(object["ok"], true) << object.dump();
    EXPECT_EQ(object["exitStatus"], 0);
    EXPECT_EQ(object["powerCycled"], true);
    EXPECT_EQ(object["result"], 0);
    EXPECT_EQ(object["connection"]["state"], "AUTHENTICATED");
    EXPECT_EQ(object["connection"]["ssid"], "ZN-Office");
    EXPECT_EQ(object["connection"]["apMac"], "00:17:9a:10:20:30");
    EXPECT_EQ(object["connection"]["clientIp"], "10.0.0.17");  // the adapter was rebound after the cycle
    // The time spent on the cycle does not count as waiting: the connection stood when the wait
    // began, although the device clock had moved on by a second or more.
    EXPECT_EQ(object["waitedMs"], 0u);
    // The radio was switched off and on: the supplicant's pace shows in the device time.
    EXPECT_GE(object["deviceTimeMs"].get<uint64_t>(), 1000u) << object.dump();
    const sim::Registry reg = SavedRegistry(dir);
    // 1 is the profile this connect has just made, the first in the folder.
    EXPECT_EQ(reg.dword(kConfigsKey, "ActiveConfig"), 1u);
    EXPECT_EQ(reg.dword(kConfigsKey, "PowerCycled"), 1u);
    EXPECT_EQ(reg.dword(kGlobalConfigKey, "RadioState"), 1u);

    // The second one needs no cycle.
    const json second = onJson({"connect", "ZN-Guest"});
    EXPECT_EQ(second["ok"], true) << second.dump();
    EXPECT_EQ(second["powerCycled"], false);
    EXPECT_EQ(second["connection"]["clientIp"], "192.168.8.23");
}

// The exit status is kExitRefused and not kExitNotConnected: the command stops at the library's
// result 5 and does not go on to judge a connection.
TEST_F(CliConnectTest, WithoutThePowerCycleResultFiveIsExplainedWithTheCommandsThatCompleteIt) {
    const Ran run = on({"connect", "ZN-Office", "--security", "wpa2-psk", "--key", "-", "--no-power-cycle"}, kOfficeKey + "\n");
    EXPECT_EQ(run.exit, kExitRefused) << Show(run);
    EXPECT_NE(run.err.find("zn-wlan connect: RADIO_POWER_CYCLE_NEEDED (5): ZN-Office is now the active profile, but the "
                           "radio takes it only after being switched off and on"),
              std::string::npos)
        << Show(run);
    // The order counts: the radio is switched off and on first, then the profile is activated
    // again. The steps below run the two commands in that order.
    const std::string hint = "zn-wlan radio reconnect && zn-wlan activate ZN-Office";
    EXPECT_NE(run.err.find("Run: " + hint + "\n"), std::string::npos) << Show(run);

    // The commands it names do complete it.
    const Ran cycled = on({"radio", "reconnect"});
    EXPECT_EQ(cycled.exit, 0) << Show(cycled);
    // No key is given here, so the profile and its key must have outlived the refused connect.
    const json activated = onJson({"activate", "ZN-Office"});
    EXPECT_EQ(activated["ok"], true) << activated.dump();
    EXPECT_EQ(activated["connection"]["state"], "AUTHENTICATED");
    EXPECT_EQ(activated["connection"]["clientIp"], "10.0.0.17");
}

// The same SSID without --no-wait ends in kExitNotConnected. Here NOT_ASSOCIATED is reported with
// ok true.
TEST_F(CliConnectTest, NoWaitReportsTheConnectionAsItIsWithoutJudgingIt) {
    const json object = onJson({"connect", "ZN-Nowhere", "--no-wait"});
    EXPECT_EQ(object["ok"], true) << object.dump();
    EXPECT_EQ(object["waitedMs"], 0u);
    EXPECT_EQ(object["connection"]["state"], "NOT_ASSOCIATED");
    // The two options contradict each other, so giving both is a usage error, even though 3 is a
    // valid wait.
    const Ran both = on({"connect", "ZN-Nowhere", "--no-wait", "--wait", "3"});
    EXPECT_EQ(both.exit, kExitUsage) << Show(both);
}

// The steps build on one another in a single folder, and which profile is active at each step
// decides what the next one reports.
TEST_F(CliConnectTest, ActivateAndRadioWaitForTheActiveProfilesNetwork) {
    ASSERT_EQ(on({"add", "Guest", "--ssid", "ZN-Guest"}).exit, 0);
    // add takes a key that does not match the access point; the mismatch comes to light when Bad
    // is activated below.
    ASSERT_EQ(on({"add", "Bad", "--ssid", "ZN-Office", "--security", "wpa2-psk", "--key", "-"}, "not the office key\n").exit, 0);

    // The first profile after the ThirdPartyConfig settings: activate switches the radio off
    // and on itself, as connect does, unless told not to.
    const Ran first = on({"activate", "Guest", "--no-power-cycle"});
    EXPECT_EQ(first.exit, kExitRefused) << Show(first);
    EXPECT_NE(first.err.find("Run: zn-wlan radio reconnect && zn-wlan activate Guest\n"), std::string::npos) << Show(first);
    // Goes back to the ThirdPartyConfig settings, so that the next activate has to leave them
    // again and the message about the power cycle is due.
    ASSERT_EQ(on({"activate", "ThirdPartyConfig"}).exit, 0);
    const Ran guest = on({"activate", "Guest"});
    EXPECT_EQ(guest.exit, 0) << Show(guest);
    EXPECT_EQ(guest.out.rfind("the radio was switched off and on to leave the ThirdPartyConfig settings\n"
                              "profile Guest is active, connected to ZN-Guest\n",
                              0),
              0u)
        << Show(guest);
    // Names no profile: the radio comes back with Guest, which the activate above made active.
    const Ran reconnect = on({"radio", "reconnect"});
    EXPECT_EQ(reconnect.exit, 0) << Show(reconnect);
    EXPECT_EQ(reconnect.out.rfind("the radio was switched off and on, connected to ZN-Guest\n", 0), 0u) << Show(reconnect);

    // --keep leaves Bad active after the failure. The radio reconnect that follows needs this, as
    // it expects to wait for Bad.
    const json bad = onJson({"activate", "Bad", "--wait", "4", "--keep"});
    EXPECT_EQ(bad["exitStatus"], kExitNotConnected) << bad.dump();
    EXPECT_EQ(bad["waitedMs"], 4000u);
    EXPECT_NE(bad["error"].get<std::string>().find("the key, or the security kind, is likely wrong"), std::string::npos);
    EXPECT_FALSE(bad.contains("hint")) << "activate cannot be given a key: " << bad.dump();
    const json badRadio = onJson({"radio", "reconnect", "--wait", "1"});
    EXPECT_EQ(badRadio["exitStatus"], kExitNotConnected) << badRadio.dump();
    EXPECT_EQ(badRadio["connection"]["profile"], "Bad");
}

// Success means that the radio is on, so the exit status is 0 with no connection made.
TEST_F(CliConnectTest, WithTheThirdPartyConfigSettingsActiveThereIsNoProfileToWaitFor) {
    // The trailing underscore keeps the variable from hiding the function on() inside its own
    // initialiser.
    const Ran on_ = on({"radio", "on"});
    EXPECT_EQ(on_.exit, 0) << Show(on_);
    EXPECT_EQ(on_.out.rfind("the radio is on; the ThirdPartyConfig settings are active, so there is no profile to wait for\n", 0), 0u)
        << Show(on_);
}

// The radio's state lasts from one program to the next only once the device folder keeps
// it; until then these show what the tool says once it does.
TEST_F(CliConnectTest, AConnectWithTheRadioSwitchedOffByAnEarlierCommandSaysSoAndExitsFour) {
    // A command of its own, so the connect below learns of the switched-off radio from the device
    // folder.
    ASSERT_EQ(on({"radio", "off"}).exit, 0);
    const Ran run = on({"connect", "ZN-Office", "--security", "wpa2-psk", "--key", "-"}, kOfficeKey + "\n");
    EXPECT_EQ(run.exit, kExitNotConnected) << Show(run);
    EXPECT_NE(run.err.find("zn-wlan connect: the radio is off\n"), std::string::npos) << Show(run);
    // The hint is to switch the radio on, not to try another key, though a key was given.
    EXPECT_NE(run.err.find("Run: zn-wlan radio on\n"), std::string::npos) << Show(run);
    // The radio is still off after the first connect, which did not switch it on by itself.
    const json object = onJson({"connect", "ZN-Office", "--security", "wpa2-psk", "--key", "-"}, kOfficeKey + "\n");
    EXPECT_EQ(object["connection"]["radio"], "off") << object.dump();
    EXPECT_EQ(object["waitedMs"], 0u) << "a radio that is off is not waited for";
}

// status makes no connection itself. What it shows has to come from what the earlier program left
// in the folder.
TEST_F(CliConnectTest, AStatusAfterAConnectInAnotherProcessShowsTheConnection) {
    ASSERT_EQ(on({"connect", "ZN-Office", "--security", "wpa2-psk", "--key", "-"}, kOfficeKey + "\n").exit, 0);
    const json status = onJson({"status"});
    EXPECT_EQ(status["connection"]["state"], "AUTHENTICATED") << status.dump();
    EXPECT_EQ(status["connection"]["ssid"], "ZN-Office");
    EXPECT_EQ(status["connection"]["clientIp"], "10.0.0.17");
    EXPECT_EQ(status["connection"]["apMac"], "00:17:9a:10:20:30");

    // A radio switched off stays off for the next program, and comes back with its profile.
    ASSERT_EQ(on({"radio", "off"}).exit, 0);
    const json off = onJson({"status"});
    EXPECT_EQ(off["connection"]["state"], "NOT_ASSOCIATED") << off.dump();
    EXPECT_EQ(off["connection"]["radio"], "off");
    EXPECT_EQ(off["connection"]["apMac"], "00:00:00:00:00:00");
    ASSERT_EQ(on({"radio", "on"}).exit, 0);
    // radio on is given neither SSID nor key, so it joins with the profile that was active before
    // the radio went off.
    EXPECT_EQ(onJson({"status"})["connection"]["state"], "AUTHENTICATED");
}

}  // namespace
