// Every argument is checked before any export runs: a refused one names the argument and
// what it takes, exits 2, and leaves the device folder byte for byte as it was.
#include "support/cli_process.h"
#include "support/handheld.h"

namespace {

namespace fs = std::filesystem;
using namespace testsupport;
using nlohmann::json;

struct Refused {
    // The verb has to come first: the checks below build the expected prefix from args[0].
    std::vector<std::string> args;
    // Goes to standard input, where "--key -" reads it. The closing newline is not part of the
    // key: "12345\n" is reported as 5 characters.
    std::string input;
    std::string says;  // on standard error, after "zn-wlan VERB: "
};

// One character over the 32 that a name or an SSID may have.
const std::string k33(33, 'n');

TEST_F(CliTest, EachRefusedArgumentExitsTwoAndLeavesTheFolderAsItWas) {
    // Gives the folder a stored profile and a backup, so that a refused command which wrote anyway
    // would have something to disturb.
    ASSERT_EQ(on({"add", "Home", "--ssid", "ZN-Office", "--security", "wpa2-psk", "--key", "-"}, kOfficeKey + "\n").exit, 0);
    ASSERT_EQ(on({"export"}).exit, 0);
    // Many rows sit just past a limit: 27 digits where WEP takes 26, 34 characters where add
    // stores 33, 4294967296 where an unsigned 32-bit number ends at 4294967295. Others have the
    // right size and the wrong content, such as 64 letters g for a WPA key. Some fix which
    // complaint wins: an open network given --key-file /nonexistent/key is told that it takes no
    // key, not that the file is missing. A row may quote just a part of the message, since it is
    // looked up as a substring.
    const Refused cases[] = {
        // Keys, for the security kind they go with.
        {{"add", "Wep", "--ssid", "ZN-Guest", "--security", "wep", "--key", "-"}, "12345\n",
         "--key: a WEP key is 10 or 26 hexadecimal digits (0-9, a-f); this one is 5 characters"},
        {{"add", "Wep", "--ssid", "ZN-Guest", "--security", "wep", "--key", "-"}, std::string(27, 'a') + "\n",
         "--key: a WEP key is 10 or 26 hexadecimal digits"},
        {{"add", "Wep", "--ssid", "ZN-Guest", "--security", "wep", "--key", "-"}, "a1b2c3d4e5x\n",
         "this one is 11 characters and not all of them hexadecimal digits"},
        {{"connect", "ZN-Office", "--security", "wpa2-psk", "--key", "-"}, "short\n",
         "--key: a WPA key is a passphrase of 8 to 63 printable ASCII characters, or 64 hexadecimal digits; this one is 5 characters"},
        {{"connect", "ZN-Office", "--security", "wpa-psk", "--key", "-"}, std::string(64, 'g') + "\n", "this one is 64 characters"},
        {{"add", "Wep", "--ssid", "ZN-Guest", "--security", "wep", "--key", "-"}, "g\n",
         "this one is 1 character and not"},
        {{"connect", "ZN-Office", "--security", "wpa2-psk", "--key", "-"}, "clé secrète du bureau\n", "printable ASCII"},
        {{"add", "Long", "--ssid", "ZN-Office", "--security", "wpa2-psk", "--key", "-"}, std::string(34, 'k') + "\n",
         "--key: add stores a key of at most 33 characters"},
        {{"connect", "ZN-Office", "--security", "wpa2-psk"}, "", "--security wpa2-psk needs a key: --key - "},
        {{"add", "Wep", "--ssid", "ZN-Guest", "--security", "wep"}, "", "--security wep needs a key"},
        {{"connect", "ZN-Guest", "--key", "-"}, "anything at all\n", "--key: an open network takes no key"},
        {{"add", "Guest", "--ssid", "ZN-Guest", "--key-file", "/nonexistent/key"}, "", "--key-file: an open network takes no key"},
        {{"connect", "ZN-Office", "--security", "wpa2-psk", "--key-file", "/nonexistent/key"}, "",
         "--key-file /nonexistent/key: No such file or directory"},
        {{"connect", "ZN-Office", "--security", "wpa2-psk", "--key", "-"}, "", "--key -: no key on standard input"},
        {{"connect", "ZN-Office", "--security", "wpa2-psk", "--key", "-", "--key-file", "/dev/null"}, "", "--key-file cannot go with --key: give one of them"},
        {{"add", "X", "--ssid", "Y", "--security", "9"}, "", "--security: takes open, wep, wpa-psk or wpa2-psk"},
        {{"add", "X", "--ssid", "Y", "--security", "-2147483649"}, "", "--security: takes open, wep"},
        {{"connect", "ZN-Office", "--security", "psk"}, "", "--security: takes open, wep, wpa-psk or wpa2-psk; did you mean wpa-psk or wpa2-psk?"},
        // IPv4 settings.
        {{"add", "X", "--ssid", "Y", "--ip", "10.0.0.999", "--mask", "255.255.255.0"}, "",
         "--ip: takes an IPv4 address of four numbers 0 to 255, such as 10.0.0.50"},
        {{"add", "X", "--ssid", "Y", "--ip", "hello", "--mask", "255.255.255.0"}, "", "--ip: takes an IPv4 address"},
        {{"add", "X", "--ssid", "Y", "--ip", "10.0.0.010", "--mask", "255.255.255.0"}, "", "--ip: takes an IPv4 address"},
        {{"add", "X", "--ssid", "Y", "--ip", "10.0.0", "--mask", "255.255.255.0"}, "", "--ip: takes an IPv4 address"},
        {{"add", "X", "--ssid", "Y", "--ip", "10.0.0.5", "--mask", "255.0.255.0"}, "",
         "--mask: takes a subnet mask whose one bits come first"},
        {{"add", "X", "--ssid", "Y", "--ip", "10.0.0.5", "--mask", "0.0.0.0"}, "", "--mask: takes a subnet mask whose one bits"},
        {{"add", "X", "--ssid", "Y", "--ip", "10.0.0.5", "--mask", "255.255.255.0", "--gateway", "10.0.0.256"}, "",
         "--gateway: takes an IPv4 address"},
        {{"add", "X", "--ssid", "Y", "--ip", "10.0.0.5", "--mask", "255.255.255.0", "--dns", "1,2,3"}, "",
         "--dns: takes one or two IPv4 addresses, A or A,B"},
        {{"add", "X", "--ssid", "Y", "--ip", "10.0.0.5", "--mask", "255.255.255.0", "--dns", "10.0.0.1,10.0.0.2,10.0.0.3"}, "",
         "--dns: takes one or two IPv4 addresses"},
        {{"add", "X", "--ssid", "Y", "--ip", "10.0.0.5", "--mask", "255.255.255.0", "--dns", "10.0.0.1,"}, "",
         "--dns: takes one or two IPv4 addresses"},
        {{"add", "X", "--ssid", "Y", "--ip", "10.0.0.5", "--mask", "255.255.255.0", "--wins", "10.0.0.1,wins"}, "",
         "--wins: takes an IPv4 address"},
        {{"add", "X", "--ssid", "Y", "--ip", "10.0.0.5"}, "", "--ip needs --mask with it"},
        {{"add", "X", "--ssid", "Y", "--gateway", "10.0.0.1"}, "", "--gateway needs --ip with it"},
        {{"add", "X", "--ssid", "Y", "--dhcp", "--ip", "10.0.0.5", "--mask", "255.255.255.0"}, "", "--dhcp cannot go with --ip: give one of them"},
        // Names and SSIDs.
        {{"add", "bad\xff" "me", "--ssid", "Y"}, "", "NAME: is not valid UTF-8 text"},
        {{"add", "X", "--ssid", "\xc3\x28"}, "", "--ssid: is not valid UTF-8 text"},
        {{"add", "X", "--ssid", "\xed\xa0\x80"}, "", "--ssid: is not valid UTF-8 text"},  // an encoded surrogate
        {{"add", k33, "--ssid", "Y"}, "", "NAME: takes 1 to 32 characters; this one has 33"},
        {{"add", "", "--ssid", "Y"}, "", "NAME: takes 1 to 32 characters; this one has 0"},
        {{"connect", std::string(33, 's')}, "", "SSID: takes 1 to 32 characters; this one has 33"},
        {{"add", "tab\there", "--ssid", "Y"}, "", "NAME: takes printable characters only"},
        {{"add", "\xce\xa9mega", "--ssid", "Y"}, "", "NAME: the device keeps names in its code page 1252, which cannot hold"},
        {{"connect", "Office \xf0\x9f\x98\x80"}, "", "SSID: the device keeps names in its code page 1252"},
        {{"activate", k33}, "", "NAME: takes 1 to 32 characters"},
        {{"delete", "bad\xffme"}, "", "NAME: is not valid UTF-8 text"},
        {{"show", "\xce\xa9"}, "", "NAME: the device keeps names in its code page"},
        // Numbers, with no silent wrap.
        {{"power", "4294967296"}, "", "VALUE: takes a whole number from 0 to 4294967295, in decimal"},
        {{"power", "-1"}, "", "VALUE: takes a whole number from 0 to 4294967295"},
        {{"power", "0x10"}, "", "VALUE: takes a whole number"},
        {{"power", "1e3"}, "", "VALUE: takes a whole number"},
        {{"power", " 7"}, "", "VALUE: takes a whole number"},
        {{"connect", "ZN-Guest", "--wait", "-1"}, "", "--wait: takes seconds from 0 to 3600"},
        {{"connect", "ZN-Guest", "--wait", "3600.5"}, "", "--wait: takes seconds from 0 to 3600"},
        {{"activate", "Home", "--wait", "nan"}, "", "--wait: takes seconds"},
        {{"radio", "on", "--wait", "1.2345"}, "", "--wait: takes seconds"},
    };
    for (const Refused& c : cases) {
        // Runs the row once for the words and once with --json, as both forms must refuse the same
        // arguments with the same exit status.
        for (bool asJson : {false, true}) {
            std::vector<std::string> args = c.args;
            if (asJson) args.push_back("--json");
            // Taken anew before each run, so a difference is the work of this run and not of an
            // earlier row.
            const auto before = Snapshot(dir);
            const Ran run = on(args, c.input);
            EXPECT_EQ(run.exit, kExitUsage) << c.says << "\n" << Show(run);
            EXPECT_EQ(Snapshot(dir), before) << c.says << "\n" << Show(run);
            if (!asJson) {
                // A refusal goes to standard error alone, and a script that reads standard output
                // gets nothing to mistake for a result.
                EXPECT_EQ(run.out, "") << Show(run);
                // rfind with position 0 is a prefix test: it looks at the start of the text and
                // nowhere else.
                EXPECT_EQ(run.err.rfind("zn-wlan " + c.args[0], 0), 0u) << Show(run);
                EXPECT_NE(run.err.find(c.says), std::string::npos) << Show(run);
                continue;
            }
            const json object = OneObject(run);
            // Stops the test before fields are looked up in something that is not an object. The
            // rows after this one then do not run.
            ASSERT_TRUE(object.is_object()) << Show(run);
            EXPECT_EQ(object["ok"], false);
            EXPECT_EQ(object["exitStatus"], kExitUsage);
            // A prefix is enough here, because the reported verb may have more words than args[0],
            // as "radio on" has.
            EXPECT_EQ(object["verb"].get<std::string>().rfind(c.args[0], 0), 0u) << object.dump();
            EXPECT_NE(object["error"].get<std::string>().find(c.says), std::string::npos) << object.dump();
            EXPECT_FALSE(object.contains("result")) << "no export ran: " << object.dump();
        }
    }
}

// Carries no expected text: what these commands did is read back from the backup and the registry
// after the loop.
struct Accepted {
    std::vector<std::string> args;
    std::string input;
};

// The rows share one folder and their order matters. Host is the fifth profile made and Zeros the
// sixth, which is where StaticKey(5) and StaticKey(6) look, and power 0 has to come after
// 4294967295 to be the value left at the end.
TEST_F(CliTest, ArgumentsAtTheEdgesOfWhatTheDeviceTakesAreAccepted) {
    // The longest name, the longest passphrase and the one length at which a WPA key is read as
    // hexadecimal digits. A character more in the first is refused in the test above.
    const std::string name32(32, 'n');
    const std::string passphrase63(63, 'p');
    const std::string hex64(64, 'a');
    // Psk63 is connected with --wait 0 and may well fail to join. Its --keep leaves the profile
    // stored all the same, and the lookup of Psk63 below depends on that. Hex64 uses --no-wait,
    // under which a missing connection is no failure.
    const Accepted cases[] = {
        {{"add", name32, "--ssid", std::string(32, 's')}, ""},
        {{"add", "Caf\xc3\xa9 \xe2\x82\xac", "--ssid", "Caf\xc3\xa9"}, ""},  // é and € are in Windows-1252
        {{"add", "Wep26", "--ssid", "ZN-Wep", "--security", "wep", "--key", "-"}, std::string(26, 'F') + "\n"},
        {{"add", "Psk33", "--ssid", "ZN-Office", "--security", "wpa-psk", "--key", "-"}, std::string(33, 'k') + "\n"},
        {{"add", "Host", "--ssid", "ZN-Office", "--ip", "10.0.0.5", "--mask", "255.255.255.255", "--dns", "10.0.0.1"}, ""},
        {{"add", "Zeros", "--ssid", "ZN-Office", "--ip", "10.0.0.0", "--mask", "128.0.0.0", "--wins", "10.0.0.1,10.0.0.2"}, ""},
        {{"connect", "Psk63", "--security", "wpa2-psk", "--key", "-", "--wait", "0", "--keep"}, passphrase63 + "\n"},
        {{"connect", "Hex64", "--security", "wpa2-psk", "--key", "-", "--no-wait"}, hex64 + "\n"},
        {{"power", "4294967295"}, ""},
        {{"power", "0"}, ""},
    };
    for (const Accepted& c : cases) {
        const Ran run = on(c.args, c.input);
        // A connect may end without a connection and still have taken its arguments, which is the
        // point here. A usage error would have another status and fail.
        EXPECT_TRUE(run.exit == 0 || run.exit == kExitNotConnected) << Show(run);
    }
    // The export has to follow the last add and connect, so that the backup read next holds their
    // profiles.
    ASSERT_EQ(on({"export"}).exit, 0);
    // The keys are compared in clear below, hence --show-secrets.
    const json backup = onJson({"backup", "show", "--show-secrets"});
    ASSERT_TRUE(backup.is_object());
    // Keyed by profile name, so the checks do not depend on the order in the backup. A name that
    // is absent yields a null entry, and its comparison fails rather than crashes.
    std::map<std::string, json> stored;
    for (const json& p : backup["profiles"]) stored[p["profile"].get<std::string>()] = p;
    EXPECT_EQ(stored[name32]["ssid"], std::string(32, 's'));
    EXPECT_EQ(stored["Caf\xc3\xa9 \xe2\x82\xac"]["ssid"], "Caf\xc3\xa9");
    // The key was entered as 26 capital F and comes back in lower case, so the digits are
    // normalised between input and backup.
    EXPECT_EQ(stored["Wep26"]["key"]["slots"][0]["value"], std::string(26, 'f'));
    // 33 characters is the most that add stores; the refused row with 34 is the other side of this
    // limit.
    EXPECT_EQ(stored["Psk33"]["key"]["value"], std::string(33, 'k'));
    EXPECT_EQ(stored["Psk63"]["key"]["value"], passphrase63);
    EXPECT_EQ(stored["Hex64"]["key"]["value"], hex64);
    // The last row set 0, which must replace the 4294967295 of the row before it.
    EXPECT_EQ(SavedRegistry(dir).dword("QARN\\WirelessPower", "WLANPower"), 0u);
    const sim::Registry reg = SavedRegistry(dir);
    EXPECT_EQ(reg.string(StaticKey(5), "SubnetMask"), "255.255.255.255");
    EXPECT_EQ(reg.string(StaticKey(6), "WINS2"), "10.0.0.2");
}

// 4294967295 has all 32 bits set. A signed number anywhere on the way in or out would show as a
// refusal, a clipped value or -1.
TEST_F(CliTest, TheWholeRangeOfThePowerSettingIsStoredBitForBit) {
    ASSERT_EQ(on({"power", "4294967295"}).exit, 0);
    EXPECT_EQ(SavedRegistry(dir).dword("QARN\\WirelessPower", "WLANPower"), 0xFFFFFFFFu);
    // Given no VALUE, power reads the setting back.
    EXPECT_EQ(onJson({"power"})["wlanPower"], 4294967295u);
}

}  // namespace
