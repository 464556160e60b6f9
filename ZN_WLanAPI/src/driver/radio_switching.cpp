#include "driver/radio_switching.h"

#include <cstring>

#include "common/shared_state.h"
#include "driver/driver_channel.h"
#include "driver/global_settings.h"
#include "platform/platform.h"
#include "radiocfg/profile_list.h"
#include "radiocfg/registry_access.h"

namespace znwlan {
namespace {

// Keeps a switch from starting while another is under way, within a bound: the check and
// the set are deliberately two steps, and a caller that has waited 2.5 s goes on anyway.
SharedValue radioSwitching = {0};

const int32_t kGlobalConfig = -1;
const int kOverlapChecks = 25;
const uint32_t kStepMs = 100;
const int kSupplicantReads = 25;
const uint32_t kLastChanceMs = 2000;  // before the 25th read
const uint32_t kRefusedPauseMs = 3000;

struct Switch {
    uint32_t state;        // RadioState and the DRV_SET_RADIO argument
    uint32_t finalPauseMs;
};

void WaitForRunningSwitch() {
    if (radioSwitching.load() == 0) return;
    for (int i = 0; i < kOverlapChecks; ++i) {
        if (radioSwitching.load() == 0) return;
        platform::Sleep(kStepMs);
    }
}

void StoreRadioState(uint32_t state) {
    GlobalSettings settings;
    std::memset(&settings, 0, sizeof settings);
    GetGlobalSettings(&settings);
    settings.RadioState.setUnsigned(state);
    // Settings that other software stored out of their bounds (or a first word that reads as
    // the driver's command marker) keep the record from being stored. The switch must still
    // take effect and be what a later read reports, so RadioState alone is stored then, and
    // the other values stay as they are.
    const bool commandMarker = settings.Frag.getUnsigned() == SETTINGS_COMMAND_MARKER;
    if (SetGlobalSettings(&settings) != RADIO_SUCCESS || commandMarker)
        WriteConfigDword(kGlobalConfig, "RadioState", state);
}

// After a refused switch-on the driver is given its active profile again.
void ReactivateActiveProfile() {
    int32_t index = 0;
    char name[33] = {};
    GetActiveRadioConfig(&index, name);
    if (name[0] != 0) ActivateRadioConfig(name);
}

void WaitForSupplicant(uint32_t target) {
    uint32_t running = target == 0 ? 1 : 0;  // a read that fails leaves it as it was
    for (int read = 1; read <= kSupplicantReads; ++read) {
        ReadConfigDword(kGlobalConfig, "suppRunning", &running);
        if (running == target) return;
        platform::Sleep(kStepMs);
        if (read == kSupplicantReads - 1) platform::Sleep(kLastChanceMs);
    }
}

RadioResult SwitchRadio(const Switch& to) {
    WaitForRunningSwitch();
    radioSwitching.store(1);
    StoreRadioState(to.state);
    if (!DriverCommand(DRV_SET_RADIO, to.state)) {
        platform::Sleep(kRefusedPauseMs);
        if (to.state == 1) ReactivateActiveProfile();
        radioSwitching.store(0);
        return RADIO_FAIL;
    }
    WaitForSupplicant(to.state);
    platform::Sleep(to.finalPauseMs);
    radioSwitching.store(0);
    return RADIO_SUCCESS;
}

}  // namespace

RadioResult RadioOff() {
    const Switch off = {0, 50};
    return SwitchRadio(off);
}
RadioResult RadioOn() {
    const Switch on = {1, 2000};
    return SwitchRadio(on);
}
bool RadioSwitchingUnderWay() { return radioSwitching.load() != 0; }
void ResetRadioSwitchingForLoad() { radioSwitching.store(0); }

}  // namespace znwlan
