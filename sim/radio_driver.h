// The radio driver behind "SSI1:". It checks each request's word and length against the
// code, records every request in order (refused ones too), so that a test can assert
// exactly what the driver saw, and hands accepted ones to the optional hooks through which
// a simulated radio acts on them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "sim/device_node.h"
#include "sim/recent_log.h"

namespace sim {

class RadioDriver : public DeviceNode {
public:
    struct Request {
        uint32_t code;
        uint32_t word;                 // the request word: the command word, or 0 for a query
        std::vector<uint8_t> payload;  // the bytes after the request word, as they arrived
    };

    static constexpr uint32_t kCommandWord = 0xFFFEDA46;
    static constexpr uint32_t kApplyConfig = 0xFFFEDA40;
    static constexpr uint32_t kSetRadio = 0xFFFEDA41;
    static constexpr uint32_t kGetStatus = 0xFFFEDA44;
    static constexpr uint32_t kStatusBytes = 131;

    bool control(uint32_t code, const uint8_t* in, uint32_t inSize, uint8_t* out, uint32_t outSize,
                 uint32_t* returned) override;

    bool refuseAll = false;
    std::set<uint32_t> refuseCodes;  // refused even when well formed
    RecentLog<Request> requests;

    // What the status query answers when fillStatus is not set.
    std::array<uint8_t, kStatusBytes> status{};

    // Called for accepted requests only.
    std::function<void(int32_t index)> onApplyConfig;
    std::function<void(uint32_t state)> onSetRadio;
    std::function<void(uint8_t* payload131)> fillStatus;

private:
    bool wellFormed(uint32_t code, const uint8_t* in, uint32_t inSize, const uint8_t* out, uint32_t outSize) const;
    void act(uint32_t code, uint8_t* payload);
};

}  // namespace sim
