// The radio's supplicant, which runs beside the driver: it starts when the radio is switched
// on and stops when it is switched off, and reports which in "suppRunning" under GlobalConfig.
#pragma once

#include <cstdint>

#include "sim/air.h"
#include "sim/clock.h"
#include "sim/registry.h"

namespace sim {

// After an accepted DRV_SET_RADIO: "suppRunning" becomes state once timing.followDelayMs
// has passed on the clock (0: at once; none: never).
void FollowRadioSwitch(Registry& registry, Clock& clock, const SupplicantTiming& timing, uint32_t state);

}  // namespace sim
