/* The public header as a C89 caller on the device includes it. */
#include "ZN_WLanAPI.h"

int ZnwlanHeaderIsC89(void) { return (int)sizeof(CurrentApInfo); }
