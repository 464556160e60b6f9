// Writes the known answers of the credential scrambler (scrambler-vectors.txt beside this
// file) to standard output: fixed 128-byte blocks, each scrambled with every per-value seed
// of the library. Run once, when the stored form changes on purpose; the tests only read
// the file.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "radiocfg/scrambler.h"

namespace {

struct Seed {
    const char* valueName;
    uint32_t seed;
};

const Seed kSeeds[] = {
    {"Save1", znwlan::kSeedSave1}, {"Save2", znwlan::kSeedSave2},         {"Save3", znwlan::kSeedSave3},
    {"Save4", znwlan::kSeedSave4}, {"adminPWD", znwlan::kSeedAdminPassword},
};

using Block = std::vector<uint8_t>;

// A credential block as the setters leave it: dataLength, then the content from data[0].
Block CredentialBlock(uint32_t dataLength, const std::vector<uint8_t>& content) {
    Block block(128, 0);
    for (int i = 0; i < 4; ++i) block[std::size_t(i)] = uint8_t(dataLength >> (8 * i));
    std::memcpy(block.data() + 4, content.data(), content.size());
    return block;
}

std::vector<uint8_t> Text(const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text)); }

struct Named {
    const char* name;
    Block block;
};

std::vector<Named> Blocks() {
    Block low(128), high(128);
    for (int i = 0; i < 128; ++i) {
        low[std::size_t(i)] = uint8_t(i);
        high[std::size_t(i)] = uint8_t(0x80 + i);
    }
    // Save4: slot 1 a 104-bit transmit key, slot 2 a 40-bit key.
    std::vector<uint8_t> slots(40, 0);
    const uint8_t key104[13] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0xFE, 0xDC, 0xBA, 0x98, 0x76};
    const uint8_t key40[5] = {0xA1, 0xB2, 0xC3, 0xD4, 0xE5};
    slots[0] = 2;
    slots[1] = 1;
    std::memcpy(slots.data() + 4, key104, sizeof key104);
    slots[20] = 1;
    std::memcpy(slots.data() + 24, key40, sizeof key40);
    return {
        {"zeros", Block(128, 0x00)},
        {"ones", Block(128, 0xFF)},
        {"bytes-00-7f", low},
        {"bytes-80-ff", high},
        {"passphrase", CredentialBlock(0, Text("correct horse battery"))},
        {"wep-slots", CredentialBlock(0, slots)},
        {"admin-password", CredentialBlock(13, Text("admin-default"))},
    };
}

std::string Hex(const Block& bytes) {
    std::string text;
    char digits[3];
    for (uint8_t b : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", b);
        text += digits;
    }
    return text;
}

}  // namespace

int main() {
    std::printf(
        "# Known answers of the credential scrambler: the stored form of fixed 128-byte blocks\n"
        "# under each value's seed, written by write_scrambler_vectors.cpp (see README.md).\n"
        "# value seed block-name block stored\n");
    for (const Named& named : Blocks()) {
        for (const Seed& seed : kSeeds) {
            Block stored = named.block;
            znwlan::ScrambleBlock(stored.data(), seed.seed);
            std::printf("%s %08x %s %s %s\n", seed.valueName, unsigned(seed.seed), named.name, Hex(named.block).c_str(),
                        Hex(stored).c_str());
        }
    }
    return 0;
}
