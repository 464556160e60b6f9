// The result convention of the radio code: 0 for success, a small positive number for
// each kind of failure (RADIO_* in the public header), passed to applications unchanged.
#pragma once

#include <cstdint>

#include "ZN_WLanAPI.h"

namespace znwlan {

using RadioResult = int32_t;

}  // namespace znwlan
