// A program built as zn-wlan is (linked to the host library's parts, not to the core's
// internals) that reaches for a header of the core: its build must stop here.
#include "deviceadmin/device_admin.h"
#include "radiocfg/radio_config.h"

int main() { return 0; }
