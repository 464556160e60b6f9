#include "driver/driver_channel.h"

#include <cstring>

#include "common/byte_image.h"
#include "common/wide_name.h"
#include "platform/platform.h"

namespace znwlan {

bool DriverRequest(bool command, uint32_t code, void* payload, uint32_t length) {
    if (length > kMaxDriverPayload || (length > 0 && payload == NULL)) return false;
    platform::DeviceHandle driver;
    if (!platform::DeviceOpen(WideName("SSI1:"), platform::DeviceShare::None, platform::DeviceDisposition::OpenExisting,
                              &driver))
        return false;
    uint8_t buffer[4 + kMaxDriverPayload] = {};
    StoreLe32(buffer, command ? DRV_COMMAND_WORD : 0);
    if (length > 0) std::memcpy(buffer + 4, payload, length);
    uint32_t returned = 0;
    // The request travels in the output buffer; the input buffer stays empty.
    const bool accepted = platform::DeviceControl(driver, code, NULL, 0, buffer, 4 + length, &returned);
    platform::DeviceClose(driver);
    // A query that succeeds is taken to have filled the whole payload.
    if (accepted && !command && length > 0) std::memcpy(payload, buffer + 4, length);
    return accepted;
}

bool DriverCommand(uint32_t code, uint32_t argument) {
    uint8_t payload[4];
    StoreLe32(payload, argument);
    return DriverRequest(true, code, payload, sizeof payload);
}

}  // namespace znwlan
