// `zn-wlan world`: the world around a device folder's handheld, changed by one program while
// others use the folder, as an application developer tries what their program does when the
// access point goes, changes its key or the card is pulled.
#include "support/cli_process.h"

namespace {

namespace fs = std::filesystem;
using namespace testsupport;
using nlohmann::json;

// Each check reads the world or the connection back through a further run of the program, so a
// test sees what the device folder kept and not a state held in the test itself.
class CliWorldTest : public CliTest {
protected:
    // The keys are asked for because a plain list leaves the key member out, and the steps that
    // set or drop a key compare that member.
    json world() { return OneObject(on({"world", "list", "--show-secrets", "--json"}))["world"]; }
    // The connection as another program's status sees it.
    json connection() { return onJson({"status"})["connection"]; }
    // The "-" makes the program read the key from its standard input, here one line ended by a
    // newline. A failed ASSERT_EQ returns from this helper only: the failure is recorded, but the
    // calling test runs on unconnected.
    void connectOffice() {
        const Ran run = on({"connect", "ZN-Office", "--security", "wpa2-psk", "--key", "-"}, kOfficeKey + "\n");
        ASSERT_EQ(run.exit, 0) << Show(run);
    }
};

TEST_F(CliWorldTest, ListShowsTheDefaultWorldWithItsKeysOnlyWhenAskedFor) {
    const Ran text = on({"world", "list"});
    ASSERT_EQ(text.exit, 0) << Show(text);
    // The whole text is compared, so column order, the two-space gaps and the order of the access
    // points all count. That order, ZN-Office at 0 and ZN-Guest at 1, is what the indices in the
    // next test build on.
    EXPECT_EQ(text.out,
              "ZN-Office  psk  key hidden (--show-secrets)  bssid 00:17:9a:10:20:30  ip 10.0.0.1  hands out 10.0.0.17\n"
              "ZN-Guest  open  bssid 00:17:9a:40:50:60  ip 192.168.8.1  hands out 192.168.8.23\n"
              "radio card: in\n");
    const json hidden = onJson({"world", "list"});
    EXPECT_EQ(hidden["verb"], "world list");
    // In JSON a hidden key is a missing member, not a placeholder text, so a reader has to test
    // for its presence.
    EXPECT_FALSE(hidden["world"]["accessPoints"][0].contains("key")) << hidden.dump();
    const json shown = world();
    // Equality is over the whole object: a member added to the program's output fails here until
    // it is listed too.
    EXPECT_EQ(shown["accessPoints"][0],
              json({{"ssid", "ZN-Office"}, {"security", "psk"}, {"key", kOfficeKey}, {"bssid", "00:17:9a:10:20:30"},
                    {"ip", "10.0.0.1"}, {"dhcp", true}, {"leaseAddress", "10.0.0.17"}, {"inRange", true}}));
    EXPECT_EQ(shown["card"], "in");
}

TEST_F(CliWorldTest, EachVerbChangesDeviceJsonAsItSays) {
    // The steps share one folder and build on each other, so their order matters: ZN-Lab is
    // appended at index 2, renamed to ZN-Lab2, opened, and at last removed, which leaves two
    // access points again.
    struct Step {
        std::vector<std::string> args;
        // Only the start of the output, so a row may stop before the details it does not care
        // about, as the step to open security stops at "bssid".
        std::string says;
        // Gets the world as a separate list run reports it after the step, keys included.
        std::function<void(const json&)> check;
    } steps[] = {
        {{"world", "add", "ZN-Lab", "--security", "wpa2-psk", "--key", "lab key 2026", "--lease", "10.9.0.5"},
         "added ZN-Lab  wpa2-psk  key hidden (--show-secrets)  bssid 02:5a:4e:00:00:01  ip 192.168.50.1  hands out 10.9.0.5\n",
         [](const json& w) {
             EXPECT_EQ(w["accessPoints"][2]["key"], "lab key 2026");
             EXPECT_EQ(w["accessPoints"][2]["security"], "wpa2-psk");
         }},
        {{"world", "change", "ZN-Lab", "--ssid", "ZN-Lab2", "--bssid", "00:11:22:33:44:55", "--no-dhcp"},
         "changed ZN-Lab2  wpa2-psk  key hidden (--show-secrets)  bssid 00:11:22:33:44:55  ip 192.168.50.1  no DHCP answer\n",
         [](const json& w) {
             // The renamed access point is still at index 2: a change keeps its place in the list.
             EXPECT_EQ(w["accessPoints"][2]["ssid"], "ZN-Lab2");
             EXPECT_EQ(w["accessPoints"][2]["dhcp"], false);
         }},
        {{"world", "change", "ZN-Lab2", "--security", "open"}, "changed ZN-Lab2  open  bssid",
         [](const json& w) { EXPECT_FALSE(w["accessPoints"][2].contains("key")); }},
        {{"world", "out-of-range", "ZN-Guest"}, "ZN-Guest is out of range\n",
         [](const json& w) { EXPECT_EQ(w["accessPoints"][1]["inRange"], false); }},
        {{"world", "in-range", "ZN-Guest"}, "ZN-Guest is in range\n",
         [](const json& w) { EXPECT_EQ(w["accessPoints"][1]["inRange"], true); }},
        {{"world", "remove", "ZN-Lab2"}, "removed ZN-Lab2\n",
         [](const json& w) { EXPECT_EQ(w["accessPoints"].size(), 2u); }},
        {{"world", "card", "pull"}, "the radio card is pulled", [](const json& w) { EXPECT_EQ(w["card"], "out"); }},
        {{"world", "card", "insert"}, "the radio card is in", [](const json& w) { EXPECT_EQ(w["card"], "in"); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.args[1]);
        const Ran run = on(step.args);
        EXPECT_EQ(run.exit, 0) << Show(run);
        // rfind with position 0 can match only at the very start, so this is a prefix test; a text
        // found further in gives npos and fails.
        EXPECT_EQ(run.out.rfind(step.says, 0), 0u) << Show(run);
        step.check(world());
    }
    const json object = onJson({"world", "out-of-range", "ZN-Office"});
    EXPECT_EQ(object["verb"], "world out-of-range");
    EXPECT_EQ(object["ok"], true);
    EXPECT_EQ(object["exitStatus"], 0);
}

TEST_F(CliWorldTest, EveryRefusedWorldVerbSaysWhyAndLeavesTheFolderByteForByte) {
    // One more than the 32 characters allowed. The row of accented letters tests the other limit:
    // its 17 characters pass as a count, but at two bytes each they make 34 bytes of UTF-8.
    const std::string long33(33, 'x');
    struct Case {
        std::vector<std::string> args;
        // kExitUsage goes with arguments that are wrong in themselves, kExitRefused with
        // well-formed ones that this world does not allow. Changing ZN-Office to wep shows both:
        // without --key the stored key does not fit, which is a refusal, while the key 12345 is
        // malformed whatever the world holds.
        int exit;
        std::string says;
    } cases[] = {
        {{"world", "add", "ZN-Office"}, kExitRefused, "the world already has an access point named ZN-Office"},
        {{"world", "add", "X", "--security", "wep", "--key", "123"}, kExitUsage, "a WEP key is 10 or 26 hexadecimal digits"},
        {{"world", "add", "X", "--security", "wpa2-psk"}, kExitUsage, "--security wpa2-psk needs --key"},
        {{"world", "add", "X", "--key", "abcdefgh"}, kExitUsage, "an open access point takes no key"},
        {{"world", "add", "X", "--security", "wpa3"}, kExitUsage, "--security"},
        {{"world", "add", "X", "--bssid", "00:11:22:33:44"}, kExitUsage, "takes a BSSID of six hexadecimal pairs"},
        {{"world", "add", "X", "--lease", "10.0.0.300"}, kExitUsage, "--lease"},
        {{"world", "add", "X", "--lease", "10.0.0.3", "--no-dhcp"}, kExitUsage, "--no-dhcp"},
        {{"world", "add", long33}, kExitUsage, "takes 1 to 32 characters"},
        {{"world", "add", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"},
         kExitUsage, "takes at most 32 bytes of UTF-8; this one has 34"},
        {{"world", "change", "ZN-Office"}, kExitUsage, "give what to change"},
        {{"world", "change", "ZN-Nope", "--key", "whatever1"}, kExitRefused,
         "the world has no access point named ZN-Nope (it has: ZN-Office, ZN-Guest); see: zn-wlan world list"},
        {{"world", "change", "ZN-Office", "--ssid", "ZN-Guest"}, kExitRefused, "already has an access point named ZN-Guest"},
        {{"world", "change", "ZN-Office", "--security", "wep"}, kExitRefused,
         "--security wep needs --key: the access point's key does not fit it"},
        {{"world", "change", "ZN-Office", "--security", "wep", "--key", "12345"}, kExitUsage,
         "a WEP key is 10 or 26 hexadecimal digits"},
        {{"world", "change", "ZN-Guest", "--dhcp", "--no-dhcp"}, kExitUsage, "--dhcp"},
        {{"world", "remove", "ZN-Nope"}, kExitRefused, "no access point named ZN-Nope"},
        {{"world", "out-of-range", "ZN-Nope"}, kExitRefused, "no access point named ZN-Nope"},
        {{"world", "card", "wiggle"}, kExitUsage, "wiggle"},
        {{"world", "fly"}, kExitUsage, "fly"},
    };
    // No case may change the folder, so the rows are independent of each other and can be added in
    // any order.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1] + " " + c.args.back());
        // Taken once for both runs of the case, so the plain run and the --json run are each held
        // to the same starting bytes.
        const auto before = Snapshot(dir);
        const Ran run = on(c.args);
        EXPECT_EQ(run.exit, c.exit) << Show(run);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << Show(run);
        EXPECT_EQ(Snapshot(dir), before) << Show(run);
        std::vector<std::string> args = c.args;
        // The same refusal must also come as one JSON object with the same exit status, even where
        // the arguments themselves could not be accepted.
        args.push_back("--json");
        const json object = OneObject(on(args));
        EXPECT_EQ(object["ok"], false) << object.dump();
        EXPECT_EQ(object["exitStatus"], c.exit) << object.dump();
        EXPECT_EQ(Snapshot(dir), before);
    }
    // Without a device folder there is no world to change.
    const Ran builtIn = zn({"world", "list"});
    EXPECT_EQ(builtIn.exit, kExitUsage) << Show(builtIn);
    EXPECT_NE(builtIn.err.find("give --device DIR"), std::string::npos) << Show(builtIn);
}

TEST_F(CliWorldTest, NothingToChangeLeavesDeviceJsonAlone) {
    ASSERT_EQ(on({"world", "card", "pull"}).exit, 0);
    // Taken after the first pull, so the second pull finds the card already out.
    const auto before = Snapshot(dir);
    const Ran again = on({"world", "card", "pull"});
    EXPECT_EQ(again.exit, 0) << Show(again);
    // Only device.json is compared here, unlike the refused verbs, where the whole folder must
    // stay the same.
    EXPECT_EQ(Snapshot(dir).at("device.json"), before.at("device.json"));
}

// Each line is another program: the status that follows a world verb sees the change.
TEST_F(CliWorldTest, AnotherProgramSeesItsAccessPointGoChangeAndComeBack) {
    connectOffice();
    struct Step {
        std::vector<std::string> world;
        std::string state, clientIp, apMac;
    } steps[] = {
        {{}, "AUTHENTICATED", "10.0.0.17", "00:17:9a:10:20:30"},
        {{"out-of-range", "ZN-Office"}, "NOT_ASSOCIATED", "0.0.0.0", "00:00:00:00:00:00"},
        {{"in-range", "ZN-Office"}, "AUTHENTICATED", "10.0.0.17", "00:17:9a:10:20:30"},
        {{"change", "ZN-Office", "--key", "a brand new key"}, "ASSOCIATED", "0.0.0.0", "00:17:9a:10:20:30"},
        {{"change", "ZN-Office", "--key", kOfficeKey}, "AUTHENTICATED", "10.0.0.17", "00:17:9a:10:20:30"},
        {{"change", "ZN-Office", "--bssid", "00:17:9a:10:20:31", "--lease", "10.0.0.18"}, "AUTHENTICATED", "10.0.0.18",
         "00:17:9a:10:20:31"},
        {{"change", "ZN-Office", "--no-dhcp"}, "AUTHENTICATED", "10.0.0.18", "00:17:9a:10:20:31"},
        {{"remove", "ZN-Office"}, "NOT_ASSOCIATED", "0.0.0.0", "00:00:00:00:00:00"},
        {{"add", "ZN-Office", "--security", "psk", "--key", kOfficeKey, "--bssid", "00:17:9a:10:20:30", "--lease",
          "10.0.0.17"},
         "AUTHENTICATED", "10.0.0.17", "00:17:9a:10:20:30"},
        {{"card", "pull"}, "NOT_INSERTED", "0.0.0.0", "00:00:00:00:00:00"},
        {{"card", "insert"}, "AUTHENTICATED", "10.0.0.17", "00:17:9a:10:20:30"},
    };
    for (const Step& step : steps) {
        std::vector<std::string> args = {"world"};
        args.insert(args.end(), step.world.begin(), step.world.end());
        SCOPED_TRACE(step.world.empty() ? "as connected" : step.world[0] + " " + step.world.back());
        // The first row has no verb: it checks the connection before anything changes.
        if (!step.world.empty()) {
            // Stops the test at a failed verb, since the later rows would start from the wrong
            // world.
            ASSERT_EQ(on(args).exit, 0);
        }
        const json c = connection();
        EXPECT_EQ(c["state"], step.state) << c.dump();
        EXPECT_EQ(c["clientIp"], step.clientIp) << c.dump();
        EXPECT_EQ(c["apMac"], step.apMac) << c.dump();
    }
}

TEST_F(CliWorldTest, AConnectToAnAccessPointOutOfRangeSaysNoneAnsweredAndAfterItReturnsSucceeds) {
    ASSERT_EQ(on({"world", "out-of-range", "ZN-Guest"}).exit, 0);
    // --keep: the profile stays active after the failed connect, so the radio finds the access
    // point when it comes back.
    const Ran away = on({"connect", "ZN-Guest", "--wait", "1", "--keep"});
    EXPECT_EQ(away.exit, kExitNotConnected) << Show(away);
    EXPECT_NE(away.err.find("no access point answered for SSID ZN-Guest"), std::string::npos) << Show(away);
    ASSERT_EQ(on({"world", "in-range", "ZN-Guest"}).exit, 0);
    // No second connect is made: the status alone has to find the profile authenticated.
    const json back = onJson({"status"});
    EXPECT_EQ(back["connection"]["state"], "AUTHENTICATED") << back.dump();
    EXPECT_EQ(back["connection"]["clientIp"], "192.168.8.23") << back.dump();
}

// The radio's adapter asks for its lease when the radio reports media connect, not only at a
// rebind: switching the radio on after a connect ends with an address.
TEST_F(CliWorldTest, RadioOnAndReconnectEndWithTheLeaseOfTheAccessPoint) {
    connectOffice();
    ASSERT_EQ(on({"radio", "off"}).exit, 0);
    EXPECT_EQ(connection()["clientIp"], "0.0.0.0");
    const Ran activate = on({"activate", "ZN-Office", "--wait", "1"});
    EXPECT_EQ(activate.exit, kExitNotConnected) << Show(activate);
    EXPECT_NE(activate.err.find("the radio is off"), std::string::npos) << Show(activate);
    // The order counts: "on" ends the switched-off state from above, so "reconnect" then starts
    // from a radio that is on.
    for (const char* action : {"on", "reconnect"}) {
        SCOPED_TRACE(action);
        const json object = onJson({"radio", action});
        EXPECT_EQ(object["exitStatus"], 0) << object.dump();
        EXPECT_EQ(object["connection"]["state"], "AUTHENTICATED") << object.dump();
        // The address is read from the verb's own answer, so the lease must be there before the
        // verb ends, not at some later status.
        EXPECT_EQ(object["connection"]["clientIp"], "10.0.0.17") << object.dump();
    }
}

// device.json is UTF-8; the radio hears an SSID in the device's code page, as a profile keeps it.
TEST_F(CliWorldTest, AnAccessPointWithANonAsciiSsidAnswersTheProfileOfThatSsid) {
    ASSERT_EQ(on({"world", "add", "G\u00e4ste"}).exit, 0);
    ASSERT_EQ(on({"world", "add", "Caf\u00e9", "--security", "wpa2-psk", "--key", "cafe au lait"}).exit, 0);
    // Succeeds only if the profile's SSID and the access point's meet as the same name, and the
    // connection must then give it back in UTF-8.
    const json guests = onJson({"connect", "G\u00e4ste"});
    EXPECT_EQ(guests["exitStatus"], 0) << guests.dump();
    EXPECT_EQ(guests["connection"]["ssid"], "G\u00e4ste") << guests.dump();
    EXPECT_EQ(guests["connection"]["state"], "AUTHENTICATED") << guests.dump();
    const Ran open = on({"connect", "Caf\u00e9", "--wait", "5"});
    EXPECT_EQ(open.exit, kExitNotConnected) << Show(open);
    // Being told of WPA2 proves the access point was found by its name; a mismatch in the SSID
    // would end in "no access point answered" instead.
    EXPECT_NE(open.err.find("the access point for SSID Caf\u00e9 requires WPA2"), std::string::npos) << Show(open);
}

}  // namespace
