// The one road to the radio driver at run time: each request opens "SSI1:", makes one
// device-control exchange and closes it again.
#pragma once

#include "ZN_WLanAPI_stdint.h"

namespace znwlan {

// The driver reads the request from the exchange's output buffer: a request word, then the
// payload; for a query it writes its answer after the word.
const uint32_t DRV_COMMAND_WORD = 0xFFFEDA46;

const uint32_t DRV_APPLY_CONFIG = 0xFFFEDA40;    // command: profile index, -1 the global settings
const uint32_t DRV_SET_RADIO = 0xFFFEDA41;       // command: 0 off, 1 on
const uint32_t DRV_GET_STATUS = 0xFFFEDA44;      // query: the 131-byte status record
const uint32_t DRV_MARKER_COMMAND = 0xFFFEDA45;  // command: SETTINGS_COMMAND_MARKER

// A global-settings record whose first word holds this is an order for the driver, not
// settings: outside the valid Frag range (256 to 2346), so real settings never carry it.
const uint32_t SETTINGS_COMMAND_MARKER = 0x5A4E434Du;

const uint32_t kMaxDriverPayload = 131;

// True when the device could be opened and the driver reported success. After a query the
// payload holds the driver's answer. A payload over kMaxDriverPayload bytes is refused.
bool DriverRequest(bool command, uint32_t code, void* payload, uint32_t length);

// A command with one 32-bit argument, the form of every command the library sends.
bool DriverCommand(uint32_t code, uint32_t argument);

}  // namespace znwlan
