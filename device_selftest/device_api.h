// The Windows API as the device self-test uses it: the device SDK's headers in the device's
// build (UNDER_CE), CE's declarations as we wrote them in ours.
#pragma once

#if defined(UNDER_CE)
#include <windows.h>
#else
#include "selftest_declarations.h"
#endif
