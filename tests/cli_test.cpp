// zn-wlan as a person or a script runs it: the built program in a process of its own, on a
// device folder, with its answers, its JSON, its exit status and the folder it leaves.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "ZN_WLanAPI.h"
#include "devicefolder/reg_file.h"
#include "support/handheld.h"
#include "support/temp_folder.h"

// Starts the built zn-wlan program as a child process for each command and checks its exit status,
// both output streams, its JSON and the files of the device folder. CliTest owns a temporary
// folder with the device in one part and the redirected streams in another; zn starts the program
// and on adds the --device option, so state passes between those commands through the device
// folder. Several tests are tables of commands run in order, where a row can rely on what earlier
// rows stored. The environment declared here is the one zn copies, with one variable taken out,
// for the child.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::kConfigsKey;
using testsupport::kStaticIpKey;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;

// The exit of -1 remains when the program could not be started at all, which no real exit status
// can be mistaken for.
struct Ran {
    int exit = -1;
    std::string out, err;
};

// Every file under the folder with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    // Folders are entered with a fixed marker in place of bytes, so that an empty folder made or
    // removed also counts as a difference. Times and inode numbers are not part of the comparison.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files[fs::relative(entry.path(), folder).string()] = entry.is_regular_file() ? ReadBytes(entry.path()) : "<folder>";
    return files;
}

// Loads registry.reg from disk at each call, so it shows what the last finished process saved. A
// file that does not load is reported as a failure, but the test goes on with whatever reg then
// holds.
sim::Registry SavedRegistry(const fs::path& dir) {
    sim::Registry reg;
    std::string error;
    EXPECT_TRUE(devicefolder::LoadRegFile(dir / "registry.reg", reg, &error)) << error;
    return reg;
}

// Pads the number to two digits: 1 gives Config01 and 10 gives Config10.
std::string ConfigKey(int n) { return std::string(kConfigsKey) + (n < 10 ? "\\Config0" : "\\Config") + std::to_string(n); }
// The static IP table numbers its keys without padding, so slot 2 is Configs2 here but Config02 in
// the profile list.
std::string StaticKey(int n) { return std::string(kStaticIpKey) + "\\Configs" + std::to_string(n); }
const std::string kGlobalConfigKey = std::string(kConfigsKey) + "\\GlobalConfig";

// GoogleTest builds a new fixture for each test, so no test sees the profiles of another, while
// the commands within one test share dir. The captured streams lie in io, outside dir, and so
// never show up in a Snapshot of the device.
class CliTest : public ::testing::Test {
protected:
    // zn-wlan with args, input on its standard input, and ZN_WLAN_DEVICE set only when
    // deviceEnv is given.
    Ran zn(const std::vector<std::string>& args, const std::string& input = "", const std::string& deviceEnv = "") {
        // The three files are reused by each call. With files in place of pipes the parent can
        // wait for the child first and read afterwards, and no amount of output can block the
        // child on a full pipe.
        const fs::path in = io / "stdin", out = io / "stdout", err = io / "stderr";
        WriteBytes(in, input);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 0, in.c_str(), O_RDONLY, 0);
        // Truncation matters because the file is still there from the previous call: a shorter
        // answer would otherwise be followed by the tail of a longer one.
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

        std::vector<std::string> argText{ZNWLAN_CLI};
        argText.insert(argText.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // The pointers are taken only once argText is complete, since adding a string could move
        // the others in memory. Both vectors have to live until posix_spawn has returned.
        for (auto& a : argText) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> envText;
        // A ZN_WLAN_DEVICE set in the shell that runs the tests is dropped, or it would choose the
        // device for the runs that mean to name none. The equals sign in the prefix keeps
        // variables whose names are merely longer.
        for (char** e = environ; *e != nullptr; ++e)
            if (std::string(*e).rfind("ZN_WLAN_DEVICE=", 0) != 0) envText.emplace_back(*e);
        if (!deviceEnv.empty()) envText.push_back("ZN_WLAN_DEVICE=" + deviceEnv);
        std::vector<char*> envp;
        for (auto& e : envText) envp.push_back(e.data());
        envp.push_back(nullptr);

        Ran run;
        pid_t pid = 0;
        // The path is used as given, without a search of PATH. The call returns an error number
        // instead of setting errno, so 0 is the one value that means a child exists.
        const int spawned = posix_spawn(&pid, ZNWLAN_CLI, &files, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&files);
        EXPECT_EQ(spawned, 0) << ZNWLAN_CLI;
        // Without a child there is nothing to wait for, and the stream files may be left from an
        // earlier call.
        if (spawned != 0) return run;
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child ended by a signal is reported as a shell does it, for example 134 for SIGABRT
        // (128 + 6), so a crash cannot pass for one of the small exit statuses the tests expect.
        run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        run.out = ReadBytes(out);
        run.err = ReadBytes(err);
        return run;
    }
    // zn-wlan on the test's device folder.
    Ran on(std::vector<std::string> args, const std::string& input = "") {
        // The option goes in front of the verb. args is a copy, so the table row the caller passes
        // stays as it was and can still be used in messages.
        args.insert(args.begin(), {"--device", dir.string()});
        return zn(args, input);
    }
    // io has to exist before the first call of zn, which writes the child's standard input there.
    // A failed assertion in SetUp keeps the test body from running without a device.
    void SetUp() override {
        fs::create_directory(io);
        ASSERT_EQ(zn({"device", "init", dir.string()}).exit, 0);
    }

    // Members are initialised in the order of declaration, so temp must stay above the two paths
    // that are built from it.
    TempFolder temp;
    const fs::path io = temp / "io";
    const fs::path dir = temp / "handheld";
};

std::string Show(const Ran& run) { return "exit " + std::to_string(run.exit) + "\nstdout:\n" + run.out + "stderr:\n" + run.err; }

// A person's answer ends with the device time the verb took.
bool EndsWithDeviceTime(const std::string& text, const std::string& verb) {
    // The end anchor makes the time the last thing in the text, as in "(radio off took 0.120 s of
    // device time)". A time of 0.000 is accepted too. The verb enters the pattern unescaped, which
    // suits names made of letters and blanks.
    return std::regex_search(text, std::regex("\\(" + verb + " took [0-9]+\\.[0-9]{3} s of device time\\)\n$"));
}

// One command of a session with the answer it must give. A failing exit status moves the search
// for says from one stream to the other, so the two fields have to be changed together.
struct Step {
    std::vector<std::string> args;
    std::string input;
    int exit;
    std::string says;  // in stdout on success, in stderr otherwise
};

TEST_F(CliTest, ASessionOfVerbsLeavesItsWorkInTheDeviceFolder) {
    const std::string desk = "Desk-Passphrase-1";
    const std::string home = "Home-Passphrase-2";
    // The first activate exits with 1 because a power cycle is needed, and the second one
    // succeeds. The export saves Home and Desk, as Guest is already deleted, so the import turns
    // the one remaining profile back into two. The connect near the end then stores the third.
    const Step session[] = {
        {{"add", "Home", "--ssid", "ZN-Office", "--security", "wpa2-psk", "--key", "-"}, home + "\n", 0, "added profile Home"},
        {{"add", "Desk", "--ssid", "ZN-Office", "--security", "2", "--key", desk, "--ip", "10.0.0.50", "--mask",
          "255.255.255.0", "--gateway", "10.0.0.1", "--dns", "10.0.0.1,10.0.0.2", "--wins", "10.0.0.3"},
         "", 0, "added profile Desk"},
        {{"add", "Guest", "--ssid", "ZN-Guest", "--security", "open", "--dhcp"}, "", 0, "added profile Guest"},
        {{"list"}, "", 0, "3 profiles\n  1  Home\n  2  Desk\n  3  Guest\n"},
        // From the ThirdPartyConfig settings to a numbered profile the radio needs a power cycle.
        {{"activate", "Home"}, "", 1, "zn-wlan activate: RADIO_POWER_CYCLE_NEEDED (5): "},
        {{"activate", "Desk"}, "", 0, "profile Desk is active"},
        {{"current"}, "", 0, "active profile: Desk (index 2)"},
        {{"delete", "Guest"}, "", 0, "deleted profile Guest"},
        {{"power", "7"}, "", 0, "WLANPower set to 7"},
        {{"power"}, "", 0, "WLANPower is 7"},
        {{"export"}, "", 0, "saved \\Nand\\ZN_summit.cfg and \\Nand\\ZN_staticIP.cfg"},
        {{"delete", "Home"}, "", 0, "deleted profile Home"},
        {{"list"}, "", 0, "1 profile\n  1  Desk\n"},
        {{"import"}, "", 0, "restored the configuration"},
        {{"list"}, "", 0, "2 profiles\n  1  Home\n  2  Desk\n"},
        {{"backup", "show"}, "", 0, "  Desk: 10.0.0.50 mask 255.255.255.0 gateway 10.0.0.1\n"},
        {{"radio", "off"}, "", 0, "the radio is off"},
        {{"radio", "on"}, "", 0, "the radio is on"},
        {{"radio", "reconnect"}, "", 0, "the radio was switched off and on again"},
        {{"connect", "ZN-Office", "--security", "wpa2-psk", "--key", "-"}, "correct horse battery\n", 0, "connected to ZN-Office"},
        {{"status"}, "", 0, "ZN-Office"},
    };
    for (const Step& step : session) {
        const Ran run = on(step.args, step.input);
        // The verbs radio and backup take a second word, and the time line names both, so the
        // label must have both as well.
        const std::string verb = step.args[0] == "radio" || step.args[0] == "backup" ? step.args[0] + " " + step.args[1] : step.args[0];
        // Stops at the first unexpected status, because each later row assumes that the earlier
        // ones did their work.
        ASSERT_EQ(run.exit, step.exit) << verb << "\n" << Show(run);
        const std::string& said = step.exit == 0 ? run.out : run.err;
        EXPECT_NE(said.find(step.says), std::string::npos) << verb << "\n" << Show(run);
        EXPECT_TRUE(EndsWithDeviceTime(said, verb)) << Show(run);
        // A reconnect ends with the radio on, but its second word is not "on", so the expression
        // below would wrongly expect 0 for it.
        if (step.args[0] == "radio" && step.args[1] != "reconnect") {
            EXPECT_EQ(SavedRegistry(dir).dword(kGlobalConfigKey, "RadioState"), step.args[1] == "on" ? 1u : 0u);
        }
    }

    const sim::Registry reg = SavedRegistry(dir);
    EXPECT_EQ(reg.dword(kConfigsKey, "NumConfigs"), 3u);
    EXPECT_EQ(reg.dword(kConfigsKey, "ActiveConfig"), 3u);
    EXPECT_EQ(reg.dword(kConfigsKey, "PowerCycled"), 1u);
    const char* names[] = {"Home", "Desk", "ZN-Office"};
    // The code given to --security and the stored WEPType are different scales: Desk was added
    // with code 2 and is stored with 3.
    const uint32_t wepTypes[] = {5, 3, 5};  // wpa2-psk, code 2, wpa2-psk
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(reg.string(ConfigKey(n), "ConfigName"), names[n - 1]);
        EXPECT_EQ(reg.string(ConfigKey(n), "SSID"), "ZN-Office");
        EXPECT_EQ(reg.dword(ConfigKey(n), "WEPType"), wepTypes[n - 1]) << names[n - 1];
    }
    // Three slots are in use, so a fourth key would be a leftover of a deleted or imported
    // profile.
    EXPECT_FALSE(reg.keyExists(ConfigKey(4)));
    // Slot 2 must belong to Desk in both tables after the import. A static entry that did not
    // follow its profile would give the address to another one.
    EXPECT_EQ(reg.string(StaticKey(2), "Profilename"), "Desk");
    EXPECT_EQ(reg.dword(StaticKey(2), "DHCPenable"), 0u);
    EXPECT_EQ(reg.string(StaticKey(2), "IPv4addr"), "10.0.0.50");
    EXPECT_EQ(reg.string(StaticKey(2), "DNS2"), "10.0.0.2");
    EXPECT_EQ(reg.string(StaticKey(2), "WINS1"), "10.0.0.3");
    EXPECT_EQ(reg.dword("QARN\\WirelessPower", "WLANPower"), 7u);
    EXPECT_EQ(reg.dword(kGlobalConfigKey, "RadioState"), 1u);
    EXPECT_EQ(ReadBytes(dir / "Nand" / "ZN_summit.cfg").size(), 12890u);
    EXPECT_EQ(ReadBytes(dir / "Nand" / "ZN_staticIP.cfg").size(), 7860u);
    // The connect and the last status were separate processes, so this line also shows that a
    // later program start does not empty the log.
    EXPECT_NE(ReadBytes(dir / "debug.log").find("----> [ZNAPIWLAN_ConnectAP] \r\n"), std::string::npos);
}

// The keys every verb's JSON object carries besides its own.
const std::set<std::string> kResultKeys = {"verb", "result", "resultName", "ok", "meaning", "deviceTimeMs"};

// One command with the JSON it must print. Its exit status also fixes the expected value of "ok",
// which has to be true for 0 and false otherwise.
struct Shape {
    std::vector<std::string> args;
    std::string verb;
    int exit;
    std::set<std::string> keys;  // beyond kResultKeys
};

// Works out the name that belongs to the number in "result", so that the two fields are checked
// against each other. The power verb needs its own rule, as its result is a truth value: 1 is TRUE
// there and RADIO_FAIL for the other verbs. A number not in the map gives "?" and so shows up as
// an ordinary mismatch.
std::string NameOf(const json& object) {
    static const std::map<int, std::string> names = {
        {RADIO_SUCCESS, "RADIO_SUCCESS"},   {RADIO_FAIL, "RADIO_FAIL"}, {RADIO_BAD_NAME, "RADIO_BAD_NAME"},
        {RADIO_POWER_CYCLE_NEEDED, "RADIO_POWER_CYCLE_NEEDED"}};
    const int result = object["result"].get<int>();
    if (object["verb"] == "power") return result == 1 ? "TRUE" : "FALSE";
    return names.count(result) != 0 ? names.at(result) : "?";
}

std::set<std::string> KeysOf(const json& object) {
    std::set<std::string> have;
    for (const auto& item : object.items()) have.insert(item.key());
    return have;
}

// Compares for equality, so an unexpected extra key fails just as a missing one does. A new field
// in the output has to be added to the expected set of its verb.
void ExpectKeys(const json& object, const std::set<std::string>& keys, const std::string& context) {
    EXPECT_EQ(KeysOf(object), keys) << context;
}

TEST_F(CliTest, EveryVerbPrintsOneJsonObjectWithTheExportsResult) {
    const std::set<std::string> none;
    // The order of the rows decides their exit status. The second add of Desk is refused because
    // the name is taken, and its object has no "ip" as none was given. The first activate reports
    // the needed power cycle and the one of Desk succeeds, which leaves Home free to be deleted.
    const Shape verbs[] = {
        {{"backup", "show"}, "backup show", 1, none},  // before any export
        {{"add", "Home", "--ssid", "ZN-Office", "--security", "wpa2-psk", "--key", "Home-Passphrase"}, "add", 0,
         {"profile", "ssid", "security", "dhcp"}},
        {{"add", "Desk", "--ssid", "ZN-Office", "--ip", "10.0.0.50", "--mask", "255.255.255.0"}, "add", 0,
         {"profile", "ssid", "security", "dhcp", "ip"}},
        {{"add", "Desk", "--ssid", "ZN-Office"}, "add", 1, {"profile", "ssid", "security", "dhcp"}},
        {{"list"}, "list", 0, {"profiles"}},
        {{"activate", "Home"}, "activate", 1, {"profile"}},
        {{"activate", "Nobody"}, "activate", 1, {"profile"}},
        {{"activate", "Desk"}, "activate", 0, {"profile"}},
        {{"current"}, "current", 0, {"profile", "index"}},
        {{"delete", "Nobody"}, "delete", 1, {"profile"}},
        {{"delete", "Home"}, "delete", 0, {"profile"}},
        {{"power", "4"}, "power", 0, {"WLANPower"}},
        {{"power"}, "power", 0, {"WLANPower"}},
        {{"export"}, "export", 0, none},
        {{"import"}, "import", 0, none},
        {{"backup", "show"}, "backup show", 0, {"globalSettings", "thirdPartyConfig", "profileCount", "profiles", "staticIp"}},
        {{"radio", "off"}, "radio off", 0, {"action"}},
        {{"radio", "on"}, "radio on", 0, {"action"}},
        {{"radio", "reconnect"}, "radio reconnect", 0, {"action"}},
        {{"connect", "ZN-Guest"}, "connect", 0, {"ssid", "security"}},
        {{"status"}, "status", 0, {"state", "profile", "ssid", "clientMac", "clientIp", "apMac", "apIp", "driverValues"}},
    };
    for (const Shape& shape : verbs) {
        std::vector<std::string> args = shape.args;
        args.push_back("--json");  // after the verb, as a person adds it
        const Ran run = on(args);
        EXPECT_EQ(run.exit, shape.exit) << shape.verb << "\n" << Show(run);
        // A refused verb is held to this too: with --json the failure is told inside the object
        // and standard error stays empty.
        EXPECT_EQ(run.err, "") << shape.verb;
        // The first newline must also be the last character. For empty output both sides become
        // npos and compare equal, and the is_object assertion further down catches that case.
        ASSERT_EQ(run.out.find('\n'), run.out.size() - 1) << "one line: " << Show(run);
        // With exceptions turned off a text that is not JSON gives a discarded value, which is no
        // object, so the assertion can still print the whole run.
        const json object = json::parse(run.out, nullptr, false);  // one object and nothing after it
        ASSERT_TRUE(object.is_object()) << Show(run);
        std::set<std::string> keys = kResultKeys;
        keys.insert(shape.keys.begin(), shape.keys.end());
        if (shape.verb == "status") {
            // What the driver reports grows with the simulated radio; these are always there.
            const std::set<std::string> have = KeysOf(object);
            // std::includes needs both ranges sorted, which a std::set provides.
            EXPECT_TRUE(std::includes(have.begin(), have.end(), keys.begin(), keys.end())) << run.out;
        } else {
            ExpectKeys(object, keys, run.out);
        }
        EXPECT_EQ(object["verb"], shape.verb);
        EXPECT_EQ(object["resultName"], NameOf(object)) << run.out;
        EXPECT_EQ(object["ok"], shape.exit == 0) << run.out;
        EXPECT_TRUE(object["deviceTimeMs"].is_number_unsigned()) << run.out;
        if (shape.verb == "radio reconnect") {
            EXPECT_GT(object["deviceTimeMs"].get<uint64_t>(), 0u);
        }
        // The row before status connected to ZN-Guest in another process, so the name must have
        // come from the device folder.
        if (shape.verb == "status") {
            EXPECT_EQ(object["profile"], "ZN-Guest");
        }
    }

    // A second folder is needed because dir already holds a device, which init refuses to
    // overwrite.
    const Ran init = zn({"--json", "device", "init", (temp / "second").string()});
    EXPECT_EQ(init.exit, 0) << Show(init);
    const json made = json::parse(init.out, nullptr, false);
    ExpectKeys(made, {"verb", "ok", "device", "deviceTimeMs"}, init.out);  // no export runs
    EXPECT_EQ(made["device"], (temp / "second").string());

    const Ran demo = zn({"demo", "--json"});
    EXPECT_EQ(demo.exit, 0) << Show(demo);
    const json tour = json::parse(demo.out, nullptr, false);
    ASSERT_TRUE(tour.is_object()) << Show(demo);
    ExpectKeys(tour, {"verb", "ok", "steps", "deviceTimeMs"}, demo.out);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(tour["steps"].empty());
    for (const json& step : tour["steps"])
        for (const std::string& key : kResultKeys) EXPECT_TRUE(step.contains(key)) << key << " in " << step.dump();
}

// A command that must fail, with a part of its message. An exit of 1 stands for a result of the
// called function, whose name and number the message carries; an exit of 2 comes with a plain
// sentence.
struct Failure {
    std::vector<std::string> args;
    std::string input;
    int exit;
    std::string says;
};

TEST_F(CliTest, FailuresExitNonZeroWithTheResultsNameAndASentence) {
    // Builds a device that lacks the wireless power key, by saving a changed copy of the registry
    // into a folder of its own. The device in dir keeps the key.
    sim::Registry reg = SavedRegistry(dir);
    reg.deleteKey("QARN\\WirelessPower");
    const fs::path noPower = temp / "no-power";
    fs::create_directory(noPower);
    ASSERT_TRUE(devicefolder::SaveRegFile(noPower / "registry.reg", reg, nullptr));

    const Failure failures[] = {
        {{"activate", "Nobody"}, "", 1, "zn-wlan activate: RADIO_BAD_NAME (2): no profile has that name"},
        {{"delete", "Nobody"}, "", 1, "zn-wlan delete: RADIO_BAD_NAME (2): no profile has that name"},
        {{"backup", "show"}, "", 1, "zn-wlan backup show: RADIO_FAIL (1): no backup files on \\Nand"},
        {{"--device", noPower.string(), "power", "3"}, "", 1,
         "zn-wlan power: FALSE (0): the device has no wireless power setting"},
        {{"connect", "ZN-Office", "--security", "wpa3"}, "", 2, "zn-wlan connect: unknown security 'wpa3'"},
        {{"add", "Home", "--ssid", "ZN-Office", "--key", "-"}, "", 2, "zn-wlan add: --key -: no key on standard input"},
        {{"--device", (dir / "registry.reg").string(), "list"}, "", 2, "registry.reg: not a folder"},
    };
    for (const Failure& failure : failures) {
        std::vector<std::string> args = failure.args;
        // Rows that name a device of their own keep it and the others get dir. After this the verb
        // is at index 2 in each row, which the device-time check below relies on.
        if (args[0] != "--device") args.insert(args.begin(), {"--device", dir.string()});
        const Ran run = zn(args, failure.input);
        EXPECT_EQ(run.exit, failure.exit) << Show(run);
        EXPECT_EQ(run.out, "") << Show(run);
        EXPECT_NE(run.err.find(failure.says), std::string::npos) << Show(run);
        if (failure.exit == 1) {
            EXPECT_TRUE(EndsWithDeviceTime(run.err, args[2] == "backup" ? "backup show" : args[2])) << Show(run);
        }
    }
    // The refused power command must not have created the key it did not find.
    EXPECT_FALSE(SavedRegistry(noPower).keyExists("QARN\\WirelessPower"));
    EXPECT_FALSE(SavedRegistry(dir).keyExists(ConfigKey(1)));  // the refused add added nothing
}

TEST_F(CliTest, KeysAppearOnlyWithShowSecrets) {
    const std::string fromArgs = "Argv-Passphrase-6b1d";
    const std::string fromStdin = "Stdin-Passphrase-93fe";
    const std::string fromConnect = "Connect-Passphrase-27ac";
    const std::string wepKey = "a1b2c3d4e5";  // 40-bit WEP, as hex
    const std::string adminPassword = ZNWLAN_DEFAULT_ADMIN_PASSWORD;
    // Collects both streams of all runs, so that one search per secret at the end covers them
    // together.
    std::string seen;
    // Two rounds, one with plain answers and one with JSON. Inside this loop json is the option
    // text; after the loop the name means the JSON type again.
    for (const char* json : {"", "--json"}) {
        // The suffix gives the second round its own profile names, as an add under a stored name
        // would be refused.
        const std::string suffix = json[0] == '\0' ? "" : "-json";
        const std::vector<std::pair<std::vector<std::string>, std::string>> runs = {
            {{"add", "Argv" + suffix, "--ssid", "ZN-Office", "--security", "wpa-psk", "--key", fromArgs}, ""},
            {{"add", "Stdin" + suffix, "--ssid", "ZN-Office", "--security", "wpa2-psk", "--key", "-"}, fromStdin + "\n"},
            {{"add", "Wep" + suffix, "--ssid", "ZN-Office", "--security", "wep", "--key", wepKey}, ""},
            {{"connect", "ZN-Guest" + suffix, "--security", "wpa2-psk", "--key", fromConnect}, ""},
            {{"list"}, ""}, {{"current"}, ""}, {{"status"}, ""}, {{"export"}, ""}, {{"import"}, ""},
            {{"backup", "show"}, ""}, {{"delete", "Argv" + suffix}, ""},
        };
        for (const auto& [args, input] : runs) {
            std::vector<std::string> withJson = args;
            if (json[0] != '\0') withJson.push_back(json);
            const Ran run = on(withJson, input);
            // A result such as a needed power cycle may give 1 here. A 2 would mean that the
            // command line itself was refused, and its output would say nothing about hiding keys.
            EXPECT_LE(run.exit, 1) << Show(run);
            seen += run.out + run.err;
        }
    }
    // Guards the search below: had the WEP profile never been shown, the absence of its key would
    // prove nothing.
    ASSERT_NE(seen.find("WEPType 1"), std::string::npos) << seen;  // the WEP profile was stored and shown
    for (const std::string& secret : {fromArgs, fromStdin, fromConnect, wepKey, adminPassword})
        EXPECT_EQ(seen.find(secret), std::string::npos) << secret << " shown in\n" << seen;

    // This export comes after both Argv profiles were deleted, which is why fromArgs is not among
    // the secrets expected below.
    ASSERT_EQ(on({"export"}).exit, 0);
    const Ran shown = on({"backup", "show", "--show-secrets"});
    const Ran shownJson = on({"--json", "backup", "show", "--show-secrets"});
    for (const Ran* run : {&shown, &shownJson}) {
        EXPECT_EQ(run->exit, 0) << Show(*run);
        for (const std::string& secret : {fromStdin, fromConnect, wepKey, adminPassword})
            EXPECT_NE(run->out.find(secret), std::string::npos) << secret << " missing from\n" << run->out;
    }
    const json backup = json::parse(shownJson.out, nullptr, false);
    ASSERT_TRUE(backup.is_object());
    EXPECT_EQ(backup["globalSettings"]["adminPWD"], adminPassword);
    // Sorted by name, so the checks do not depend on the order of the profiles. Asking the map for
    // a missing name gives a null value, which fails the comparison without an exception.
    std::map<std::string, json> keys;
    for (const json& p : backup["profiles"]) keys[p["ConfigName"].get<std::string>()] = p["key"];
    EXPECT_EQ(keys["Stdin"], fromStdin);
    EXPECT_EQ(keys["ZN-Guest"], fromConnect);
    // A passphrase is a plain string in the JSON, while WEP keys come as an array of objects. The
    // size has to be right before element 0 is read.
    ASSERT_TRUE(keys["Wep"].is_array() && keys["Wep"].size() == 1) << keys["Wep"].dump();
    EXPECT_EQ(keys["Wep"][0]["key"], wepKey);
}

TEST_F(CliTest, KeyDashTakesTheFirstLineOfStandardInput) {
    // The line ends in CR LF, and neither character may end up in the key; the second line is
    // ignored.
    ASSERT_EQ(on({"add", "Typed", "--ssid", "ZN-Office", "--security", "wpa2-psk", "--key", "-"}, "Typed-Key-Line\r\nnext\n").exit, 0);
    // With the key on the command line, the text waiting on standard input must not replace it.
    ASSERT_EQ(on({"add", "Given", "--ssid", "ZN-Office", "--security", "wpa2-psk", "--key", "Given-Key"}, "Not-The-Key\n").exit, 0);
    ASSERT_EQ(on({"export"}).exit, 0);
    const json backup = json::parse(on({"--json", "backup", "show", "--show-secrets"}).out, nullptr, false);
    ASSERT_TRUE(backup.is_object());
    // Makes sure that elements 0 and 1 exist before they are read; they stand in the order of the
    // two adds.
    ASSERT_EQ(backup["profiles"].size(), 2u);
    EXPECT_EQ(backup["profiles"][0]["key"], "Typed-Key-Line");
    EXPECT_EQ(backup["profiles"][1]["key"], "Given-Key");
}

// A broken text for one file of the device, with the line, counted from 1, that the error must
// name.
struct BadContent {
    const char* file;
    std::string content;
    int line;
};

TEST_F(CliTest, BadContentInTheFolderIsRefusedWithFileAndLineAndKeptByteForByte) {
    ASSERT_EQ(on({"add", "Home", "--ssid", "ZN-Office"}).exit, 0);
    const std::string goodRegistry = ReadBytes(dir / "registry.reg");
    const std::string goodWorld = ReadBytes(dir / "device.json");
    const BadContent cases[] = {
        {"registry.reg", "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\QARN]\r\nWLANPower=1\r\n", 4},
        {"registry.reg", "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\QARN\\WirelessPower]\n\"WLANPower\"=dword:1\n"
                         "\"Other\"=dword:123456789\n", 5},
        {"device.json", "{\n  \"radioDriverPresent\": true,\n  \"clock\": 42\n}\n", 3},
    };
    const std::vector<std::string> verbs[] = {
        {"list"}, {"add", "Desk", "--ssid", "ZN-Office"}, {"power", "3"}, {"export"}, {"radio", "off"}, {"--json", "list"}};
    for (const BadContent& bad : cases) {
        // Restores both files before breaking one, so that an error left over from the previous
        // case cannot satisfy this one.
        WriteBytes(dir / "registry.reg", goodRegistry);
        WriteBytes(dir / "device.json", goodWorld);
        WriteBytes(dir / bad.file, bad.content);
        // Taken after the bad text is written, so the comparison below asks that the verbs neither
        // repair nor replace it.
        const auto before = Snapshot(dir);
        const std::string where = (dir / bad.file).string() + ": line " + std::to_string(bad.line) + ": ";
        for (const auto& verb : verbs) {
            const Ran run = on(verb);
            EXPECT_NE(run.exit, 0) << Show(run);
            // Both streams are searched, since the table mixes plain verbs with one that answers
            // in JSON.
            EXPECT_NE((run.out + run.err).find(where), std::string::npos) << "expected " << where << "\n" << Show(run);
            EXPECT_EQ(Snapshot(dir), before) << Show(run);
        }
        EXPECT_EQ(ReadBytes(dir / bad.file), bad.content);
    }
}

// The radio stays as the last program left it: what connect did, a separate status shows,
// and a radio switched off stays off for the next program.
TEST_F(CliTest, TheRadioKeepsItsStateFromOneProgramToTheNext) {
    const std::string key = "correct horse battery\n";
    // The first profile after the third-party settings asks for a power cycle; the second
    // connect joins and rebinds the adapter.
    on({"connect", "ZN-Office", "--security", "wpa2-psk", "--key", "-"}, key);
    ASSERT_EQ(on({"connect", "ZN-Office", "--security", "wpa2-psk", "--key", "-"}, key).exit, 0);
    const json connected = json::parse(on({"--json", "status"}).out);
    EXPECT_EQ(connected["state"], "AUTHENTICATED");
    EXPECT_EQ(connected["apMac"], "00:17:9a:10:20:30");
    EXPECT_EQ(connected["clientIp"], "10.0.0.17");  // the access point's lease

    ASSERT_EQ(on({"radio", "off"}).exit, 0);
    const json off = json::parse(on({"--json", "status"}).out);
    EXPECT_EQ(off["state"], "NOT_ASSOCIATED");
    EXPECT_EQ(off["apMac"], "00:00:00:00:00:00");
    // No key is given this time: to be authenticated again the radio has to use the profile that
    // connect stored.
    ASSERT_EQ(on({"radio", "on"}).exit, 0);
    EXPECT_EQ(json::parse(on({"--json", "status"}).out)["state"], "AUTHENTICATED");
}

TEST_F(CliTest, TheDeviceIsTheOptionsElseTheEnvironmentsElseTheBuiltInOne) {
    const fs::path other = temp / "other";
    ASSERT_EQ(zn({"device", "init", other.string()}).exit, 0);
    const auto otherBefore = Snapshot(other);

    // Here the third argument of zn sets the variable and no option is given, so the profile must
    // land in dir.
    ASSERT_EQ(zn({"add", "FromEnv", "--ssid", "ZN-Office"}, "", dir.string()).exit, 0);
    EXPECT_EQ(SavedRegistry(dir).string(ConfigKey(1), "ConfigName"), "FromEnv");
    EXPECT_EQ(Snapshot(other), otherBefore);

    // Option and variable name different folders. The profile goes to the option's folder, and dir
    // still has just the one it got above.
    ASSERT_EQ(zn({"--device", other.string(), "add", "FromOption", "--ssid", "ZN-Office"}, "", dir.string()).exit, 0);
    EXPECT_EQ(SavedRegistry(other).string(ConfigKey(1), "ConfigName"), "FromOption");
    EXPECT_FALSE(SavedRegistry(dir).keyExists(ConfigKey(2)));

    // Without either, each run has a default handheld of its own in memory.
    const auto dirBefore = Snapshot(dir);
    const auto otherNow = Snapshot(other);
    ASSERT_EQ(zn({"add", "Nowhere", "--ssid", "ZN-Office"}).exit, 0);
    // The add before this was a process of its own, so its profile must be gone and the list
    // starts from zero.
    const Ran list = zn({"list"});
    EXPECT_EQ(list.exit, 0);
    // Searching backwards from position 0 can only match at the start, so this is a test for a
    // prefix; "10 profiles" would not pass.
    EXPECT_EQ(list.out.rfind("0 profiles\n", 0), 0u) << Show(list);
    EXPECT_EQ(Snapshot(dir), dirBefore);
    EXPECT_EQ(Snapshot(other), otherNow);

    // A folder that does not exist is no device: nothing is made in its place.
    const fs::path missing = temp / "missing";
    const Ran refused = zn({"--device", missing.string(), "list"});
    EXPECT_EQ(refused.exit, 2) << Show(refused);
    EXPECT_NE(refused.err.find("zn-wlan device init"), std::string::npos) << Show(refused);
    EXPECT_FALSE(fs::exists(missing));
}

// Returns the inode number, which stays the same as long as the path names the same file and
// differs once a new file has taken its place. Comparing bytes could not tell an untouched file
// from an equal copy.
ino_t FileIdentity(const fs::path& file) {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return info.st_ino;
}

// Every program start brings the static IP table into line and so rewrites its keys with
// what they hold; that is no change, and the registry file stays as it is, not replaced.
TEST_F(CliTest, VerbsThatChangeNothingLeaveTheRegistryFileInPlace) {
    ASSERT_EQ(on({"add", "Desk", "--ssid", "ZN-Office", "--ip", "10.0.0.50", "--mask", "255.255.255.0"}).exit, 0);
    ASSERT_EQ(on({"add", "Home", "--ssid", "ZN-Office"}).exit, 0);
    const ino_t before = FileIdentity(dir / "registry.reg");
    // One check after the whole loop is enough to cover the group, while the exit status is
    // checked for each verb to make sure it really ran.
    for (const std::vector<std::string>& verb : std::vector<std::vector<std::string>>{
             {"list"}, {"current"}, {"status"}, {"power"}, {"export"}, {"backup", "show"}})
        EXPECT_EQ(on(verb).exit, 0) << verb[0];
    EXPECT_EQ(FileIdentity(dir / "registry.reg"), before);
    // A value that does change must reach the disk through a new file, which also shows that the
    // identity check can notice a replacement.
    ASSERT_EQ(on({"power", "9"}).exit, 0);
    EXPECT_NE(FileIdentity(dir / "registry.reg"), before);
}

TEST_F(CliTest, DeviceInitMakesAFreshHandheldAndRefusesAFolderThatHoldsOne) {
    EXPECT_TRUE(fs::is_regular_file(dir / "registry.reg"));
    EXPECT_TRUE(fs::is_regular_file(dir / "device.json"));
    EXPECT_TRUE(fs::is_regular_file(dir / "debug.log"));
    EXPECT_TRUE(fs::is_directory(dir / "Nand"));
    // The expected registry is built in memory with the default keys and compared with the one
    // that init, called by SetUp, wrote to disk.
    sim::Registry fresh;
    sim::InstallDefaultKeys(fresh);
    EXPECT_TRUE(SavedRegistry(dir) == fresh);

    // Without this profile the folder would still equal a fresh one, and an init that wrote it all
    // again might go unnoticed.
    ASSERT_EQ(on({"add", "Home", "--ssid", "ZN-Office"}).exit, 0);
    const auto before = Snapshot(dir);
    const Ran again = zn({"device", "init", dir.string()});
    EXPECT_NE(again.exit, 0);
    EXPECT_NE(again.err.find("already holds a device"), std::string::npos) << Show(again);
    EXPECT_EQ(Snapshot(dir), before);
}

}  // namespace
