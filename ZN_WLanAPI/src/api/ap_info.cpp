// ZNAPIWLAN_GetCurrentAPInfo: one snapshot of the connection in the caller's record.
#include <cstring>

#include "ZN_WLanAPI.h"
#include "api/export_call.h"
#include "api/module_gate.h"
#include "common/exact_double.h"
#include "common/interface_text.h"
#include "common/text_builder.h"
#include "common/wide_name.h"
#include "driver/radio_status.h"

using namespace znwlan;

namespace {

// Indexed directly by the driver's state, 0 to 6, so the order is fixed. The longest entry has 19
// characters and fits the 32-unit field with its terminator.
const char* const kStateTexts[] = {"NOT_INSERTED", "NOT_ASSOCIATED", "ASSOCIATED",
                                   "AUTHENTICATED", "FCCTEST", "SDC", "Externally Disabled"};

void WriteStatusText(int32_t state, ZNWCHAR (&text)[32]) {
    char narrow[32];
    TextBuilder status(narrow, sizeof narrow);
    // State 2 gives "ASSOCIATED", state 9 gives "ERROR:9"; the range check keeps a negative or
    // larger state from indexing outside the table.
    if (state >= 0 && state <= 6) status.text(kStateTexts[state]);
    else status.text("ERROR:").number(state);
    std::size_t i = 0;
    for (; narrow[i] != 0; ++i) text[i] = ZNWCHAR(narrow[i]);
    // Zeroing the rest clears whatever the caller's record held after the text.
    for (; i < 32; ++i) text[i] = 0;
}

}  // namespace

// The gate is checked before the pointer, so a closed gate answers 80 even for a null info. The
// record is written only once every check has passed.
extern "C" int32_t ZNWLAN_CALL ZNAPIWLAN_GetCurrentAPInfo(CurrentApInfo* info) {
    ExportCall call;
    if (!call.deviceReady()) return RADIO_FAIL;
    if (!ModuleGateOpen()) return MODULE_NOT_SUPPORTED;
    if (info == NULL) return RADIO_FAIL;
    RadioStatus status;
    GetRadioStatus(&status);

    // Field by field: the caller's tail padding after apIp is left alone.
    info->driverValue1 = status.driverValue1.get();
    info->driverValue2 = status.driverValue2.get();
    info->driverValue3 = ExactDouble(status.driverValue3.get());
    info->driverValue4 = status.driverValue4.get();
    info->driverValue5 = status.driverValue5.get();
    info->driverValue6 = status.driverValue6.get();
    info->driverValue7 = status.driverValue7.get();
    WriteStatusText(status.state.get(), info->statusText);
    // Zero-filled because the memcpy below copies all 33 units (66 bytes); units after the
    // terminator would otherwise be stack leftovers.
    WideChar name[33] = {};
    NarrowToInterface(status.profileName, name, 33);
    std::memcpy(info->profileName, name, sizeof info->profileName);
    std::memcpy(info->clientMac, status.clientMac, sizeof info->clientMac);
    std::memcpy(info->clientIp, status.clientIp, sizeof info->clientIp);
    std::memcpy(info->apMac, status.apMac, sizeof info->apMac);
    std::memcpy(info->apIp, status.apIp, sizeof info->apIp);
    return RADIO_SUCCESS;
}
