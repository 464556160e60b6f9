// The device's network stack: the NDIS device "NDS0:" that takes rebind requests, and the
// adapter list that the IP helper reports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/device_node.h"

namespace sim {

class NetworkStack : public DeviceNode {
public:
    static constexpr uint32_t kRebindCode = 0x17002E;

    struct Adapter {
        std::string name;
        std::string ipAddress;  // first IPv4 address as text, "0.0.0.0" when none
    };

    bool control(uint32_t code, const uint8_t* in, uint32_t inSize, uint8_t* out, uint32_t outSize,
                 uint32_t* returned) override;

    std::vector<std::vector<std::string>> rebinds;  // adapter names of each rebind, in order
    std::vector<Adapter> adapters;
};

}  // namespace sim
