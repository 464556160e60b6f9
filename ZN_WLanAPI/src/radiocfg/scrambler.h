// The storage form of the 128-byte credential blocks in the driver's keys.
#pragma once

#include "ZN_WLanAPI_stdint.h"

namespace znwlan {

const int kScrambledBlockBytes = 128;

// Per-value seeds: the same for reading and writing a value name.
const uint32_t kSeedSave1 = 0x1F3A5C77u;
const uint32_t kSeedSave2 = 0x2B6E9D41u;
const uint32_t kSeedSave3 = 0x3C81F2A9u;
const uint32_t kSeedSave4 = 0x4D27B6E3u;
const uint32_t kSeedAdminPassword = 0x5E9A4C1Bu;

void ScrambleBlock(uint8_t* block, uint32_t seed);
void UnscrambleBlock(uint8_t* block, uint32_t seed);

// The C runtime's generator for one seed (state * 214013 + 2531011 modulo 2^32, each
// output bits 16 to 30 of the new state), kept private so that scrambling neither
// reseeds nor consumes the process-wide rand() of the application that loaded us.
class RuntimeRandom {
public:
    explicit RuntimeRandom(uint32_t seed) : state_(seed) {}
    int next() {
        state_ = state_ * 214013u + 2531011u;
        return int((state_ >> 16) & 0x7FFF);
    }

private:
    uint32_t state_;
};

}  // namespace znwlan
