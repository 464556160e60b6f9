// ZNAPIWLAN_RadioEnable, ZNAPIWLAN_RadioDisable and ZNAPIWLAN_RadioReconnect as an
// application sees them: when a switch is needed, what the driver is told, how many waits
// and reads a reconnection takes, and the caller's messages dispatched during its waits.
#include <optional>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include "support/driver_commands.h"
#include "support/handheld.h"

namespace {

using testsupport::Apply;
using testsupport::Commands;
using testsupport::HandheldTest;
using testsupport::Sent;
using testsupport::SetRadio;
using testsupport::U;

constexpr const char* kGlobalConfig = "Comm\\SDCCF10G1\\Parms\\Configs\\GlobalConfig";
constexpr uint32_t kGetStatus = 0xFFFEDA44;
constexpr uint64_t kWaitMs = 1000;  // one wait: ten steps of 100 ms

class RadioControlTest : public HandheldTest {
protected:
    void SetUp() override { ASSERT_EQ(ZNAPIWLAN_Init(), 1); }

    // The stored RadioState (none: no value) with a supplicant that agrees with it.
    void radioStored(std::optional<uint32_t> state) {
        reg.deleteValue(kGlobalConfig, "RadioState");
        if (state) reg.setDword(kGlobalConfig, "RadioState", *state);
        reg.setDword(kGlobalConfig, "suppRunning", state == 0u ? 0 : 1);
    }
    std::optional<uint32_t> radioState() { return reg.dword(kGlobalConfig, "RadioState"); }
};

struct SwitchCase {
    const char* what;
    bool enable;
    std::optional<uint32_t> radioState;  // none: no value stored
    bool present;                        // false: "SSI1:" cannot be opened
    bool refuse;
    int32_t result;
    std::vector<Sent> commands;
    uint64_t durationMs;
    std::optional<uint32_t> radioStateAfter;
};

TEST_F(RadioControlTest, EnableAndDisableSwitchOnlyFromTheOppositeStoredState) {
    const SwitchCase cases[] = {
        {"enable, on", true, 1u, true, false, RADIO_SUCCESS, {}, 0, 1u},
        {"enable, no value counts as on", true, std::nullopt, true, false, RADIO_SUCCESS, {}, 0, std::nullopt},
        {"enable, other value", true, 2u, true, false, RADIO_SUCCESS, {}, 0, 2u},
        {"enable, off", true, 0u, true, false, RADIO_SUCCESS, {Apply(-1), SetRadio(1)}, 2800, 1u},
        {"enable, off, no driver", true, 0u, false, false, RADIO_FAIL, {}, 3000, 1u},
        {"enable, off, refused", true, 0u, true, true, RADIO_FAIL, {Apply(-1), SetRadio(1)}, 3000, 1u},
        {"disable, off", false, 0u, true, false, RADIO_SUCCESS, {}, 0, 0u},
        {"disable, other value", false, 2u, true, false, RADIO_SUCCESS, {}, 0, 2u},
        {"disable, on", false, 1u, true, false, RADIO_SUCCESS, {Apply(-1), SetRadio(0)}, 850, 0u},
        {"disable, no value counts as on", false, std::nullopt, true, false, RADIO_SUCCESS,
         {Apply(-1), SetRadio(0)}, 850, 0u},
        {"disable, on, no driver", false, 1u, false, false, RADIO_FAIL, {}, 3000, 0u},
        {"disable, on, refused", false, 1u, true, true, RADIO_FAIL, {Apply(-1), SetRadio(0)}, 3000, 0u},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.what);
        radioStored(c.radioState);
        device.radio.present = c.present;
        device.radio.refuseAll = c.refuse;
        device.radio.requests.clear();
        const uint64_t start = device.clock.now();
        const uint64_t peeks = device.messages.peeks;

        EXPECT_EQ(c.enable ? ZNAPIWLAN_RadioEnable() : ZNAPIWLAN_RadioDisable(), c.result);
        EXPECT_EQ(device.clock.now() - start, c.durationMs);
        EXPECT_EQ(Commands(device.radio), c.commands);
        EXPECT_EQ(radioState(), c.radioStateAfter);
        EXPECT_EQ(device.messages.peeks, peeks);  // neither pumps messages
    }
}

// What else happens to the radio while a reconnection runs.
enum class Twist {
    None,
    RefuseSwitchOn,        // the driver accepts the switch-off, then refuses everything
    StateFallsBackToOff,   // RadioState reads 0 again after every accepted switch-on
};

struct ReconnectCase {
    const char* what;
    std::optional<uint32_t> radioState;
    bool stateStored;  // false: the registry refuses every write of "RadioState"
    bool present;
    Twist twist;
    int32_t result;
    std::vector<Sent> commands;
    uint64_t durationMs;
    uint64_t waits;
    uint64_t reads;     // of RadioState by the reconnection itself
    uint64_t switches;  // RadioOff and RadioOn calls, each of which reads the settings once
    std::optional<uint32_t> radioStateAfter;
};

TEST_F(RadioControlTest, ReconnectSwitchesOffAndOnAndChecksThatTheRadioCameBack) {
    const std::vector<Sent> offThenOn{Apply(-1), SetRadio(0), Apply(-1), SetRadio(1)};
    const std::vector<Sent> onOnly{Apply(-1), SetRadio(1)};
    const ReconnectCase cases[] = {
        // RadioOff 850, wait, read 0, RadioOn 2800, one polling wait reads 1, final read.
        {"on", 1u, true, true, Twist::None, RADIO_SUCCESS, offThenOn, 5650, 2, 4, 2, 1u},
        {"no value counts as on", std::nullopt, true, true, Twist::None, RADIO_SUCCESS, offThenOn, 5650, 2, 4, 2, 1u},
        // RadioState never reaches 0: three attempts of one wait and one read, no RadioOn.
        {"stuck at 1", 1u, false, true, Twist::None, RADIO_FAIL, {Apply(-1), SetRadio(0)}, 850 + 3 * kWaitMs, 3, 4, 1,
         1u},
        // RadioOn 2800, one polling wait reads 1, final read.
        {"off", 0u, true, true, Twist::None, RADIO_SUCCESS, onOnly, 3800, 1, 3, 1, 1u},
        // The supplicant runs already: RadioOn takes only its final pause.
        {"other value counts as not on", 2u, true, true, Twist::None, RADIO_SUCCESS, onOnly, 3000, 1, 3, 1, 1u},
        // RadioState stays 0 after RadioOn: all three polling waits, then the final read.
        {"off, stuck at 0", 0u, false, true, Twist::None, RADIO_FAIL, {Apply(-1), SetRadio(1)}, 2800 + 3 * kWaitMs, 3,
         5, 1, 0u},
        {"on, no driver", 1u, true, false, Twist::None, RADIO_FAIL, {}, 3000, 0, 1, 1, 0u},
        // The refused RadioOn still stored 1, so the polling stops at its first read.
        {"off, no driver", 0u, true, false, Twist::None, RADIO_FAIL, {}, 3000 + kWaitMs, 1, 3, 1, 1u},
        // A refused RadioOn ends the call at once, without polling.
        {"switch-on refused", 1u, true, true, Twist::RefuseSwitchOn, RADIO_FAIL, offThenOn, 850 + kWaitMs + 3000, 1,
         2, 2, 1u},
        // Each attempt: wait, read 0, RadioOn, three polling waits, final read 0. The second
        // and third RadioOn find the supplicant running already.
        {"never comes back", 1u, true, true, Twist::StateFallsBackToOff, RADIO_FAIL,
         {Apply(-1), SetRadio(0), Apply(-1), SetRadio(1), Apply(-1), SetRadio(1), Apply(-1), SetRadio(1)},
         850 + (kWaitMs + 2800 + 3 * kWaitMs) + 2 * (kWaitMs + 2000 + 3 * kWaitMs), 12, 16, 4, 0u},
    };
    for (const ReconnectCase& c : cases) {
        SCOPED_TRACE(c.what);
        radioStored(c.radioState);
        reg.clearFaults();
        if (!c.stateStored) reg.failSet(kGlobalConfig, "RadioState");
        device.radio.present = c.present;
        device.radio.refuseAll = false;
        device.radio.onSetRadio = [this, twist = c.twist](uint32_t state) {
            device.world.setRadio(state);
            if (twist == Twist::RefuseSwitchOn && state == 0) device.radio.refuseAll = true;
            if (twist == Twist::StateFallsBackToOff && state == 1) reg.setDword(kGlobalConfig, "RadioState", 0);
        };
        device.radio.requests.clear();
        const uint64_t start = device.clock.now();
        const uint64_t peeks = device.messages.peeks;
        const uint64_t reads = reg.queriesOf("RadioState");

        EXPECT_EQ(ZNAPIWLAN_RadioReconnect(), c.result);
        EXPECT_EQ(device.clock.now() - start, c.durationMs);
        EXPECT_EQ(Commands(device.radio), c.commands);
        EXPECT_EQ(device.messages.peeks - peeks, 10 * c.waits);
        EXPECT_EQ(reg.queriesOf("RadioState") - reads, c.reads + c.switches);
        EXPECT_EQ(radioState(), c.radioStateAfter);
    }
}

// Other software may have stored a global setting out of its bounds, so that the record as a
// whole is refused; every switch still takes effect, and the radio follows it.
TEST_F(RadioControlTest, SwitchesTakeEffectWhenTheStoredSettingsFailTheirCheck) {
    radioStored(1u);
    reg.setDword(kGlobalConfig, "Frag", 100);
    device.radio.requests.clear();

    EXPECT_EQ(ZNAPIWLAN_RadioDisable(), RADIO_SUCCESS);
    EXPECT_EQ(radioState(), 0u);
    EXPECT_FALSE(device.world.radioOn());
    EXPECT_EQ(ZNAPIWLAN_RadioEnable(), RADIO_SUCCESS);
    EXPECT_EQ(radioState(), 1u);
    EXPECT_TRUE(device.world.radioOn());
    EXPECT_EQ(ZNAPIWLAN_RadioReconnect(), RADIO_SUCCESS);
    EXPECT_EQ(radioState(), 1u);
    EXPECT_EQ(Commands(device.radio), (std::vector<Sent>{SetRadio(0), SetRadio(1), SetRadio(0), SetRadio(1)}));
    EXPECT_EQ(reg.dword(kGlobalConfig, "Frag"), 100u);
}

void* const kWindow = reinterpret_cast<void*>(uintptr_t(0x1000));

struct MessageCase {
    const char* what;
    uint32_t radioState;
    uint64_t firstWaitAt;  // when the reconnection's first wait begins
};

TEST_F(RadioControlTest, MessagesPostedBeforeAReconnectAreDispatchedOnePerStepOfItsFirstWait) {
    const MessageCase cases[] = {{"on", 1, 850}, {"off", 0, 2800}};
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.what);
        radioStored(c.radioState);
        std::vector<std::pair<uint32_t, uint64_t>> seen;  // message, clock time
        device.messages.setWindowProcedure(kWindow, [&](const sim::Message& m) {
            seen.emplace_back(m.message, device.clock.now());
            return intptr_t(0);
        });
        const uint64_t start = device.clock.now();
        device.messages.postToCurrentThread({kWindow, 0x0400, 1, 0});
        device.messages.postToCurrentThread({kWindow, 0x0401, 2, 0});

        EXPECT_EQ(ZNAPIWLAN_RadioReconnect(), RADIO_SUCCESS);
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0], std::make_pair(uint32_t(0x0400), start + c.firstWaitAt));
        EXPECT_EQ(seen[1], std::make_pair(uint32_t(0x0401), start + c.firstWaitAt + 100));
        EXPECT_EQ(device.messages.pending(std::this_thread::get_id()), 0u);
    }
}

TEST_F(RadioControlTest, AWindowProcedureMayCallTheLibraryDuringAReconnectsWait) {
    radioStored(1);
    int32_t nestedResult = -1;
    CurrentApInfo nested{};
    uint64_t calledAt = 0;
    device.messages.setWindowProcedure(kWindow, [&](const sim::Message&) {
        calledAt = device.clock.now();
        nestedResult = ZNAPIWLAN_GetCurrentAPInfo(&nested);
        return intptr_t(0);
    });
    device.messages.postToCurrentThread({kWindow, 0x0400, 0, 0});

    EXPECT_EQ(ZNAPIWLAN_RadioReconnect(), RADIO_SUCCESS);
    EXPECT_EQ(calledAt, 850u);
    EXPECT_EQ(nestedResult, RADIO_SUCCESS);
    // Between the switch-off and the switch-on the radio has no access point.
    EXPECT_EQ(U(nested.statusText), "NOT_ASSOCIATED");
    EXPECT_EQ(U(nested.profileName), "ThirdPartyConfig");
    EXPECT_EQ(device.clock.now(), 5650u);
    std::vector<uint32_t> codes;
    for (const auto& r : device.radio.requests) codes.push_back(r.code);
    EXPECT_EQ(codes, (std::vector<uint32_t>{testsupport::kApplyConfig, testsupport::kSetRadio, kGetStatus,
                                            testsupport::kApplyConfig, testsupport::kSetRadio}));
    EXPECT_EQ(reg.dword(kGlobalConfig, "RadioState"), 1u);
}

}  // namespace
