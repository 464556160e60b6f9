#include "driver/driver_channel.h"

#include <cstddef>
#include <cstring>

#include "common/byte_image.h"
#include "common/compile_check.h"
#include "common/wide_name.h"
#include "platform/platform.h"

namespace znwlan {
namespace {

// The driver reads the request word, and every 32-bit argument after it, as a DWORD: on the
// handheld's ARM an unaligned one reads rotated bytes. The buffer is aligned as a DWORD is.
union RequestBuffer {
    uint32_t word;
    uint8_t bytes[4 + kMaxDriverPayload];
};
struct AlignmentOfRequestBuffer {
    char before;
    RequestBuffer buffer;
};
ZNWLAN_COMPILE_CHECK(offsetof(AlignmentOfRequestBuffer, buffer) % 4 == 0 && offsetof(AlignmentOfRequestBuffer, buffer) >= 4,
                     driver_request_buffer_is_dword_aligned);

}  // namespace

bool DriverRequest(bool command, uint32_t code, void* payload, uint32_t length) {
    if (length > kMaxDriverPayload || (length > 0 && payload == NULL)) return false;
    platform::DeviceHandle driver;
    if (!platform::DeviceOpen(WideName("SSI1:"), platform::DeviceShare::None, platform::DeviceDisposition::OpenExisting,
                              &driver))
        return false;
    RequestBuffer buffer;
    std::memset(&buffer, 0, sizeof buffer);
    StoreLe32(buffer.bytes, command ? DRV_COMMAND_WORD : 0);
    if (length > 0) std::memcpy(buffer.bytes + 4, payload, length);
    uint32_t returned = 0;
    // The request travels in the output buffer; the input buffer stays empty.
    const bool accepted = platform::DeviceControl(driver, code, NULL, 0, buffer.bytes, 4 + length, &returned);
    platform::DeviceClose(driver);
    // A query that succeeds is taken to have filled the whole payload.
    if (accepted && !command && length > 0) std::memcpy(payload, buffer.bytes + 4, length);
    return accepted;
}

bool DriverCommand(uint32_t code, uint32_t argument) {
    uint8_t payload[4];
    StoreLe32(payload, argument);
    return DriverRequest(true, code, payload, sizeof payload);
}

}  // namespace znwlan
