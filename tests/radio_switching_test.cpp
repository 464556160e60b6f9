// RadioOff and RadioOn: the state stored before the driver is ordered, the bounded wait for
// the supplicant, the pause after a refused switch and the guard against overlapping
// switches, as the driver and the virtual clock see them.
#include <optional>
#include <string>
#include <vector>

#include "driver/radio_switching.h"
#include "support/driver_commands.h"
#include "support/handheld.h"

namespace {

using testsupport::Apply;
using testsupport::Commands;
using testsupport::HandheldTest;
using testsupport::kConfigsKey;
using testsupport::Sent;
using testsupport::SetRadio;

constexpr const char* kGlobalConfig = "Comm\\SDCCF10G1\\Parms\\Configs\\GlobalConfig";

std::string ProfileKey(int n) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s\\Config%02d", kConfigsKey, n);
    return buffer;
}

class RadioSwitchingTest : public HandheldTest {
protected:
    void SetUp() override { ASSERT_EQ(ZNAPIWLAN_Init(), 1); }

    // Runs one switch and reports how long it took on the clock.
    uint64_t timed(bool on, znwlan::RadioResult expected) {
        const uint64_t start = device.clock.now();
        EXPECT_EQ(on ? znwlan::RadioOn() : znwlan::RadioOff(), expected);
        EXPECT_FALSE(znwlan::RadioSwitchingUnderWay());
        return device.clock.now() - start;
    }
    void supplicantReports(std::optional<uint32_t> running) {
        reg.deleteValue(kGlobalConfig, "suppRunning");
        if (running) reg.setDword(kGlobalConfig, "suppRunning", *running);
    }
};

struct SupplicantCase {
    const char* what;
    bool on;
    std::optional<uint32_t> suppRunning;    // before the switch; none: no value
    std::optional<uint32_t> followDelayMs;  // none: the supplicant never follows
    uint64_t reads;
    uint64_t durationMs;
};

TEST_F(RadioSwitchingTest, TheSupplicantIsAwaitedWithinTwentyFiveReads) {
    const SupplicantCase cases[] = {
        {"on, already running", true, 1u, 800u, 1, 2000},
        {"off, already stopped", false, 0u, 800u, 1, 50},
        {"off, stops after 800 ms", false, 1u, 800u, 9, 850},
        {"on, starts after 800 ms", true, 0u, 800u, 9, 2800},
        {"off, seen at the 24th read", false, 1u, 2300u, 24, 2350},
        {"off, seen only after the long pause", false, 1u, 2301u, 25, 4450},
        {"off, never stops", false, 1u, std::nullopt, 25, 4550},
        {"on, never starts", true, 0u, std::nullopt, 25, 6500},
        {"off, no value", false, std::nullopt, std::nullopt, 25, 4550},
        {"on, no value", true, std::nullopt, std::nullopt, 25, 6500},
    };
    for (const SupplicantCase& c : cases) {
        SCOPED_TRACE(c.what);
        supplicantReports(c.suppRunning);
        device.supplicant.followDelayMs = c.followDelayMs;
        device.radio.requests.clear();
        const uint64_t readsBefore = reg.queriesOf("suppRunning");

        EXPECT_EQ(timed(c.on, RADIO_SUCCESS), c.durationMs);
        EXPECT_EQ(reg.queriesOf("suppRunning") - readsBefore, c.reads);
        const int32_t state = c.on ? 1 : 0;
        EXPECT_EQ(Commands(device.radio), (std::vector<Sent>{Apply(-1), SetRadio(state)}));
        EXPECT_EQ(reg.dword(kGlobalConfig, "RadioState"), uint32_t(state));
        EXPECT_FALSE(reg.value(kConfigsKey, "ActiveConfig"));
    }
}

// Settings written by other software may fail the check that guards the whole record; the
// switch still takes effect, and of the record only RadioState is stored.
struct UncheckedCase {
    const char* what;
    const char* name;
    uint32_t value;
    std::vector<Sent> beforeSwitch;  // what the driver is told of the settings
};

TEST_F(RadioSwitchingTest, StoredSettingsThatFailTheirCheckStayAsTheyAreButRadioStateFollowsTheSwitch) {
    const UncheckedCase cases[] = {
        {"Frag below its bounds", "Frag", 100, {}},
        {"TxDiversity 2", "TxDiversity", 2, {}},
        {"PingPayload not a size", "PingPayload", 48, {}},
        {"negative authTimeout", "authTimeout", 0xFFFFFFFF, {}},
        // A first word that reads as the command marker is passed on as the command it looks like.
        {"Frag reads as the command marker", "Frag", 0x5A4E434D, {{0xFFFEDA45, 0x5A4E434D}}},
    };
    device.supplicant.followDelayMs = 0;
    for (const UncheckedCase& c : cases) {
        for (const bool on : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (on ? ", on" : ", off"));
            reg.deleteKey(kGlobalConfig);
            reg.setDword(kGlobalConfig, c.name, c.value);
            reg.setDword(kGlobalConfig, "RoamTrigger", 80);
            reg.setDword(kGlobalConfig, "RadioState", on ? 0 : 1);
            reg.setDword(kGlobalConfig, "suppRunning", on ? 0 : 1);
            device.world.setRadio(on ? 0 : 1);
            device.radio.requests.clear();

            EXPECT_EQ(timed(on, RADIO_SUCCESS), on ? 2000u : 50u);
            // The driver is not told to apply settings that were not stored.
            std::vector<Sent> commands = c.beforeSwitch;
            commands.push_back(SetRadio(on ? 1 : 0));
            EXPECT_EQ(Commands(device.radio), commands);
            EXPECT_EQ(device.world.radioOn(), on);
            EXPECT_EQ(reg.dword(kGlobalConfig, "RadioState"), on ? 1u : 0u);
            EXPECT_EQ(reg.dword(kGlobalConfig, c.name), c.value);
            EXPECT_EQ(reg.dword(kGlobalConfig, "RoamTrigger"), 80u);
            EXPECT_EQ(reg.valueNames(kGlobalConfig).size(), 4u);
        }
    }
}

struct RefusalCase {
    const char* what;
    bool on;
    bool present;  // false: "SSI1:" cannot be opened
    std::optional<uint32_t> activeConfig;
    std::vector<Sent> commands;
    std::optional<uint32_t> activeAfter;
};

TEST_F(RadioSwitchingTest, ARefusedSwitchFailsAfterThreeSecondsAndSwitchingOnReactivatesTheActiveProfile) {
    reg.setDword(kConfigsKey, "NumConfigs", 2);
    reg.setString(ProfileKey(1), "ConfigName", "Warehouse");
    reg.setString(ProfileKey(2), "ConfigName", "Dock");
    const RefusalCase cases[] = {
        {"off refused", false, true, 2u, {Apply(-1), SetRadio(0)}, 2u},
        {"off, no driver", false, false, 2u, {}, 2u},
        {"on refused, profile 2 active", true, true, 2u, {Apply(-1), SetRadio(1), Apply(2)}, 2u},
        {"on refused, third-party settings active", true, true, 0u, {Apply(-1), SetRadio(1), Apply(0)}, 0u},
        {"on refused, no active index", true, true, std::nullopt, {Apply(-1), SetRadio(1), Apply(0)}, 0u},
        {"on refused, active profile has no name", true, true, 3u, {Apply(-1), SetRadio(1)}, 3u},
        {"on, no driver", true, false, 2u, {}, 2u},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        reg.deleteValue(kConfigsKey, "ActiveConfig");
        if (c.activeConfig) reg.setDword(kConfigsKey, "ActiveConfig", *c.activeConfig);
        reg.setDword(kGlobalConfig, "RadioState", c.on ? 0 : 1);
        device.radio.present = c.present;
        device.radio.refuseAll = true;
        device.radio.requests.clear();
        const uint64_t readsBefore = reg.queriesOf("suppRunning");

        EXPECT_EQ(timed(c.on, RADIO_FAIL), 3000u);
        EXPECT_EQ(Commands(device.radio), c.commands);
        // The state asked for stays stored, and the supplicant is not waited for.
        EXPECT_EQ(reg.dword(kGlobalConfig, "RadioState"), c.on ? 1u : 0u);
        EXPECT_EQ(reg.queriesOf("suppRunning"), readsBefore);
        EXPECT_EQ(reg.dword(kConfigsKey, "ActiveConfig"), c.activeAfter);
        EXPECT_FALSE(reg.value(kConfigsKey, "PowerCycled"));
    }
}

struct OverlapCase {
    const char* what;
    std::optional<uint32_t> followDelayMs;
    uint64_t secondSwitchAt;  // when the second sequence orders the driver
    uint64_t firstEnds;
    uint64_t secondEnds;
};

TEST_F(RadioSwitchingTest, ASecondSwitchWaitsForTheFirstAtMostTwoAndAHalfSeconds) {
    const OverlapCase cases[] = {
        // The first is still polling after 2.5 s: the second goes on regardless.
        {"supplicant never follows", std::nullopt, 3000, 4550, 7550},
        // The first ends at 850; the second sees the flag clear at its next look.
        {"supplicant follows after 800 ms", 800u, 900, 850, 950},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.what);
        reg.setDword(kGlobalConfig, "suppRunning", 1);
        device.supplicant.followDelayMs = c.followDelayMs;
        std::vector<uint64_t> switchTimes;
        device.radio.onSetRadio = [this, &switchTimes](uint32_t state) {
            switchTimes.push_back(device.clock.now());
            device.world.setRadio(state);
        };
        const uint64_t start = device.clock.now();
        znwlan::RadioResult first = -1, second = -1;
        uint64_t firstEnds = 0, secondEnds = 0;
        {
            sim::Clock::Participant other(device.clock, [&] {
                device.clock.sleep(500);  // the first is polling by now
                second = znwlan::RadioOff();
                secondEnds = device.clock.now() - start;
            });
            first = znwlan::RadioOff();
            firstEnds = device.clock.now() - start;
        }
        EXPECT_EQ(first, RADIO_SUCCESS);
        EXPECT_EQ(second, RADIO_SUCCESS);
        ASSERT_EQ(switchTimes.size(), 2u);
        EXPECT_EQ(switchTimes[0] - start, 0u);
        EXPECT_EQ(switchTimes[1] - start, c.secondSwitchAt);
        EXPECT_EQ(firstEnds, c.firstEnds);
        EXPECT_EQ(secondEnds, c.secondEnds);
        EXPECT_FALSE(znwlan::RadioSwitchingUnderWay());
    }
}

}  // namespace
