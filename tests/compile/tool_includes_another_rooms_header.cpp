// A program built as zn-wlan is (the library's header and the administration interface, not
// the core's internals nor the repository's root) that reaches for a header of another room,
// ZNWLAN_REACHED_HEADER: its build must stop there, and only there.
#include "ZN_WLanAPI.h"
#include "deviceadmin/device_admin.h"
#include ZNWLAN_REACHED_HEADER

int main() { return 0; }
