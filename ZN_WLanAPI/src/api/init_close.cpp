// ZNAPIWLAN_Init and ZNAPIWLAN_Close: the start and end of an application's use.
#include "ZN_WLanAPI.h"
#include "api/export_call.h"
#include "api/module_gate.h"
#include "profiles/static_ip_table.h"

using namespace znwlan;

extern "C" int32_t ZNWLAN_CALL ZNAPIWLAN_Init(void) {
    ProfileChangeCall call;
    if (!call.deviceReady() || !call.lockProfiles()) return 0;
    // Stored whatever it is: a second Init on a device whose setting changed closes or
    // opens the gate accordingly.
    SetModuleKind(ReadModuleKind());
    if (!ModuleGateOpen()) return 0;
    ResetClientNameCounter();
    WLAN_SyncStaticIpTable();
    return 1;
}

extern "C" int32_t ZNWLAN_CALL ZNAPIWLAN_Close(void) {
    ExportCall call;
    ResetClientNameCounter();
    return 1;
}
