// ZNAPIWLAN_GetCurrentAPInfo as an application sees it, and the status query behind it:
// the driver's answer, completed from the profile store and the network stack.
#include <array>
#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "driver/radio_status.h"
#include "sim/radio_status.h"
#include "support/handheld.h"

namespace {

using testsupport::HandheldTest;
using testsupport::kConfigsKey;
using testsupport::U;

constexpr uint32_t kGetStatus = 0xFFFEDA44;
constexpr const char* kSupplicantKey = "SOFTWARE\\SDC\\Supplicant";
constexpr const char* kThirdPartyKey = "Comm\\SDCCF10G1\\Parms\\Configs\\ThirdPartyConfig";
constexpr const char* kParmsKey = "Comm\\SDCCF10G1\\Parms";

using Mac = std::array<uint8_t, 6>;
using Ip = std::array<uint8_t, 4>;

// The number takes at least two digits, as in the driver's own key names: 3 gives Config03.
std::string ProfileKey(int n) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s\\Config%02d", kConfigsKey, n);
    return buffer;
}

// A text of N or more characters fills the field to its last byte and leaves no terminator, and a
// shorter one is followed by zeros. A test that needs a terminated field must therefore pass fewer
// than N characters.
template <std::size_t N>
void PutText(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), text.size() < N ? text.size() : N);
}

// A C array handed to EXPECT_EQ would be compared by address. The copy in a std::array compares by
// content and prints its bytes when a test fails.
template <std::size_t N>
std::array<uint8_t, N> Bytes(const uint8_t (&field)[N]) {
    std::array<uint8_t, N> out;
    std::memcpy(out.data(), field, N);
    return out;
}

// A status record as the driver would send it, with figures a test can recognise.
sim::RadioStatus DriverRecord() {
    sim::RadioStatus record;
    // apMac and apIp are not set below, so they stay zero: the record reports no access point
    // until a test writes an apMac into it.
    std::memset(&record, 0, sizeof record);
    record.state.set(3);
    PutText(record.profileName, "DriverProfile");
    const Mac clientMac{0x00, 0x17, 0x23, 0xAA, 0xBB, 0xCC};
    std::memcpy(record.clientMac, clientMac.data(), 6);
    const Ip clientIp{192, 168, 1, 50};
    std::memcpy(record.clientIp, clientIp.data(), 4);
    PutText(record.clientName, "DriverClient");
    record.eapType.set(6);
    record.driverValue1.set(11);
    record.driverValue2.set(22);
    record.driverValue3.set(-33);
    record.driverValue4.set(44);
    // Differs from the 0x00030105 that the status shows when there is no driver, so a test can
    // tell which of the two sources a reported version came from.
    record.driverVersion.setUnsigned(0x00040000);
    record.driverValue5.set(55);
    record.driverValue6.set(66);
    record.driverValue7.set(77);
    return record;
}

// Takes the first 131 bytes of the record, the same length as the payload that the query sends to
// the driver.
std::array<uint8_t, 131> Image(const sim::RadioStatus& record) {
    std::array<uint8_t, 131> image;
    std::memcpy(image.data(), &record, image.size());
    return image;
}

class ApInfoTest : public HandheldTest {
protected:
    // After a Close and a fresh load the export answers MODULE_NOT_SUPPORTED, so the tests here
    // need a library that has been initialised first.
    void SetUp() override { ASSERT_EQ(ZNAPIWLAN_Init(), 1); }

    // An argument left out is neither written nor deleted, so a value stored earlier under the
    // same key stays. The call leaves "NumConfigs" and "ActiveConfig" alone; a test that wants the
    // profile to be the active one sets them itself.
    void storeProfile(int n, const std::string& name, std::optional<std::string> clientName = std::nullopt,
                      std::optional<uint32_t> eapType = std::nullopt) {
        reg.setString(ProfileKey(n), "ConfigName", name);
        if (clientName) reg.setString(ProfileKey(n), "ClientName", *clientName);
        if (eapType) reg.setDword(ProfileKey(n), "EAPType", *eapType);
    }
    // The image stays in force for later queries until another one replaces it, so one call can
    // serve both status() and query() over a whole table of cases.
    void answer(const sim::RadioStatus& record) { device.world.statusOverride = Image(record); }
    // The driver answers with an access point, or without one.
    void answerWithAccessPoint(bool accessPoint) {
        sim::RadioStatus record = DriverRecord();
        // A non-zero apMac is what makes the library look for the adapter's address; without it
        // the zeros of DriverRecord remain.
        if (accessPoint) {
            const Mac apMac{0x00, 0x17, 0x9A, 0x01, 0x02, 0x03};
            std::memcpy(record.apMac, apMac.data(), 6);
        }
        answer(record);
    }

    CurrentApInfo query() {
        CurrentApInfo info;
        // A field that the library forgets to write keeps 0x5A in its bytes and so fails a
        // comparison with zero or with the expected text.
        std::memset(&info, 0x5A, sizeof info);
        EXPECT_EQ(ZNAPIWLAN_GetCurrentAPInfo(&info), RADIO_SUCCESS);
        return info;
    }
    // Calls the step behind the export directly. The tests check the client name, the EAP type and
    // the driver version on this record.
    znwlan::RadioStatus status() {
        znwlan::RadioStatus record;
        std::memset(&record, 0x5A, sizeof record);
        EXPECT_EQ(znwlan::GetRadioStatus(&record), RADIO_SUCCESS);
        return record;
    }
};

TEST_F(ApInfoTest, ANullRecordFailsBehindTheGateAndSendsNothing) {
    EXPECT_EQ(ZNAPIWLAN_GetCurrentAPInfo(nullptr), RADIO_FAIL);
    EXPECT_EQ(znwlan::GetRadioStatus(nullptr), RADIO_FAIL);
    EXPECT_TRUE(device.radio.requests.empty());
    ZNAPIWLAN_Close();
    testsupport::ResetLibraryForLoad();
    // The same null pointer now gives MODULE_NOT_SUPPORTED instead of RADIO_FAIL, which shows that
    // the gate is checked before the argument.
    EXPECT_EQ(ZNAPIWLAN_GetCurrentAPInfo(nullptr), MODULE_NOT_SUPPORTED);
}

TEST_F(ApInfoTest, TheQueryReachesTheDriverAsA135ByteQuery) {
    query();
    ASSERT_EQ(device.radio.requests.size(), 1u);
    EXPECT_EQ(device.radio.requests[0].code, kGetStatus);
    EXPECT_EQ(device.radio.requests[0].word, 0u);
    EXPECT_EQ(device.radio.requests[0].payload.size(), 131u);
    // One open and one close for one query: the library does not keep the driver open after it has
    // its answer.
    EXPECT_EQ(device.radio.opens, 1u);
    EXPECT_EQ(device.radio.closes, 1u);
}

struct NoDriverCase {
    const char* what;
    std::optional<uint32_t> activeConfig;
    const char* profileName;
    const char* clientName;
    int32_t eapType;
};

// With the driver absent the call still succeeds. State, addresses and values are zero, while the
// profile name, client name and EAP type come from the active profile. An active index of 0, or
// none at all, selects ThirdPartyConfig, which gives its own key name as the profile name and an
// EAP type of 0.
TEST_F(ApInfoTest, WithNoDriverOnlyTheStoreAndTheRegistrysDriverVersionSpeak) {
    reg.setDword(kConfigsKey, "NumConfigs", 3);
    // Not the active profile in any case: its name would show up if the library took the first
    // profile instead of the active one.
    storeProfile(1, "Warehouse");
    storeProfile(3, "Dock-3", std::string("Scanner-12"), 2u);
    reg.setString(kThirdPartyKey, "ClientName", "TP-Client");
    device.radio.present = false;
    const NoDriverCase cases[] = {
        {"numbered profile", 3u, "Dock-3", "Scanner-12", 2},
        {"third-party settings", 0u, "ThirdPartyConfig", "TP-Client", 0},
        {"no active index", std::nullopt, "ThirdPartyConfig", "TP-Client", 0},
    };
    for (const NoDriverCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Deleted first so that the index of the case before does not carry over into the case
        // that has none.
        reg.deleteValue(kConfigsKey, "ActiveConfig");
        if (c.activeConfig) reg.setDword(kConfigsKey, "ActiveConfig", *c.activeConfig);

        const CurrentApInfo info = query();
        EXPECT_EQ(U(info.statusText), "NOT_INSERTED");
        EXPECT_EQ(U(info.profileName), c.profileName);
        EXPECT_EQ(Bytes(info.clientMac), Mac{});
        EXPECT_EQ(Bytes(info.clientIp), Ip{});
        EXPECT_EQ(Bytes(info.apMac), Mac{});
        EXPECT_EQ(Bytes(info.apIp), Ip{});
        EXPECT_EQ(info.driverValue3, 0.0);
        for (int32_t value : {info.driverValue1, info.driverValue2, info.driverValue4, info.driverValue5,
                              info.driverValue6, info.driverValue7})
            EXPECT_EQ(value, 0);

        const znwlan::RadioStatus record = status();
        EXPECT_EQ(record.state.get(), 0);
        EXPECT_STREQ(record.clientName, c.clientName);
        EXPECT_EQ(record.eapType.get(), c.eapType);
        // The test does not set this version itself; it is the "DriverVersion" that the device's
        // registry already holds under the Parms key.
        EXPECT_EQ(record.driverVersion.getUnsigned(), 0x00030105u);
    }
    EXPECT_TRUE(device.radio.requests.empty());

    reg.deleteValue(kParmsKey, "DriverVersion");
    // A missing "DriverVersion" gives 0, and the query does not fail because of it.
    EXPECT_EQ(status().driverVersion.getUnsigned(), 0u);
}

struct StateCase {
    int32_t state;
    const char* text;
};

// States 0 to 6 have fixed texts, and the neighbours on both sides, -1 and 7, are already errors.
// INT32_MIN gives the longest text: "ERROR:" and 11 characters of number make 17, well within the
// field of 32.
TEST_F(ApInfoTest, EveryStateHasItsTextAndOthersAreReportedAsErrorsWithTheirNumber) {
    const StateCase cases[] = {
        {0, "NOT_INSERTED"}, {1, "NOT_ASSOCIATED"}, {2, "ASSOCIATED"}, {3, "AUTHENTICATED"},
        {4, "FCCTEST"},      {5, "SDC"},            {6, "Externally Disabled"},
        {7, "ERROR:7"},      {-1, "ERROR:-1"},      {INT32_MIN, "ERROR:-2147483648"},
    };
    for (const StateCase& c : cases) {
        device.world.stateOverride = c.state;
        const CurrentApInfo info = query();
        EXPECT_EQ(U(info.statusText), c.text) << c.state;
        // The whole field is written: nothing of the caller's bytes survives the text.
        for (std::size_t i = std::strlen(c.text); i < 32; ++i) EXPECT_EQ(info.statusText[i], 0) << c.state;
    }
}

struct ValueCase {
    uint32_t driverValue3;
    double reported;
};

// The fraction of a double has 20 bits in its high word and 32 in its low word. For 1048577, which
// is 2^20 + 1, the 20 bits below the highest one just fill the high word. For 2097153, which is
// 2^21 + 1, there are 21, and the last falls into the low word. A conversion that handles the two
// words separately has to get both right.
TEST_F(ApInfoTest, TheDriversValuesAndAddressesArePassedOnAndTheThirdIsTakenAsSigned) {
    const ValueCase cases[] = {
        {0xFFFFFFFFu, -1.0}, {0x80000000u, -2147483648.0}, {0x7FFFFFFFu, 2147483647.0}, {0u, 0.0},
        // Every place of the highest bit, on both sides of the fraction's two words.
        {1u, 1.0}, {3u, 3.0}, {0x00100001u, 1048577.0}, {0x00200001u, 2097153.0}, {0x12345678u, 305419896.0},
        {0xEDCBA988u, -305419896.0}, {0x80000001u, -2147483647.0}, {0x40000000u, 1073741824.0}};
    for (const ValueCase& c : cases) {
        sim::RadioStatus record = DriverRecord();
        record.driverValue3.setUnsigned(c.driverValue3);
        // Set while apMac stays zero: the access point's IP address is passed on even when no
        // access point is reported.
        const Ip apIp{10, 9, 8, 7};
        std::memcpy(record.apIp, apIp.data(), 4);
        answer(record);

        const CurrentApInfo info = query();
        // A double holds each 32-bit integer exactly, so the comparison needs no tolerance.
        EXPECT_EQ(info.driverValue3, c.reported) << c.driverValue3;
        EXPECT_EQ(info.driverValue1, 11);
        EXPECT_EQ(info.driverValue2, 22);
        EXPECT_EQ(info.driverValue4, 44);
        EXPECT_EQ(info.driverValue5, 55);
        EXPECT_EQ(info.driverValue6, 66);
        EXPECT_EQ(info.driverValue7, 77);
        EXPECT_EQ(U(info.statusText), "AUTHENTICATED");
        EXPECT_EQ(Bytes(info.clientMac), (Mac{0x00, 0x17, 0x23, 0xAA, 0xBB, 0xCC}));
        EXPECT_EQ(Bytes(info.clientIp), (Ip{192, 168, 1, 50}));
        EXPECT_EQ(Bytes(info.apMac), Mac{});
        EXPECT_EQ(Bytes(info.apIp), apIp);
    }
}

struct AddressCase {
    const char* what;
    bool accessPoint;                     // the driver reports one (non-zero apMac)
    std::optional<std::string> supplicantDriver;  // none: no "Driver" value
    std::vector<sim::NetworkStack::Adapter> adapters;
    Ip clientIp;
};

// The library compares the whole "Driver" name with the start of each adapter's name, ignoring
// case, and takes the first match. "SDCSD40N1" therefore matches "sdcsd40n1x" but not the shorter
// "SDCSD40". Where no adapter matches, the driver's address stays.
TEST_F(ApInfoTest, WhileAnAccessPointIsReportedTheAdaptersAddressReplacesTheDriversClientIp) {
    const Ip driver{192, 168, 1, 50};
    const sim::NetworkStack::Adapter radio{"SDCSD40N1", "10.0.0.17"};
    // The radio comes first, so a search of even part of this list would find it. That the
    // driver's address is still expected shows that a list too big for the buffer is not used at
    // all.
    const std::vector<sim::NetworkStack::Adapter> fiveAdapters{
        radio, {"PCI\\E1000", "1.1.1.1"}, {"USB-RNDIS", "2.2.2.2"}, {"PPP1", "3.3.3.3"}, {"VPN", "4.4.4.4"}};
    // Drops only the last adapter. The radio is in both lists, so the number of entries alone
    // decides between the two results.
    const std::vector<sim::NetworkStack::Adapter> fourAdapters(fiveAdapters.begin(), fiveAdapters.end() - 1);
    // With its terminator this takes 221 characters, so it can still be read into the 240, and is
    // then cut to 199. A name of 240 needs 241 and cannot be read, which leads to the default
    // "SDC".
    const std::string longName(220, 'N');
    const AddressCase cases[] = {
        {"access point, adapter found", true, "SDCSD40N1", {radio}, {10, 0, 0, 17}},
        {"no access point", false, "SDCSD40N1", {radio}, driver},
        {"driver name is a prefix, in any case", true, "SDCSD40N1", {{"sdcsd40n1x", "10.0.0.17"}}, {10, 0, 0, 17}},
        {"first match in list order wins",
         true,
         "SDCSD40N1",
         {{"PCI\\E1000", "1.1.1.1"}, {"SDCSD40N1X", "10.0.0.17"}, {"sdcsd40n1", "10.0.0.99"}},
         {10, 0, 0, 17}},
        {"adapter name shorter than the driver name", true, "SDCSD40N1", {{"SDCSD40", "10.0.0.17"}}, driver},
        {"no adapter of that name", true, "SDCSD40N1", {{"PCI\\E1000", "1.1.1.1"}}, driver},
        {"no Driver value: SDC", true, std::nullopt, {{"PCI\\E1000", "1.1.1.1"}, {"sdcCF10G", "10.1.2.3"}}, {10, 1, 2, 3}},
        {"one-character Driver value: SDC", true, "X", {{"X1", "1.1.1.1"}, {"SDC", "10.1.2.3"}}, {10, 1, 2, 3}},
        {"empty Driver value: SDC", true, "", {{"Sdc-wlan", "10.1.2.3"}}, {10, 1, 2, 3}},
        {"two characters are enough", true, "XY", {{"SDC", "1.1.1.1"}, {"xy0", "10.1.2.3"}}, {10, 1, 2, 3}},
        {"Driver value over 199 characters is cut to 199",
         true,
         longName,
         {{std::string(199, 'N') + "-adapter", "10.1.2.3"}},
         {10, 1, 2, 3}},
        // The value is read into 240 wide characters, terminator included.
        {"Driver value too long to read: SDC",
         true,
         std::string(240, 'N'),
         {{std::string(240, 'N'), "1.1.1.1"}, {"SDC1", "10.1.2.3"}},
         {10, 1, 2, 3}},
        {"four adapters fit the 3000 bytes", true, "SDCSD40N1", fourAdapters, {10, 0, 0, 17}},
        {"five adapters do not", true, "SDCSD40N1", fiveAdapters, driver},
        {"no adapter at all", true, "SDCSD40N1", {}, driver},
        {"parts keep their low 8 bits", true, "SDCSD40N1", {{"SDCSD40N1", "300.1.2.3"}}, {44, 1, 2, 3}},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the cases with no "Driver" value would read the one stored by the case
        // before.
        reg.deleteValue(kSupplicantKey, "Driver");
        if (c.supplicantDriver) reg.setString(kSupplicantKey, "Driver", *c.supplicantDriver);
        device.network.adapters = c.adapters;
        answerWithAccessPoint(c.accessPoint);
        EXPECT_EQ(Bytes(query().clientIp), c.clientIp);
    }
}

TEST_F(ApInfoTest, TheSupplicantsDriverNameStaysWithinItsBuffer) {
    const std::string name(220, 'N');
    reg.setString(kSupplicantKey, "Driver", name);
    // The function may use 200 bytes, for 199 characters and a terminator. The last byte is a
    // guard that has to keep its 0x5A.
    char buffer[201];
    std::memset(buffer, 0x5A, sizeof buffer);
    znwlan::GetSupplicantDriverName(buffer);
    // The string ends at the first zero, so this also proves that the terminator is at index 199.
    EXPECT_EQ(std::string(buffer), std::string(199, 'N'));
    EXPECT_EQ(buffer[200], 0x5A);
}

struct NameCase {
    std::string stored;
    std::string reported;
};

// The reported field has 33 elements, so a name of 32 characters fits whole with its terminator,
// and a longer one loses everything from its 33rd character on.
TEST_F(ApInfoTest, TheActiveProfilesNameFillsAtMostTheWholeField) {
    reg.setDword(kConfigsKey, "NumConfigs", 1);
    reg.setDword(kConfigsKey, "ActiveConfig", 1);
    const std::string full(32, 'P');
    const NameCase cases[] = {{full, full}, {full + "-and-more", full}, {"Dock", "Dock"}};
    for (const NameCase& c : cases) {
        // Overwrites the "ConfigName" of the same profile in each round.
        storeProfile(1, c.stored);
        const CurrentApInfo info = query();
        EXPECT_EQ(U(info.profileName), c.reported) << c.stored;
        for (std::size_t i = c.reported.size(); i < 33; ++i) EXPECT_EQ(info.profileName[i], 0) << c.stored;
    }
}

TEST_F(ApInfoTest, TheDriversUnterminatedProfileNameIsCutWhenTheStoreHasNone) {
    reg.setDword(kConfigsKey, "ActiveConfig", 4);  // no Config04: its name cannot be read
    sim::RadioStatus record = DriverRecord();
    // Both names are filled to the last byte, so nothing inside these fields tells the library
    // where they end.
    std::memset(record.profileName, 'D', sizeof record.profileName);
    std::memset(record.clientName, 'C', sizeof record.clientName);
    answer(record);
    EXPECT_EQ(U(query().profileName), std::string(32, 'D'));
    const znwlan::RadioStatus completed = status();
    // Read as a C string: the library must have put a zero after the 32nd character, or the text
    // would run on into the bytes behind it.
    EXPECT_EQ(std::string(completed.profileName), std::string(32, 'D'));
    // The driver's own client name is dropped even though the active profile cannot be read to
    // supply another.
    EXPECT_STREQ(completed.clientName, "");
}

TEST_F(ApInfoTest, TheLibraryWritesEveryFieldAndLeavesTheCallersTailPaddingAlone) {
    // An access point together with a matching adapter makes the library replace the client
    // address as well, so the bytes of that path are covered too.
    answerWithAccessPoint(true);
    device.network.adapters = {{"SDCSD40N1", "10.0.0.17"}};
    std::vector<std::vector<uint8_t>> results;
    // A field left unwritten would hold 0x00 in one round and 0xFF in the other, and the two
    // results would differ.
    for (uint8_t fill : {uint8_t(0x00), uint8_t(0xFF)}) {
        CurrentApInfo info;
        std::memset(&info, fill, sizeof info);
        ASSERT_EQ(ZNAPIWLAN_GetCurrentAPInfo(&info), RADIO_SUCCESS);
        const auto* bytes = reinterpret_cast<const uint8_t*>(&info);
        EXPECT_EQ(bytes[182], fill);
        EXPECT_EQ(bytes[183], fill);
        // Stops before bytes 182 and 183, the padding, which differ between the rounds on purpose.
        results.emplace_back(bytes, bytes + 182);
    }
    // Written bytes do not depend on what the caller left in the record.
    EXPECT_EQ(results[0], results[1]);
}

struct CompletionCase {
    const char* what;
    std::optional<uint32_t> activeConfig;
    const char* profileName;
    const char* clientName;
    int32_t eapType;
};

// With a numbered profile active, the client name and EAP type start empty and are filled only
// from what the profile stores, so the driver's "DriverClient" and 6 do not show through. The
// profile name works the other way: the driver's stays when the store has none, as for indexes 5
// and 25. ThirdPartyConfig replaces the two names but keeps the EAP type 6. Client names are cut
// to 16 characters: "Client-name-of-20chr" becomes "Client-name-of-2".
TEST_F(ApInfoTest, ClientNameAndEapTypeComeFromTheActiveProfileOrStartEmpty) {
    reg.setDword(kConfigsKey, "NumConfigs", 3);
    storeProfile(1, "Long-client", std::string("Client-name-of-20chr"), 1u);
    storeProfile(2, "Name-only");
    storeProfile(3, "Dock-3", std::string("Rugged-07"), 2u);
    reg.setString(kThirdPartyKey, "ClientName", "ThirdParty-client-20");
    answer(DriverRecord());  // eapType 6, clientName "DriverClient", profileName "DriverProfile"
    const CompletionCase cases[] = {
        {"numbered profile", 3u, "Dock-3", "Rugged-07", 2},
        {"client name over 16 characters", 1u, "Long-client", "Client-name-of-2", 1},
        {"profile with no client name or EAP type", 2u, "Name-only", "", 0},
        {"profile that cannot be read", 5u, "DriverProfile", "", 0},
        {"index outside the list", 25u, "DriverProfile", "", 0},
        {"third-party settings keep the driver's EAP type", 0u, "ThirdPartyConfig", "ThirdParty-clien", 6},
        {"no active index", std::nullopt, "ThirdPartyConfig", "ThirdParty-clien", 6},
    };
    for (const CompletionCase& c : cases) {
        SCOPED_TRACE(c.what);
        reg.deleteValue(kConfigsKey, "ActiveConfig");
        if (c.activeConfig) reg.setDword(kConfigsKey, "ActiveConfig", *c.activeConfig);
        const znwlan::RadioStatus record = status();
        EXPECT_STREQ(record.profileName, c.profileName);
        EXPECT_STREQ(record.clientName, c.clientName);
        EXPECT_EQ(record.eapType.get(), c.eapType);
        EXPECT_EQ(record.driverVersion.getUnsigned(), 0x00040000u);  // the driver's, not the registry's
        // The export must show the same profile name as the status record behind it.
        EXPECT_EQ(U(query().profileName), c.profileName);
    }
}

// No client name is stored by this test, and the driver's "DriverClient" must not appear in its
// place.
TEST_F(ApInfoTest, ThirdPartyClientNameWithNoValueIsEmpty) {
    answer(DriverRecord());
    EXPECT_STREQ(status().clientName, "");
}

struct ConnectionCase {
    const char* what;
    bool activeBefore;  // "ActiveConfig" 1 stored beforehand
    const char16_t* key;
    // Does not tell whether the access point let the radio in: a wrong key gives RADIO_SUCCESS
    // too, and only the status text, "ASSOCIATED" instead of "AUTHENTICATED", shows the
    // difference.
    int32_t connectResult;
    const char* statusText;
    Ip apIp;
    Ip clientIp;
};

TEST_F(ApInfoTest, AfterConnectingTheReportShowsTheAccessPointThatLetTheHandheldIn) {
    const Mac office{0x00, 0x17, 0x9A, 0x10, 0x20, 0x30};
    const ConnectionCase cases[] = {
        // The rebind gives the adapter the access point's lease.
        {"right key", true, u"correct horse battery", RADIO_SUCCESS, "AUTHENTICATED", {10, 0, 0, 1}, {10, 0, 0, 17}},
        // From the third-party configuration the call ends before the rebind; the radio joined
        // all the same, and its adapter asked for the lease at media connect.
        {"right key, power cycle", false, u"correct horse battery", RADIO_POWER_CYCLE_NEEDED, "AUTHENTICATED",
         {10, 0, 0, 1}, {10, 0, 0, 17}},
        {"wrong key", true, u"wrong horse", RADIO_SUCCESS, "ASSOCIATED", {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const ConnectionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round has to start from the same store, without the profile and the active index
        // that an earlier connection may have left.
        reg.deleteKey(ProfileKey(1));
        reg.setDword(kConfigsKey, "NumConfigs", 0);
        reg.deleteValue(kConfigsKey, "ActiveConfig");
        // Points at Config01, which has just been deleted. The index only keeps the call from
        // starting out in the third-party configuration.
        if (c.activeBefore) reg.setDword(kConfigsKey, "ActiveConfig", 1);
        device.network.adapters = {{"SDCSD40N1", "0.0.0.0"}};

        ASSERT_EQ(ZNAPIWLAN_ConnectAP(u"ZN-Office", c.key, 2), c.connectResult);
        const CurrentApInfo info = query();
        EXPECT_EQ(U(info.statusText), c.statusText);
        EXPECT_EQ(U(info.profileName), "ZN-Office");
        // Holds for the wrong key as well: the radio is associated with this access point but gets
        // neither its IP address nor a lease.
        EXPECT_EQ(Bytes(info.apMac), office);
        EXPECT_EQ(Bytes(info.apIp), c.apIp);
        EXPECT_EQ(Bytes(info.clientIp), c.clientIp);
        EXPECT_EQ(Bytes(info.clientMac), (Mac{0x00, 0x17, 0x23, 0x5A, 0x01, 0x02}));
        EXPECT_EQ(info.driverValue3, -52.0);
    }
}

}  // namespace
