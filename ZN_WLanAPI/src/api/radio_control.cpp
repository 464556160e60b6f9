// Switching the radio for an application. Whether a switch is needed comes from the
// stored RadioState; the switching itself is RadioOn / RadioOff.
#include <cstring>

#include "ZN_WLanAPI.h"
#include "api/export_call.h"
#include "api/module_gate.h"
#include "driver/global_settings.h"
#include "driver/radio_switching.h"
#include "platform/platform.h"

using namespace znwlan;

namespace {

const int kWaitSteps = 10;  // one wait: ten steps of 100 ms, about a second
const int kAttempts = 3;
const int kPolls = 3;

// The stored state, or 1 when none is stored: what was last asked for, not a measurement.
int32_t ReadRadioState() {
    GlobalSettings settings;
    std::memset(&settings, 0, sizeof settings);
    GetGlobalSettings(&settings);
    return settings.RadioState.get();
}

// Each step dispatches at most one of the calling thread's messages, so the caller's
// window procedures keep running (and may call the library again) during the wait.
void PumpMessagesAndWait(int steps) {
    for (int i = 0; i < steps; ++i) {
        platform::DispatchOnePendingMessage();
        platform::Sleep(100);
    }
}

void Wait() { PumpMessagesAndWait(kWaitSteps); }

// Waits for RadioState to read 1 after RadioOn, at most three times.
void PollUntilOn() {
    for (int poll = 0; poll < kPolls; ++poll) {
        Wait();
        if (ReadRadioState() == 1) return;
    }
}

int32_t ReconnectFromOn() {
    const RadioResult off = RadioOff();
    if (off != RADIO_SUCCESS) return off;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        Wait();
        if (ReadRadioState() != 0) continue;
        const RadioResult on = RadioOn();
        if (on != RADIO_SUCCESS) return on;
        PollUntilOn();
        if (ReadRadioState() == 1) return RADIO_SUCCESS;
    }
    return RADIO_FAIL;
}

int32_t ReconnectFromNotOn() {
    const RadioResult on = RadioOn();
    PollUntilOn();
    if (ReadRadioState() == 0) return RADIO_FAIL;
    return on;
}

}  // namespace

extern "C" int32_t ZNWLAN_CALL ZNAPIWLAN_RadioEnable(void) {
    ExportCall call;
    if (!call.deviceReady()) return RADIO_FAIL;
    if (!ModuleGateOpen()) return MODULE_NOT_SUPPORTED;
    return ReadRadioState() == 0 ? RadioOn() : RADIO_SUCCESS;
}

extern "C" int32_t ZNWLAN_CALL ZNAPIWLAN_RadioDisable(void) {
    ExportCall call;
    if (!call.deviceReady()) return RADIO_FAIL;
    if (!ModuleGateOpen()) return MODULE_NOT_SUPPORTED;
    return ReadRadioState() == 1 ? RadioOff() : RADIO_SUCCESS;
}

extern "C" int32_t ZNWLAN_CALL ZNAPIWLAN_RadioReconnect(void) {
    ExportCall call;
    if (!call.deviceReady()) return RADIO_FAIL;
    if (!ModuleGateOpen()) return MODULE_NOT_SUPPORTED;
    return ReadRadioState() == 1 ? ReconnectFromOn() : ReconnectFromNotOn();
}
