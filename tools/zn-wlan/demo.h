// `zn-wlan demo`: a short tour of the library on a fresh temporary device.
#pragma once

#include "outcome.h"

namespace znwlan_cli {

int RunDemo(const Options& options);

}  // namespace znwlan_cli
