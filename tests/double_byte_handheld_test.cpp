// A handheld whose ANSI code page is double-byte, with its radio driver and access points:
// a passphrase in the code page's script lets the handheld into an access point of an SSID
// in that script, the access-point report names the profile, the keys are stored as the
// code page's bytes, and names survive the backup files; then the device folder and the
// command line on such a handheld.
#include <algorithm>
#include <cstring>

#include "portable/double_byte_pages.h"
#include "radiocfg/radio_config.h"
#include "support/cli_process.h"
#include "support/handheld.h"

namespace {

using portable::DoubleBytePage;
using portable::FromHex;
using testsupport::HandheldTest;
using testsupport::kExitUsage;
using testsupport::OneObject;
using testsupport::Ran;
using testsupport::RunZnWlan;
using testsupport::Show;

std::u16string Text(const ZNWCHAR* wide) { return std::u16string(reinterpret_cast<const char16_t*>(wide)); }

class DoubleByteHandheld : public HandheldTest, public ::testing::WithParamInterface<DoubleBytePage> {
protected:
    void SetUp() override {
        device.codePage = sim::CodePage(GetParam().page);
        // An access point of the page's SSID that lets in only the page's passphrase.
        sim::AccessPoint ap = device.air.accessPoints.front();
        ap.ssid = FromHex(GetParam().ssidHex);
        ap.key = FromHex(GetParam().keyHex);
        device.air.accessPoints = {ap};
        reg.setDword(testsupport::kConfigsKey, "ActiveConfig", 1);  // no power cycle on the way
        ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    }
    const DoubleBytePage& page() const { return GetParam(); }

    std::string storedKey(int n) {
        znwlan::RadioConfig record;
        std::memset(&record, 0, sizeof record);
        znwlan::ReadRadioConfig(n, &record);
        return std::string(reinterpret_cast<const char*>(record.Save3.data));
    }
    std::vector<std::u16string> listed() {
        int32_t count = -1;
        ConfigNameList list;
        std::memset(&list, 0x5A, sizeof list);
        EXPECT_EQ(ZNAPIWLAN_GetAllConfigName(&count, &list), RADIO_SUCCESS);
        std::vector<std::u16string> names;
        for (int32_t i = 0; i < count && i < 20; ++i) names.push_back(Text(list.names[i]));
        return names;
    }
};

TEST_P(DoubleByteHandheld, PassphraseInTheScriptLetsTheHandheldIn) {
    ASSERT_EQ(ZNAPIWLAN_ConnectAP(page().ssid, page().key, ZNWLAN_SECURITY_PSK), RADIO_SUCCESS);
    EXPECT_EQ(storedKey(1), FromHex(page().keyHex));
    CurrentApInfo info;
    std::memset(&info, 0x5A, sizeof info);
    ASSERT_EQ(ZNAPIWLAN_GetCurrentAPInfo(&info), RADIO_SUCCESS);
    EXPECT_EQ(Text(info.statusText), u"AUTHENTICATED");
    EXPECT_EQ(Text(info.profileName), page().ssid);  // ended right after its characters

    // The same characters but one give another key, which the access point refuses.
    std::u16string wrong = page().key;
    wrong[0] = wrong[1];
    ASSERT_EQ(ZNAPIWLAN_ConnectAP(page().ssid, wrong.c_str(), ZNWLAN_SECURITY_PSK), RADIO_SUCCESS);
    ASSERT_EQ(ZNAPIWLAN_GetCurrentAPInfo(&info), RADIO_SUCCESS);
    EXPECT_EQ(Text(info.statusText), u"ASSOCIATED");
}

TEST_P(DoubleByteHandheld, NamesAndKeysSurviveTheBackupFiles) {
    AddConfigInfo info{};
    std::copy(page().ssid, page().ssid + std::char_traits<char16_t>::length(page().ssid), info.SSID);
    std::copy(page().key, page().key + std::char_traits<char16_t>::length(page().key), info.securityKey);
    info.securityType = ZNWLAN_SECURITY_PSK;
    info.useDHCP = 1;
    ASSERT_EQ(ZNAPIWLAN_AddConfig(page().name, &info), RADIO_SUCCESS);
    EXPECT_EQ(storedKey(1), FromHex(page().keyHex));
    ASSERT_EQ(ZNAPIWLAN_ActiveConfig(page().name), RADIO_SUCCESS);

    ASSERT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_SUCCESS);
    ASSERT_EQ(ZNAPIWLAN_ActiveConfig(u"ThirdPartyConfig"), RADIO_POWER_CYCLE_NEEDED);
    ASSERT_EQ(ZNAPIWLAN_DeleteConfig(page().name), RADIO_SUCCESS);
    EXPECT_TRUE(listed().empty());
    ASSERT_EQ(ZNAPIWLAN_ImportConfig(), RADIO_SUCCESS);
    EXPECT_EQ(listed(), std::vector<std::u16string>{page().name});
    EXPECT_EQ(storedKey(1), FromHex(page().keyHex));
}

// An administrator's handheld of the code page, made and used with zn-wlan.
class DoubleByteFolder : public ::testing::TestWithParam<DoubleBytePage> {
protected:
    testsupport::TempFolder temp;
    const std::string dir = (temp / "handheld").string();
    Ran zn(std::vector<std::string> args) {
        args.insert(args.begin(), {"--device", dir});
        return RunZnWlan(args, temp.path());
    }
};

TEST_P(DoubleByteFolder, InitWithTheCodePageMakesAHandheldThatKeepsItsNames) {
    const std::string page = std::to_string(GetParam().page);
    const Ran made = RunZnWlan({"--json", "device", "init", dir, "--code-page", page}, temp.path());
    ASSERT_EQ(made.exit, 0) << Show(made);
    EXPECT_EQ(OneObject(made)["codePage"], GetParam().page);
    EXPECT_NE(testsupport::ReadBytes(temp / "handheld" / "device.json").find("\"codePage\": " + page), std::string::npos);

    const std::string name = sim::Utf16ToUtf8(GetParam().name);
    const std::string ssid = sim::Utf16ToUtf8(GetParam().ssid);
    const Ran added = zn({"add", name, "--ssid", ssid, "--ip", "10.0.0.7", "--mask", "255.0.0.0"});
    ASSERT_EQ(added.exit, 0) << Show(added);
    const nlohmann::json list = OneObject(zn({"--json", "list"}));
    EXPECT_NE(list.dump().find(name), std::string::npos) << list.dump();
    // The name's sixteen wide characters take 32 columns of a terminal, its SSID's "Lager-" and
    // two wide characters and a digit 11: the heading lines up with them.
    const Ran table = zn({"list"});
    const std::string heading = "   NAME" + std::string(28, ' ') + "  SSID" + std::string(7, ' ') + "  SECURITY  IPV4\n";
    EXPECT_EQ(table.out.substr(0, heading.size()), heading) << table.out;
    EXPECT_NE(table.out.find("   " + name + "  " + ssid + "  open      10.0.0.7/8\n"), std::string::npos) << table.out;
    ASSERT_EQ(zn({"export"}).exit, 0);
    const nlohmann::json backup = OneObject(zn({"--json", "backup", "show"}));
    EXPECT_EQ(backup["profiles"][0]["profile"], name) << backup.dump();
    EXPECT_EQ(backup["profiles"][0]["ssid"], ssid);
    EXPECT_EQ(backup["staticIp"][0]["profile"], name);

    // Sixteen characters fill the 32 bytes: a seventeenth is refused before the library runs.
    const std::u16string longer = std::u16string(GetParam().name) + GetParam().name[0];
    const Ran refused = zn({"add", sim::Utf16ToUtf8(longer), "--ssid", ssid});
    EXPECT_EQ(refused.exit, kExitUsage) << Show(refused);
    EXPECT_NE(refused.err.find("34 bytes in the device's code page " + page), std::string::npos) << refused.err;
}

TEST(DoubleByteFolderChoice, OnlyTheCodePagesOfTheHandheldsAreTaken) {
    testsupport::TempFolder temp;
    for (const char* page : {"437", "65001", "1259", "x"}) {
        const Ran refused = RunZnWlan({"device", "init", (temp / page).string(), "--code-page", page}, temp.path());
        EXPECT_EQ(refused.exit, kExitUsage) << page;
        EXPECT_NE(refused.err.find("874, 932, 936, 949, 950 and 1250 to 1258"), std::string::npos) << refused.err;
        EXPECT_FALSE(std::filesystem::exists(temp / page)) << page;
    }
}

INSTANTIATE_TEST_SUITE_P(CodePages, DoubleByteFolder, ::testing::ValuesIn(portable::kDoubleBytePages),
                         [](const ::testing::TestParamInfo<DoubleBytePage>& info) {
                             return std::string(info.param.label) + std::to_string(info.param.page);
                         });

INSTANTIATE_TEST_SUITE_P(CodePages, DoubleByteHandheld, ::testing::ValuesIn(portable::kDoubleBytePages),
                         [](const ::testing::TestParamInfo<DoubleBytePage>& info) {
                             return std::string(info.param.label) + std::to_string(info.param.page);
                         });

}  // namespace
