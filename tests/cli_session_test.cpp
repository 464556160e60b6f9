// A session of zn-wlan commands, one process each, as an administrator types them: what each
// says, and what the device folder holds afterwards.
#include <sys/stat.h>

#include <regex>

#include "support/cli_process.h"
#include "support/handheld.h"

namespace {

namespace fs = std::filesystem;
using namespace testsupport;

// Runs zn-wlan as a chain of separate commands over one device folder and checks both what each
// prints and what ends up in registry.reg, the Nand backup files and debug.log. The long session
// is a table of Step rows in which later rows build on what earlier ones stored, so their order is
// part of the test. Other tests compare file identity or a snapshot of the folder around commands,
// to show that a verb which changes nothing, or is refused, leaves the files alone.
struct Step {
    std::vector<std::string> args;
    std::string input;
    int exit;
    std::string says;  // in stdout on success, in stderr otherwise
};

TEST_F(CliTest, ASessionOfVerbsLeavesItsWorkInTheDeviceFolder) {
    const std::string desk = "Desk-Passphrase-1";
    const std::string home = "Home-Passphrase-2";
    // Guest is deleted before the export, so the backup holds Home and Desk. Deleting Home leaves
    // Desk alone in the list, the import brings Home back in front of it, and the later connect
    // adds ZN-Office as the third profile. Moving a row changes the lists and slot numbers
    // expected further down.
    const Step session[] = {
        {{"add", "Home", "--ssid", "ZN-Office", "--security", "wpa2-psk", "--key", "-"}, home + "\n", 0, "added profile Home"},
        {{"add", "Desk", "--ssid", "ZN-Office", "--security", "wpa-psk", "--key", "-", "--ip", "10.0.0.50", "--mask",
          "255.255.255.0", "--gateway", "10.0.0.1", "--dns", "10.0.0.1,10.0.0.2", "--wins", "10.0.0.3"},
         desk + "\n", 0, "added profile Desk"},
        {{"add", "Guest", "--ssid", "ZN-Guest", "--security", "open", "--dhcp"}, "", 0, "added profile Guest"},
        {{"list"}, "", 0,
         "   NAME   SSID       SECURITY  IPV4\n"
         "   Home   ZN-Office  wpa2-psk  DHCP\n"
         "   Desk   ZN-Office  wpa-psk   10.0.0.50/24 via 10.0.0.1\n"
         "   Guest  ZN-Guest   open      DHCP\n"
         "(no profile is active: the radio uses the ThirdPartyConfig settings)\n"},
        // From the ThirdPartyConfig settings to a numbered profile the radio needs a power cycle.
        {{"activate", "Home", "--no-power-cycle"}, "", 1,
         "zn-wlan activate: RADIO_POWER_CYCLE_NEEDED (5): Home is now the active profile"},
        {{"activate", "Desk", "--keep"}, "", 4, "the key, or the security kind, is likely wrong"},
        {{"current"}, "", 0, "active profile: Desk (index 2)"},
        {{"delete", "Guest"}, "", 0, "deleted profile Guest"},
        {{"power", "7"}, "", 0, "WLANPower set to 7"},
        {{"power"}, "", 0, "WLANPower is 7"},
        {{"export"}, "", 0, "saved \\Nand\\ZN_summit.cfg and \\Nand\\ZN_staticIP.cfg"},
        {{"delete", "Home"}, "", 0, "deleted profile Home"},
        {{"list"}, "", 0, "*  Desk  ZN-Office  wpa-psk   10.0.0.50/24 via 10.0.0.1\n"},
        {{"import"}, "", 0, "restored the configuration"},
        {{"list"}, "", 0, "*  Home  ZN-Office  wpa2-psk  DHCP\n   Desk  ZN-Office  wpa-psk   10.0.0.50/24 via 10.0.0.1\n"},
        {{"backup", "show"}, "", 0, "  Desk: 10.0.0.50 mask 255.255.255.0 gateway 10.0.0.1, DNS 10.0.0.1 10.0.0.2, WINS 10.0.0.3\n"},
        {{"connect", "ZN-Office", "--security", "wpa2-psk", "--key", "-"}, kOfficeKey + "\n", 0, "connected to ZN-Office"},
        {{"radio", "off"}, "", 0, "the radio is off"},
        {{"radio", "on"}, "", 0, "the radio is on, connected to ZN-Office"},
        {{"status"}, "", 0, "    State                  : "},
    };
    for (const Step& step : session) {
        const Ran run = on(step.args, step.input);
        const std::string verb = step.args[0] == "radio" || step.args[0] == "backup" ? step.args[0] + " " + step.args[1] : step.args[0];
        // A wrong exit status ends the session here, since the rows after it would run on a state
        // they do not expect.
        ASSERT_EQ(run.exit, step.exit) << verb << "\n" << Show(run);
        const std::string& said = step.exit == 0 ? run.out : run.err;
        EXPECT_NE(said.find(step.says), std::string::npos) << verb << "\n" << Show(run);
        // Without --verbose the device time stays out of the answer.
        EXPECT_EQ((run.out + run.err).find("of device time)"), std::string::npos) << Show(run);
        // Read from the saved file after the process has ended, so the switch must have reached
        // the disk and not just the answer.
        if (step.args[0] == "radio") {
            EXPECT_EQ(SavedRegistry(dir).dword(kGlobalConfigKey, "RadioState"), step.args[1] == "on" ? 1u : 0u);
        }
    }

    const sim::Registry reg = SavedRegistry(dir);
    EXPECT_EQ(reg.dword(kConfigsKey, "NumConfigs"), 3u);
    EXPECT_EQ(reg.dword(kConfigsKey, "ActiveConfig"), 3u);
    EXPECT_EQ(reg.dword(kConfigsKey, "PowerCycled"), 1u);
    const char* names[] = {"Home", "Desk", "ZN-Office"};
    const uint32_t wepTypes[] = {5, 3, 5};  // wpa2-psk, wpa-psk, wpa2-psk
    // Slots in the registry count from 1 and the arrays from 0: slot 3 is compared with names[2],
    // the profile that connect made.
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(reg.string(ConfigKey(n), "ConfigName"), names[n - 1]);
        EXPECT_EQ(reg.string(ConfigKey(n), "SSID"), "ZN-Office");
        EXPECT_EQ(reg.dword(ConfigKey(n), "WEPType"), wepTypes[n - 1]) << names[n - 1];
    }
    EXPECT_FALSE(reg.keyExists(ConfigKey(4)));
    // Desk's static settings were typed once, in its add. They have since passed through the
    // export, the delete of Home and the import, and must still stand in slot 2, next to Desk's
    // own configuration key.
    EXPECT_EQ(reg.string(StaticKey(2), "Profilename"), "Desk");
    EXPECT_EQ(reg.dword(StaticKey(2), "DHCPenable"), 0u);
    EXPECT_EQ(reg.string(StaticKey(2), "IPv4addr"), "10.0.0.50");
    EXPECT_EQ(reg.string(StaticKey(2), "DNS2"), "10.0.0.2");
    EXPECT_EQ(reg.string(StaticKey(2), "WINS1"), "10.0.0.3");
    EXPECT_EQ(reg.dword("QARN\\WirelessPower", "WLANPower"), 7u);
    EXPECT_EQ(ReadBytes(dir / "Nand" / "ZN_summit.cfg").size(), 12890u);
    EXPECT_EQ(ReadBytes(dir / "Nand" / "ZN_staticIP.cfg").size(), 7860u);
    EXPECT_NE(ReadBytes(dir / "debug.log").find("----> [ZNAPIWLAN_ConnectAP] \r\n"), std::string::npos);
}

TEST_F(CliTest, VerboseSaysOnStandardErrorHowMuchDeviceTimeTheVerbTook) {
    ASSERT_EQ(on({"add", "Guest", "--ssid", "ZN-Guest"}).exit, 0);
    const Ran quiet = on({"radio", "reconnect"});
    ASSERT_EQ(quiet.exit, 0) << Show(quiet);
    EXPECT_EQ(quiet.out.find("device time"), std::string::npos) << Show(quiet);
    const Ran verbose = on({"radio", "reconnect", "--verbose"});
    ASSERT_EQ(verbose.exit, 0) << Show(verbose);
    EXPECT_EQ(verbose.out.find("device time"), std::string::npos) << Show(verbose);
    // The pattern wants at least one whole second, because its first digit may not be 0: 1.250
    // matches and 0.950 does not. A reconnect that took no device time would fail here.
    EXPECT_TRUE(std::regex_search(verbose.err, std::regex("^\\(radio reconnect took [1-9][0-9]*\\.[0-9]{3} s of device time\\)\n$")))
        << Show(verbose);
}

// The inode number tells whether the path still names the same file. A new file renamed over the
// old one has another number even when the bytes are equal, which a comparison of contents would
// miss. The zeroed struct makes a failed stat return 0 after the failure is reported.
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
    for (const std::vector<std::string>& verb : std::vector<std::vector<std::string>>{
             {"list"}, {"current"}, {"status"}, {"power"}, {"show", "Desk"}, {"export"}, {"backup", "show"}})
        EXPECT_EQ(on(verb).exit, 0) << verb[0];
    EXPECT_EQ(FileIdentity(dir / "registry.reg"), before);
    // The counterpart to the check above: a real change does replace the file, so an equal
    // identity after the reading verbs means something.
    ASSERT_EQ(on({"power", "9"}).exit, 0);
    EXPECT_NE(FileIdentity(dir / "registry.reg"), before);
}

TEST_F(CliTest, DeviceInitMakesAFreshHandheldAndRefusesAFolderThatHoldsOne) {
    EXPECT_TRUE(fs::is_regular_file(dir / "registry.reg"));
    EXPECT_TRUE(fs::is_regular_file(dir / "device.json"));
    EXPECT_TRUE(fs::is_regular_file(dir / "debug.log"));
    EXPECT_TRUE(fs::is_directory(dir / "Nand"));
    sim::Registry fresh;
    sim::InstallDefaultKeys(fresh);
    EXPECT_TRUE(SavedRegistry(dir) == fresh);

    // The added profile makes the folder differ from a fresh one, so a second init that reset
    // anything would show in the snapshot.
    ASSERT_EQ(on({"add", "Home", "--ssid", "ZN-Office"}).exit, 0);
    const auto before = Snapshot(dir);
    const Ran again = zn({"device", "init", dir.string()});
    EXPECT_EQ(again.exit, kExitUsage) << Show(again);
    EXPECT_NE(again.err.find("already holds a device"), std::string::npos) << Show(again);
    EXPECT_EQ(Snapshot(dir), before);
}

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
        // Both good files are put back first, so that the damage of the previous case cannot cause
        // the error expected of this one.
        WriteBytes(dir / "registry.reg", goodRegistry);
        WriteBytes(dir / "device.json", goodWorld);
        WriteBytes(dir / bad.file, bad.content);
        const auto before = Snapshot(dir);
        // A JSON error also gives a column, so the text after the line number differs by file.
        // Comparing with a std::string compares the characters and not the pointers.
        const std::string where = (dir / bad.file).string() + ": line " + std::to_string(bad.line) +
                                  (bad.file == std::string("device.json") ? ", column " : ": ");
        for (const auto& verb : verbs) {
            const Ran run = on(verb);
            EXPECT_EQ(run.exit, kExitUsage) << Show(run);  // nothing ran, the folder as it was
            EXPECT_NE((run.out + run.err).find(where), std::string::npos) << "expected " << where << "\n" << Show(run);
            EXPECT_EQ(Snapshot(dir), before) << Show(run);
        }
        EXPECT_EQ(ReadBytes(dir / bad.file), bad.content);
    }
}

}  // namespace
