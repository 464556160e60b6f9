// A connect or activate that does not get the radio connected leaves the stored profiles as
// they were: the profile's previous key and settings, no new profile, and the profile that
// was active active again. --keep keeps what the library stored. A signal that ends such a
// verb while it waits (Ctrl-C during a connect on a real clock, a SIGTERM from a service
// manager, a SIGHUP from a closed terminal) ends it the same way, with the signal's status and
// one line saying what was put back.
#include <signal.h>

#include <chrono>
#include <thread>

#include "support/cli_process.h"
#include "support/handheld.h"

namespace {

namespace fs = std::filesystem;
using namespace testsupport;
using nlohmann::json;

class CliRestoreTest : public CliTest {
protected:
    // Connected to ZN-Office with its key, and a profile Nowhere for an SSID no access point
    // answers. The list that follows is the library's own first synchronisation of the
    // static IP table, so that the registry is where a later command leaves it.
    void SetUp() override {
        CliTest::SetUp();
        ASSERT_EQ(on({"connect", "ZN-Office", "--security", "wpa2-psk", "--key", "-"}, kOfficeKey + "\n").exit, 0);
        ASSERT_EQ(on({"add", "Nowhere", "--ssid", "ZN-Nowhere", "--ip", "10.9.0.5", "--mask", "255.255.0.0"}).exit, 0);
        ASSERT_EQ(on({"list"}).exit, 0);
        before = ReadBytes(dir / "registry.reg");
    }
    std::string before;
};

struct FailedVerb {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string says;  // what it put back
};

TEST_F(CliRestoreTest, AFailedConnectOrActivateLeavesTheProfilesByteForByteAndTheOldConnectionBack) {
    const FailedVerb cases[] = {
        {"wrong key for the stored profile", {"connect", "ZN-Office", "--security", "wpa2-psk", "--key", "-", "--wait", "3"},
         "not the office key\n", "restored the stored key of ZN-Office; ZN-Office is the active profile again"},
        {"another security kind", {"connect", "ZN-Office", "--security", "wep", "--key", "-", "--wait", "3"},
         "a1b2c3d4e5\n", "restored the stored key of ZN-Office; ZN-Office is the active profile again"},
        {"a new profile", {"connect", "ZN-Nowhere", "--wait", "2"}, "",
         "removed the new profile ZN-Nowhere; ZN-Office is the active profile again"},
        {"activate", {"activate", "Nowhere", "--wait", "2"}, "", "ZN-Office is the active profile again"},
    };
    for (const FailedVerb& c : cases) {
        const Ran run = on(c.args, c.input);
        EXPECT_EQ(run.exit, kExitNotConnected) << c.name << "\n" << Show(run);
        EXPECT_NE(run.err.find("\n" + c.says + " (--keep keeps what the library stored)\n"), std::string::npos)
            << c.name << "\n" << Show(run);
        EXPECT_TRUE(ReadBytes(dir / "registry.reg") == before) << c.name << ": registry.reg is not as it was";
        // The radio is back on the profile that worked, with its address.
        const json status = onJson({"status"});
        EXPECT_EQ(status["connection"]["profile"], "ZN-Office") << c.name << status.dump();
        EXPECT_EQ(status["connection"]["state"], "AUTHENTICATED") << c.name << status.dump();
        EXPECT_EQ(status["connection"]["clientIp"], "10.0.0.17") << c.name << status.dump();
    }
    const json shown = onJson({"show", "ZN-Office", "--show-secrets"});
    EXPECT_EQ(shown["key"]["value"], kOfficeKey) << shown.dump();
}

TEST_F(CliRestoreTest, KeepLeavesWhatTheLibraryStoredActive) {
    const json connect = onJson({"connect", "ZN-Office", "--security", "wpa2-psk", "--key", "-", "--wait", "2", "--keep"},
                                "not the office key\n");
    EXPECT_EQ(connect["exitStatus"], kExitNotConnected) << connect.dump();
    EXPECT_EQ(connect["restored"], json::array()) << connect.dump();
    EXPECT_EQ(onJson({"show", "ZN-Office", "--show-secrets"})["key"]["value"], "not the office key");

    const Ran activate = on({"activate", "Nowhere", "--wait", "1", "--keep"});
    EXPECT_EQ(activate.exit, kExitNotConnected) << Show(activate);
    EXPECT_EQ(activate.err.find("active profile again"), std::string::npos) << Show(activate);
    EXPECT_EQ(onJson({"current"})["profile"], "Nowhere");

    const Ran connectNew = on({"connect", "ZN-Elsewhere", "--wait", "1", "--keep"});
    EXPECT_EQ(connectNew.exit, kExitNotConnected) << Show(connectNew);
    EXPECT_EQ(onJson({"current"})["profile"], "ZN-Elsewhere");
}

TEST_F(CliRestoreTest, TheJsonSaysWhatWasPutBack) {
    const json object = onJson({"connect", "ZN-Nowhere", "--wait", "1"});
    EXPECT_EQ(object["exitStatus"], kExitNotConnected) << object.dump();
    EXPECT_EQ(object["restored"], json({"removed the new profile ZN-Nowhere", "ZN-Office is the active profile again"}));
    EXPECT_TRUE(ReadBytes(dir / "registry.reg") == before) << "registry.reg is not as it was";
}

// The driver's profile list (without GlobalConfig, the radio's run-time state) and the
// static IP table as registry.reg holds them, value for value.
std::string ProfilesOnDisk(const std::filesystem::path& dir) {
    const sim::Registry reg = SavedRegistry(dir);
    std::string text;
    const auto add = [&](const auto& self, const std::string& path) -> void {
        if (path == kGlobalConfigKey) return;
        text += "[" + path + "]\n";
        for (const std::string& name : reg.valueNames(path)) {
            const sim::RegValue value = *reg.value(path, name);
            text += name + "=" + std::to_string(value.type) + ":" +
                    std::string(value.data.begin(), value.data.end()) + "\n";
        }
        for (const std::string& sub : reg.subkeyNames(path)) self(self, path + "\\" + sub);
    };
    add(add, kConfigsKey);
    add(add, kStaticIpKey);
    return text;
}

// The same verbs on a real clock, ended by a signal while they wait.
class CliInterruptTest : public CliRestoreTest {
protected:
    void SetUp() override {
        CliRestoreTest::SetUp();
        MakeClockReal();
        profilesBefore = ProfilesOnDisk(dir);
    }

    // Waits until the running verb has changed the profiles on disk (at most a bound that
    // only a hung verb reaches): the signal then comes while the verb is under way.
    bool ChangedOnDisk() const {
        for (int look = 0; look < 3000; ++look) {
            if (ProfilesOnDisk(dir) != profilesBefore) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::string profilesBefore;
};

struct InterruptedVerb {
    int signal;
    int exitStatus;
    bool twice;  // a second signal right after the first, while the profiles are put back
    std::vector<std::string> args;
    std::string input;
    std::string line;
};

TEST_F(CliInterruptTest, ASignalDuringAVerbPutsTheProfilesBackAndExitsWithItsStatus) {
    const std::vector<std::string> wrongKey = {"connect", "ZN-Office", "--security", "wpa2-psk", "--key", "-", "--wait", "600"};
    const std::vector<std::string> nowhere = {"connect", "ZN-Nowhere", "--wait", "600"};
    const std::vector<std::string> activate = {"activate", "Nowhere", "--wait", "600"};
    const std::string newProfileBack = "removed the new profile ZN-Nowhere; ZN-Office is the active profile again";
    const std::string keyBack = "restored the stored key of ZN-Office; ZN-Office is the active profile again";
    const std::string activeBack = "ZN-Office is the active profile again";
    const InterruptedVerb cases[] = {
        {SIGINT, 130, false, nowhere, "", "zn-wlan connect: interrupted by SIGINT; " + newProfileBack},
        {SIGINT, 130, true, wrongKey, "not the office key\n", "zn-wlan connect: interrupted by SIGINT; " + keyBack},
        {SIGINT, 130, true, activate, "", "zn-wlan activate: interrupted by SIGINT; " + activeBack},
        {SIGTERM, 143, false, wrongKey, "not the office key\n", "zn-wlan connect: interrupted by SIGTERM; " + keyBack},
        {SIGTERM, 143, false, activate, "", "zn-wlan activate: interrupted by SIGTERM; " + activeBack},
        {SIGHUP, 129, false, nowhere, "", "zn-wlan connect: interrupted by SIGHUP; " + newProfileBack},
        {SIGHUP, 129, true, activate, "", "zn-wlan activate: interrupted by SIGHUP; " + activeBack},
    };
    for (const InterruptedVerb& c : cases) {
        std::vector<std::string> args = {"--device", dir.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunningZnWlan verb(args, io, c.input);
        ASSERT_TRUE(ChangedOnDisk()) << c.line << ": the verb changed nothing";
        verb.signal(c.signal);
        if (c.twice) verb.signal(c.signal);
        const Ran run = verb.finish();
        EXPECT_EQ(run.exit, c.exitStatus) << c.line << "\n" << Show(run);
        EXPECT_EQ(run.err, c.line + "\n") << Show(run);
        EXPECT_EQ(run.out, "") << Show(run);
        EXPECT_TRUE(ProfilesOnDisk(dir) == profilesBefore) << c.line << ": the profiles are not as they were";
        EXPECT_EQ(onJson({"current"})["profile"], "ZN-Office") << c.line;
    }
}

// From the ThirdPartyConfig settings: the profile goes, and the settings are active again
// (the radio switched off and on to return to them).
TEST_F(CliTest, AFirstConnectThatFailsLeavesNoProfileAndTheThirdPartyConfigSettingsActive) {
    ASSERT_EQ(on({"list"}).exit, 0);
    const Ran run = on({"connect", "ZN-Nowhere", "--wait", "1"});
    EXPECT_EQ(run.exit, kExitNotConnected) << Show(run);
    EXPECT_NE(run.err.find("removed the new profile ZN-Nowhere; ThirdPartyConfig is the active profile again"),
              std::string::npos)
        << Show(run);
    const sim::Registry reg = SavedRegistry(dir);
    EXPECT_FALSE(reg.keyExists(ConfigKey(1)));
    EXPECT_EQ(reg.dword(kConfigsKey, "ActiveConfig").value_or(0), 0u);
    EXPECT_EQ(onJson({"status"})["connection"]["profile"], "ThirdPartyConfig");
}

}  // namespace
