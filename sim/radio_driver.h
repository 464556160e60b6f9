// The radio driver behind "SSI1:". It records every request in order, so that a test can
// assert exactly what the driver saw.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "sim/device_node.h"

namespace sim {

class RadioDriver : public DeviceNode {
public:
    struct Request {
        uint32_t code;
        uint32_t word;                 // the request word: the command word, or 0 for a query
        std::vector<uint8_t> payload;  // the bytes after the request word, as they arrived
    };

    bool control(uint32_t code, const uint8_t* in, uint32_t inSize, uint8_t* out, uint32_t outSize,
                 uint32_t* returned) override;

    bool refuseAll = false;
    std::vector<Request> requests;

    // What the rest of the simulated handheld does with an accepted request.
    std::function<void(int32_t index)> onApplyConfig;  // DRV_APPLY_CONFIG: profile index, -1 global settings
    std::function<void(uint32_t state)> onSetRadio;     // DRV_SET_RADIO: 0 off, 1 on
    std::function<void(uint8_t* payload131)> fillStatus;  // DRV_GET_STATUS: the 131-byte RadioStatus
};

}  // namespace sim
