// Switching the radio: record the new state in the global settings, order the driver,
// then wait, within a bound, for the supplicant to follow.
#pragma once

#include "radiocfg/result_codes.h"

namespace znwlan {

// RADIO_SUCCESS once the driver accepted the switch (also when the supplicant did not
// follow in time); RADIO_FAIL when it refused or could not be reached.
RadioResult RadioOff();
RadioResult RadioOn();

// True while a switching sequence runs.
bool RadioSwitchingUnderWay();

}  // namespace znwlan
