// The module gate, ZNAPIWLAN_Init and ZNAPIWLAN_Close, as an application sees them.
#include <atomic>
#include <chrono>
#include <thread>

#include "support/handheld.h"

namespace {

using testsupport::HandheldTest;
using testsupport::S;

constexpr const char* kDipSwitch = "QARN\\DIPSW";

// Every gated export with harmless arguments; each must answer 80 while the gate is closed.
std::vector<int32_t> CallEveryGatedExport() {
    CurrentApInfo info{};
    AddConfigInfo add{};
    ConfigNameList list{};
    int32_t count = 0, index = 0;
    char16_t name[33] = {};
    return {ZNAPIWLAN_ActiveConfig(u"x"),        ZNAPIWLAN_AddConfig(u"x", &add),
            ZNAPIWLAN_ConnectAP(u"x", u"", 0),    ZNAPIWLAN_DeleteConfig(u"x"),
            ZNAPIWLAN_ExportConfig(),             ZNAPIWLAN_GetAllConfigName(&count, &list),
            ZNAPIWLAN_GetCurrentAPInfo(&info),    ZNAPIWLAN_GetCurrentConfig(&index, name),
            ZNAPIWLAN_ImportConfig(),             ZNAPIWLAN_RadioDisable(),
            ZNAPIWLAN_RadioEnable(),              ZNAPIWLAN_RadioReconnect()};
}

struct GateCase {
    const char* what;
    std::vector<uint8_t> wifi;  // empty: no "Wifi" value
    bool keyPresent;
    int32_t initResult;
};

class GateTest : public HandheldTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateTest, InitOpensTheGateOnlyForServedModules) {
    const GateCase& c = GetParam();
    reg.deleteKey(kDipSwitch);
    if (c.keyPresent) reg.createKey(kDipSwitch);
    if (!c.wifi.empty()) reg.setValue(kDipSwitch, "Wifi", 4, c.wifi);

    EXPECT_EQ(ZNAPIWLAN_Init(), c.initResult);
    if (c.initResult == 1) {
        // An open gate lets the calls through: none of them answers 80.
        for (int32_t result : CallEveryGatedExport()) EXPECT_NE(result, MODULE_NOT_SUPPORTED);
    } else {
        for (int32_t result : CallEveryGatedExport()) EXPECT_EQ(result, MODULE_NOT_SUPPORTED);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, GateTest,
    ::testing::Values(GateCase{"kind0", {0, 0, 0, 0}, true, 1}, GateCase{"kind2", {2, 0, 0, 0}, true, 1},
                      GateCase{"kind1", {1, 0, 0, 0}, true, 0}, GateCase{"kind3", {3, 0, 0, 0}, true, 0},
                      // A one-byte 2 fills only the low byte of 0xFFFFFFFF: 0xFFFFFF02, not served.
                      GateCase{"oneByteTwo", {2}, true, 0}, GateCase{"noValue", {}, true, 1},
                      GateCase{"noKey", {}, false, 1}),
    [](const auto& info) { return std::string(info.param.what); });

// A closed gate answers 80 at once, whatever the device-wide profile lock does: here another
// thread holds it all along. (The holder gives it up by itself after a while, so that a gate
// checked behind the lock shows as a failure, not as a test that never ends.)
TEST_F(HandheldTest, AClosedGateAnswers80WhileAnotherThreadHoldsTheProfileLock) {
    std::atomic<bool> held{false}, done{false}, releasedBeforeDone{false};
    std::thread holder([&] {
        platform::MutexHandle lock = 0;
        const bool taken = platform::MutexOpen(S("ZN_WLanAPI profile changes").data(), &lock) && platform::MutexWait(lock);
        EXPECT_TRUE(taken);
        held = true;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        releasedBeforeDone = !done;
        if (taken) platform::MutexRelease(lock);
    });
    while (!held) std::this_thread::yield();
    for (int32_t result : CallEveryGatedExport()) EXPECT_EQ(result, MODULE_NOT_SUPPORTED);
    done = true;
    holder.join();
    EXPECT_FALSE(releasedBeforeDone);
}

TEST_F(HandheldTest, GatedExportsAnswer80AndTouchNothingBeforeInit) {
    const uint64_t changes = reg.changeCount;
    const std::size_t requests = device.radio.requests.size();
    for (int32_t result : CallEveryGatedExport()) EXPECT_EQ(result, MODULE_NOT_SUPPORTED);
    EXPECT_EQ(reg.changeCount, changes);
    EXPECT_EQ(device.radio.requests.size(), requests);
    EXPECT_TRUE(device.network.rebinds.empty());
    EXPECT_EQ(device.clock.now(), 0u);
}

TEST_F(HandheldTest, UngatedExportsWorkWithTheGateClosed) {
    reg.setDword(kDipSwitch, "Wifi", 1);
    EXPECT_EQ(ZNAPIWLAN_Init(), 0);
    EXPECT_EQ(ZNAPIWLAN_SetPower(9), 1);
    uint32_t power = 0;
    EXPECT_EQ(ZNAPIWLAN_GetPower(&power), 1);
    EXPECT_EQ(power, 9u);
    EXPECT_EQ(ZNAPIWLAN_Close(), 1);
    EXPECT_EQ(ZNAPIWLAN_ExportConfig(), MODULE_NOT_SUPPORTED);
}

TEST_F(HandheldTest, SecondInitFollowsAChangedSetting) {
    EXPECT_EQ(ZNAPIWLAN_Init(), 1);
    reg.setDword(kDipSwitch, "Wifi", 1);
    EXPECT_EQ(ZNAPIWLAN_Init(), 0);
    EXPECT_EQ(ZNAPIWLAN_RadioEnable(), MODULE_NOT_SUPPORTED);
    reg.setDword(kDipSwitch, "Wifi", 2);
    EXPECT_EQ(ZNAPIWLAN_Init(), 1);
    EXPECT_NE(ZNAPIWLAN_GetCurrentConfig(nullptr, std::vector<char16_t>(33).data()), MODULE_NOT_SUPPORTED);
}

TEST_F(HandheldTest, CloseKeepsTheGateOpen) {
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    EXPECT_EQ(ZNAPIWLAN_Close(), 1);
    char16_t name[33] = {};
    int32_t index = -5;
    EXPECT_EQ(ZNAPIWLAN_GetCurrentConfig(&index, name), RADIO_SUCCESS);
}

}  // namespace
