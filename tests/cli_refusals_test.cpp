// Where the library answers several cases with one result, zn-wlan says which case it was
// and what to do; status shows the adapter's IPv4 settings.
#include "support/cli_process.h"
#include "support/handheld.h"

namespace {

using namespace testsupport;
using nlohmann::json;

// Provokes zn-wlan refusals and checks the message, the suggested next command and the bytes of
// registry.reg. The first test walks a table of Refused rows against one device whose profiles are
// set up beforehand, so a row depends on those profiles and on no earlier row having changed them.
// The limit test fills the profile list and reads the refusal as JSON. The status test checks the
// text and JSON answers for a static profile, then the JSON of a run that names no device.
struct Refused {
    std::vector<std::string> args;
    std::string says;
    std::string hint;
};

TEST_F(CliTest, EachRefusedNameSaysWhichCaseItWasAndWhatToDo) {
    ASSERT_EQ(on({"add", "Caf\xc3\xa9", "--ssid", "ZN-Guest"}).exit, 0);
    ASSERT_EQ(on({"add", "Desk", "--ssid", "ZN-Guest"}).exit, 0);
    // Desk has to be active before the table runs, because the last row expects the refusal that
    // protects the active profile.
    ASSERT_EQ(on({"activate", "Desk"}).exit, 0);
    const Refused cases[] = {
        {{"add", "Caf\xc3\xa9", "--ssid", "ZN-Guest"},
         "zn-wlan add: RADIO_BAD_NAME (2): a profile named Caf\xc3\xa9 is already stored: delete it first to add it anew, "
         "or choose another name\n",
         "zn-wlan show 'Caf\xc3\xa9'"},
        {{"activate", "Nope"}, "zn-wlan activate: no profile is named Nope\n", "zn-wlan list"},
        {{"delete", "Nope"}, "zn-wlan delete: RADIO_BAD_NAME (2): no profile is named Nope\n", "zn-wlan list"},
        {{"delete", "Desk"},
         "zn-wlan delete: RADIO_BAD_NAME (2): Desk is the active profile, and no profile named \"Default\" can take its "
         "place; make another profile active first\n",
         "zn-wlan activate 'Caf\xc3\xa9' && zn-wlan delete Desk"},
    };
    for (const Refused& c : cases) {
        // Read anew for each row, so that a change is blamed on the command that made it.
        const std::string before = ReadBytes(dir / "registry.reg");
        const Ran run = on(c.args);
        EXPECT_EQ(run.exit, kExitRefused) << Show(run);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << Show(run);
        if (c.hint.empty()) {
            EXPECT_EQ(run.err.find("Run: "), std::string::npos) << Show(run);
        } else {
            EXPECT_NE(run.err.find("Run: " + c.hint + "\n"), std::string::npos) << Show(run);
        }
        EXPECT_TRUE(ReadBytes(dir / "registry.reg") == before) << "a refusal changed registry.reg: " << Show(run);
    }
    // The command the hint names does what it says.
    ASSERT_EQ(on({"activate", "Caf\xc3\xa9"}).exit, 0);
    // Desk is no longer active after the line above, so the delete that the table saw refused now
    // succeeds.
    EXPECT_EQ(on({"delete", "Desk"}).exit, 0);
}

TEST_F(CliTest, TheTwentyFirstProfileIsRefusedWithTheRadiosLimit) {
    for (int i = 1; i <= 20; ++i) ASSERT_EQ(on({"add", "P" + std::to_string(i), "--ssid", "ZN-Guest"}).exit, 0) << i;
    const json object = onJson({"add", "P21", "--ssid", "ZN-Guest"});
    EXPECT_EQ(object["exitStatus"], kExitRefused) << object.dump();
    EXPECT_EQ(object["result"], 1);
    EXPECT_EQ(object["error"], "RADIO_FAIL (1): the list holds 20 profiles, the most the radio keeps: delete one that is "
                               "no longer needed (zn-wlan delete NAME)");
    EXPECT_EQ(object["hint"], "zn-wlan list");
    // The limit counts the profiles held now: with P7 gone 19 remain, and the P21 refused above
    // fits.
    ASSERT_EQ(on({"delete", "P7"}).exit, 0);
    EXPECT_EQ(on({"add", "P21", "--ssid", "ZN-Guest"}).exit, 0);
}

TEST_F(CliTest, StatusShowsTheAdaptersMaskGatewayAndDns) {
    ASSERT_EQ(on({"add", "Desk", "--ssid", "ZN-Office", "--security", "wpa2-psk", "--key", "-", "--ip", "10.0.0.50", "--mask",
                  "255.255.255.0", "--gateway", "10.0.0.1", "--dns", "10.0.0.1,10.0.0.2"},
                 kOfficeKey + "\n")
                  .exit,
              0);
    ASSERT_EQ(on({"add", "Guest", "--ssid", "ZN-Guest"}).exit, 0);
    ASSERT_EQ(on({"activate", "Desk"}).exit, 0);
    const Ran desk = on({"status"});
    // One unbroken string fixes the order of the five lines and lets no other line come between
    // them.
    EXPECT_NE(desk.out.find("    IPv4 address           : 10.0.0.50\n"
                            "    IPv4 setting           : static\n"
                            "    Subnet mask            : 255.255.255.0\n"
                            "    Default gateway        : 10.0.0.1\n"
                            "    DNS servers            : 10.0.0.1 10.0.0.2\n"),
              std::string::npos)
        << Show(desk);
    // The two servers given with a comma and printed with a blank between them are a JSON array
    // here.
    EXPECT_EQ(onJson({"status"})["connection"]["ipv4"],
              json({{"dhcp", false}, {"mask", "255.255.255.0"}, {"gateway", "10.0.0.1"}, {"dns", {"10.0.0.1", "10.0.0.2"}}}));
    const json fresh = OneObject(zn({"--json", "status"}));
    EXPECT_EQ(fresh["connection"]["ipv4"], json({{"dhcp", true}, {"mask", ""}, {"gateway", ""}, {"dns", json::array()}}))
        << fresh.dump();
}

}  // namespace
