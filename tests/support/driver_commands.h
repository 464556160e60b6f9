// The commands the simulated driver received, in a form a test can compare as a whole.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "common/byte_image.h"
#include "sim/radio_driver.h"

namespace testsupport {

inline constexpr uint32_t kApplyConfig = 0xFFFEDA40;
inline constexpr uint32_t kSetRadio = 0xFFFEDA41;
inline constexpr uint32_t kCommandWord = 0xFFFEDA46;

// One command with its 32-bit argument.
struct Sent {
    uint32_t code;
    int32_t argument;
    bool operator==(const Sent& other) const { return code == other.code && argument == other.argument; }
};

inline std::ostream& operator<<(std::ostream& out, const Sent& sent) {
    return out << (sent.code == kApplyConfig ? "APPLY_CONFIG " : sent.code == kSetRadio ? "SET_RADIO " : "code ")
               << sent.argument;
}

inline Sent Apply(int32_t index) { return {kApplyConfig, index}; }
inline Sent SetRadio(int32_t state) { return {kSetRadio, state}; }

// Every request the driver saw, each checked to be a command with one argument word.
inline std::vector<Sent> Commands(const sim::RadioDriver& driver) {
    std::vector<Sent> sent;
    for (const auto& r : driver.requests) {
        EXPECT_EQ(r.word, kCommandWord);
        EXPECT_EQ(r.payload.size(), 4u);
        if (r.payload.size() == 4) sent.push_back({r.code, int32_t(znwlan::LoadLe32(r.payload.data()))});
    }
    return sent;
}

}  // namespace testsupport
