// The result convention of the radio code: 0 for success, a small positive number for
// each kind of failure (RADIO_* in the public header), passed to applications unchanged.
#pragma once

#include "ZN_WLanAPI.h"
#include "ZN_WLanAPI_stdint.h"

namespace znwlan {

typedef int32_t RadioResult;

}  // namespace znwlan
