// disconnect leaves the access point the library's way, by switching the radio off, and
// says what it left; a radio that is off afterwards is what it promises.
#include "support/cli_process.h"

namespace {

using namespace testsupport;
using nlohmann::json;

// A row is played on two handhelds with the same history, so the words and the JSON describe the
// same situation.
struct Disconnecting {
    const char* name;
    std::vector<std::vector<std::string>> before;  // verbs run first
    std::string says;
    // Null where there was no access point to leave.
    json left;
};

TEST_F(CliTest, DisconnectSwitchesTheRadioOffAndSaysWhatItLeft) {
    // The rows differ in what the radio is doing beforehand: joined, switched off, or on without
    // an access point. In the last one --keep holds the failed profile in place, as a connect that
    // fails would otherwise remove it.
    const Disconnecting cases[] = {
        {"joined", {{"connect", "ZN-Guest"}}, "left ZN-Guest (BSSID 00:17:9a:40:50:60); the radio is off",
         {{"ssid", "ZN-Guest"}, {"apMac", "00:17:9a:40:50:60"}}},
        {"off already", {{"connect", "ZN-Guest"}, {"radio", "off"}}, "the radio was off already; the radio is off", nullptr},
        {"no access point", {{"connect", "ZN-Nowhere", "--wait", "1", "--keep"}},
         "the radio was joined to no access point; the radio is off", nullptr},
    };
    for (const Disconnecting& c : cases) {
        // One handheld for the words, a twin for the JSON.
        const auto at = [&](const std::string& folder, std::vector<std::string> args) {
            args.insert(args.begin(), {"--device", (temp / folder).string()});
            return zn(args);
        };
        for (const std::string& folder : {std::string(c.name) + " text", std::string(c.name) + " json"}) {
            ASSERT_EQ(zn({"device", "init", (temp / folder).string()}).exit, 0);
            // The exit statuses are not checked, because the connect to ZN-Nowhere is meant to
            // fail.
            for (const auto& verb : c.before) at(folder, verb);
        }
        const Ran run = at(std::string(c.name) + " text", {"disconnect"});
        EXPECT_EQ(run.exit, 0) << c.name << "\n" << Show(run);
        // The text after this first line is left open; the check covers the start of the output.
        EXPECT_EQ(run.out.rfind(c.says + " (`zn-wlan radio on` joins again with the active profile)\n", 0), 0u)
            << c.name << "\n" << Show(run);
        const json object = OneObject(at(std::string(c.name) + " json", {"disconnect", "--json"}));
        EXPECT_EQ(object["exitStatus"], 0) << object.dump();
        EXPECT_EQ(object["left"], c.left) << object.dump();
        EXPECT_EQ(object["connection"]["radio"], "off") << object.dump();
        // Asks both twins in a new program. This shows that the switched-off radio lasts beyond
        // the disconnect, and that --json changes the report and not the effect.
        for (const std::string& folder : {std::string(c.name) + " text", std::string(c.name) + " json"}) {
            const json status = OneObject(at(folder, {"status", "--json"}));
            EXPECT_EQ(status["connection"]["radio"], "off") << folder << status.dump();
            EXPECT_EQ(status["connection"]["apMac"], "00:00:00:00:00:00") << folder << status.dump();
            EXPECT_EQ(status["connection"]["clientIp"], "0.0.0.0") << folder << status.dump();
        }
    }
}

}  // namespace
