// Usage errors exit 2 with the parser's message, and for a misspelt verb the nearest ones;
// --version and --help answer; --json gives one object for every outcome.
#include <regex>

#include "support/cli_process.h"

namespace {

namespace fs = std::filesystem;
using namespace testsupport;
using nlohmann::json;

// One refused command line and what both output modes must show for it. `says` is looked for
// anywhere in standard error, so a row may quote just a part. An empty `didYouMean` means that the
// JSON object must not have that member at all.
struct Usage {
    std::vector<std::string> args;
    std::string says;                     // on standard error
    std::vector<std::string> didYouMean;  // in the JSON object
};

// Each row runs twice against the same device folder, first plain and then with --json, so the two
// forms of a refusal cannot drift apart.
TEST_F(CliTest, UsageErrorsExitTwoWithTheParsersMessageAndTheNearestVerbs) {
    // The row with empty braces for its args is a command line without a verb. A `says` that ends
    // in a newline also proves that nothing follows on that line: the frobnicate row would fail if
    // a suggestion were appended.
    const Usage cases[] = {
        {{"stauts"}, "zn-wlan: unknown verb 'stauts'; did you mean status?\n", {"status"}},
        {{"lst"}, "zn-wlan: unknown verb 'lst'; did you mean list?\n", {"list"}},
        {{"conect", "ZN-Guest"}, "did you mean connect?", {"connect"}},
        {{"stat"}, "did you mean status?", {"status"}},
        {{"frobnicate"}, "zn-wlan: unknown verb 'frobnicate'\n", {}},
        {{}, "zn-wlan: a verb is required: device, connect, add, activate, current, list, show, delete, status, radio, power, "
             "export, import, backup, demo, world, help\n", {}},
        {{"radio", "of"}, "zn-wlan radio: unknown radio verb 'of' (on, off, reconnect); did you mean off or on?\n", {"off", "on"}},
        {{"radio"}, "zn-wlan radio: radio needs one of: on, off, reconnect\n", {}},
        {{"backup", "shwo"}, "zn-wlan backup: unknown backup verb 'shwo' (show); did you mean show?\n", {"show"}},
        {{"device", "inti", "/tmp/x"}, "did you mean init?", {"init"}},
        {{"activate"}, "zn-wlan activate: NAME is missing: a profile's name, or ThirdPartyConfig\n", {}},
        {{"list", "extra"}, "zn-wlan list: unexpected argument 'extra': list takes no arguments\n", {}},
        {{"status", "--frob"}, "zn-wlan status: status takes no option --frob\n", {}},
        {{"status", "--devcie", "x"}, "zn-wlan status: status takes no option --devcie; did you mean --device?\n", {"--device"}},
        {{"add", "Desk2", "--sid", "ZN-Office"}, "zn-wlan add: add takes no option --sid; did you mean --ssid?\n", {"--ssid"}},
        {{"radio", "on", "--wiat", "3"}, "zn-wlan radio on: radio on takes no option --wiat; did you mean --wait?\n", {"--wait"}},
        {{"backup", "show", "--show-secret"}, "did you mean --show-secrets?", {"--show-secrets"}},
        // A verb of a verb points to its own help.
        {{"world", "add", "X", "--secruity", "wep"}, "did you mean --security?\nRun: zn-wlan world add --help\n", {"--security"}},
        {{"connect", "ZN-Guest", "--kep"}, "did you mean --keep or --key?", {"--keep", "--key"}},
        {{"connect", "ZN-Guest", "--wait"}, "zn-wlan connect: --wait needs a value: SECONDS\n", {}},
        {{"--device"}, "zn-wlan: --device needs a value: DIR\n", {}},
    };
    for (const Usage& c : cases) {
        // Compared after the JSON run at the end of the loop, so one snapshot covers both runs: a
        // refused command line must leave the folder as it was.
        const auto before = Snapshot(dir);
        const Ran run = on(c.args);
        EXPECT_EQ(run.exit, kExitUsage) << Show(run);
        EXPECT_EQ(run.out, "") << Show(run);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << Show(run);
        EXPECT_NE(run.err.find("Run: zn-wlan "), std::string::npos) << "where to read on: " << Show(run);

        // The row is const, so the flag goes into a copy. It goes in front because some rows end
        // in an option that lacks its value: after `--device` or `--wait`, an appended --json
        // would stand where the value belongs.
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "--json");
        const Ran jsonRun = on(args);
        EXPECT_EQ(jsonRun.exit, kExitUsage) << Show(jsonRun);
        const json object = OneObject(jsonRun);
        // Fatal, unlike the checks around it, because looking up a key in a const json value that
        // is not an object throws.
        ASSERT_TRUE(object.is_object()) << Show(jsonRun);
        EXPECT_EQ(object["ok"], false);
        EXPECT_EQ(object["exitStatus"], kExitUsage);
        EXPECT_TRUE(object["error"].is_string());
        // A const json value may not be indexed with a key it lacks, so the rows without
        // suggestions ask `contains` instead.
        if (c.didYouMean.empty()) {
            EXPECT_FALSE(object.contains("didYouMean")) << object.dump();
        } else {
            // Arrays compare in order: for `--kep`, ["--keep", "--key"] passes and the reverse
            // fails.
            EXPECT_EQ(object["didYouMean"], json(c.didYouMean)) << object.dump();
        }
        EXPECT_EQ(Snapshot(dir), before);
    }
}

// The flag stands last in these runs, where the loop above put it first, so JSON output must also
// be chosen when --json follows the word that cannot be used.
TEST_F(CliTest, AnUnknownVerbHasNoVerbInItsJsonAndAKnownOneHasIts) {
    EXPECT_TRUE(OneObject(on({"stauts", "--json"}))["verb"].is_null());
    // The outer verb was recognised before `of` failed, so the object still names `radio`.
    EXPECT_EQ(OneObject(on({"radio", "of", "--json"}))["verb"], "radio");
    EXPECT_EQ(OneObject(on({"add", "X", "--ssid", "Y", "--ip", "1", "--json"}))["verb"], "add");
}

TEST_F(CliTest, VersionAndHelpAnswerWithExitZero) {
    const Ran version = zn({"--version"});
    EXPECT_EQ(version.exit, 0);
    // regex_match has to cover the whole output, so an extra line fails. The version is any two
    // numbers: 1.10 matches and 1.10.2 does not.
    EXPECT_TRUE(std::regex_match(version.out, std::regex("zn-wlan [0-9]+\\.[0-9]+\nCopyright \\(c\\) 2026 The ZN_WLanAPI authors\n"
                                                         "MIT License: .*; no warranty\\.\n")))
        << Show(version);
    // Although --version is an option, its object reports `version` as the verb.
    const json versionJson = OneObject(zn({"--version", "--json"}));
    EXPECT_EQ(versionJson["verb"], "version");
    EXPECT_EQ(versionJson["ok"], true);
    EXPECT_TRUE(versionJson["version"].is_string());

    const Ran help = zn({"--help"});
    EXPECT_EQ(help.exit, 0);
    // These are beginnings of lines, so the rest of each explanation may be reworded without
    // breaking the test.
    for (const char* line : {"Exit status:\n", "  0  done;", "  1  the library refused", "  2  the command line cannot be used",
                             "  3  the device folder could not be written", "  4  the radio did not connect"})
        EXPECT_NE(help.out.find(line), std::string::npos) << line << "\n" << help.out;
    const Ran verbHelp = zn({"connect", "--help"});
    EXPECT_EQ(verbHelp.exit, 0);
    for (const char* option : {"--security", "--key", "--key-file", "--wait", "--no-wait", "--no-power-cycle"})
        EXPECT_NE(verbHelp.out.find(option), std::string::npos) << option << "\n" << verbHelp.out;
}

// Verbs that read and verbs that write are both tried on a path that does not exist, given by
// option, and on an empty folder, given by the environment.
TEST_F(CliTest, OnlyDeviceInitMakesADeviceFolder) {
    // Just a path: nothing here creates it, and the check after each verb catches a run that does.
    const fs::path missing = temp / "missing";
    const fs::path empty = temp / "empty";
    fs::create_directory(empty);
    const std::vector<std::string> verbs[] = {{"list"}, {"status"}, {"add", "Home", "--ssid", "ZN-Office"}, {"power", "3"}};
    for (const auto& verb : verbs) {
        std::vector<std::string> args = verb;
        args.insert(args.begin(), {"--device", missing.string()});
        const Ran run = zn(args);
        EXPECT_EQ(run.exit, kExitUsage) << Show(run);
        EXPECT_NE(run.err.find(missing.string() + ": no such device folder; make one with: zn-wlan device init " + missing.string()),
                  std::string::npos)
            << Show(run);
        EXPECT_FALSE(fs::exists(missing));

        // The third argument supplies the folder through the environment. This folder exists but
        // has no registry.reg, so the refusal differs from the one for a missing folder.
        const Ran fromEnv = zn(verb, "", empty.string());
        EXPECT_EQ(fromEnv.exit, kExitUsage) << Show(fromEnv);
        EXPECT_NE(fromEnv.err.find(empty.string() + ": the folder holds no device (no registry.reg); make one with: "
                                   "zn-wlan device init " + empty.string()),
                  std::string::npos)
            << Show(fromEnv);
        EXPECT_TRUE(fs::is_empty(empty));
    }
    // The third kind of bad path: it exists, but as a file.
    const Ran file = zn({"--device", (dir / "registry.reg").string(), "list"});
    EXPECT_EQ(file.exit, kExitUsage);
    EXPECT_NE(file.err.find("registry.reg: not a folder"), std::string::npos) << Show(file);
}

// The steps build on each other: the environment's folder gets the first profile, then the
// option's folder gets one while the environment still names the first, then neither is given.
TEST_F(CliTest, TheDeviceIsTheOptionsElseTheEnvironmentsElseTheBuiltInOne) {
    const fs::path other = temp / "other";
    ASSERT_EQ(zn({"device", "init", other.string()}).exit, 0);
    const auto otherBefore = Snapshot(other);

    ASSERT_EQ(zn({"add", "FromEnv", "--ssid", "ZN-Office"}, "", dir.string()).exit, 0);
    EXPECT_EQ(SavedRegistry(dir).string(ConfigKey(1), "ConfigName"), "FromEnv");
    EXPECT_EQ(Snapshot(other), otherBefore);

    // Both sources are given and disagree, so the profile's place shows which one wins.
    const Ran option = zn({"--device", other.string(), "add", "FromOption", "--ssid", "ZN-Office"}, "", dir.string());
    ASSERT_EQ(option.exit, 0);
    EXPECT_EQ(option.err, "") << "a device folder was given: no warning";
    EXPECT_EQ(SavedRegistry(other).string(ConfigKey(1), "ConfigName"), "FromOption");
    // FromEnv already holds number 1 in this folder, so a profile added here by mistake would have
    // shown up as number 2.
    EXPECT_FALSE(SavedRegistry(dir).keyExists(ConfigKey(2)));

    // Without either, each run has a default handheld of its own in memory, and a verb that
    // changes it says that the change does not last.
    const auto dirBefore = Snapshot(dir);
    // FromOption has changed this folder since `otherBefore`, so that snapshot no longer serves.
    const auto otherNow = Snapshot(other);
    const Ran nowhere = zn({"add", "Nowhere", "--ssid", "ZN-Office"});
    ASSERT_EQ(nowhere.exit, 0);
    EXPECT_NE(nowhere.err.find("zn-wlan: warning: no device folder given (--device DIR or ZN_WLAN_DEVICE): add changes a "
                               "built-in handheld that lasts only for this command"),
              std::string::npos)
        << Show(nowhere);
    const json nowhereJson = OneObject(zn({"--json", "power", "3"}));
    // Fatal, since the next line indexes the first warning.
    ASSERT_EQ(nowhereJson["warnings"].size(), 1u) << nowhereJson.dump();
    EXPECT_NE(nowhereJson["warnings"][0].get<std::string>().find("power changes a built-in handheld"), std::string::npos);
    const Ran list = zn({"list"});
    EXPECT_EQ(list.exit, 0);
    EXPECT_EQ(list.err, "") << "list changes nothing: no warning";
    // rfind from position 0 tests for a beginning. The profile Nowhere, added two runs earlier, is
    // gone, which shows that each run starts afresh.
    EXPECT_EQ(list.out.rfind("no profiles yet", 0), 0u) << Show(list);
    // Without a value `power` changes nothing, so it stays silent, where `power 3` above had to
    // warn.
    EXPECT_EQ(zn({"power"}).err, "");
    EXPECT_EQ(Snapshot(dir), dirBefore);
    EXPECT_EQ(Snapshot(other), otherNow);
}

}  // namespace
