// A device behind a name such as "SSI1:": what CreateFileW opens and DeviceIoControl talks to.
#pragma once

#include <cstdint>

namespace sim {

class DeviceNode {
public:
    virtual ~DeviceNode() = default;
    // One DeviceIoControl exchange; false when the device refuses it.
    virtual bool control(uint32_t code, const uint8_t* in, uint32_t inSize, uint8_t* out, uint32_t outSize,
                         uint32_t* returned) = 0;

    bool present = true;     // false: the open fails, as with the driver not loaded
    uint64_t opens = 0;
    uint64_t closes = 0;
};

}  // namespace sim
