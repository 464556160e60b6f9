// A signal that ends a verb while it changes the device (Ctrl-C during a connect that waits
// on a real clock, a SIGTERM from a service manager, a SIGHUP from a closed terminal) ends it
// as a failed run would: the profiles and the active profile are put back, and the tool
// exits with the signal's status and one line saying what it put back.
#include <signal.h>

#include <chrono>
#include <thread>

#include "support/cli_process.h"
#include "support/handheld.h"

namespace {

using namespace testsupport;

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

class CliInterruptTest : public CliTest {
protected:
    // Connected to ZN-Office, with a profile Nowhere for an SSID nobody has; then the clock
    // made real, so that the waits take the time a person waits.
    void SetUp() override {
        CliTest::SetUp();
        ASSERT_EQ(on({"connect", "ZN-Office", "--security", "wpa2-psk", "--key", "-"}, kOfficeKey + "\n").exit, 0);
        ASSERT_EQ(on({"add", "Nowhere", "--ssid", "ZN-Nowhere", "--ip", "10.9.0.5", "--mask", "255.255.0.0"}).exit, 0);
        ASSERT_EQ(on({"list"}).exit, 0);
        std::string world = ReadBytes(dir / "device.json");
        const std::size_t clock = world.find("\"virtual\"");
        ASSERT_NE(clock, std::string::npos) << world;
        WriteBytes(dir / "device.json", world.replace(clock, 9, "\"real\""));
        before = ProfilesOnDisk(dir);
    }

    // Waits until the running verb has changed the profiles on disk (at most a bound that
    // only a hung verb reaches): the signal then comes while the verb is under way.
    bool ChangedOnDisk() const {
        for (int look = 0; look < 3000; ++look) {
            if (ProfilesOnDisk(dir) != before) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::string before;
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
        EXPECT_TRUE(ProfilesOnDisk(dir) == before) << c.line << ": the profiles are not as they were";
        EXPECT_EQ(onJson({"current"})["profile"], "ZN-Office") << c.line;
    }
}

}  // namespace
