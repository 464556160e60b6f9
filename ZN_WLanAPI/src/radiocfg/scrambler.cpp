/*
 * Scrambling adds a position-dependent byte, XORs each word with the seed, swaps words and XORs a
 * generator stream, all in place. Unscrambling runs these steps backwards with the same seed. The
 * swaps and XORs undo themselves; only the addition needs a subtraction. A step changed in one
 * direction must change in the other, or stored blocks no longer read back.
 */
#include "radiocfg/scrambler.h"

#include "common/byte_image.h"

namespace znwlan {
namespace {

const uint8_t kProgressionStart = 0x5A;
const uint8_t kProgressionStep = 0x1D;

// Sixteen disjoint swaps of the 32 words: word k with word 16 + (5k mod 16).
const uint8_t kSwaps[16][2] = {
    {0, 16},  {1, 21},  {2, 26},  {3, 31},  {4, 20},  {5, 25},  {6, 30},  {7, 19},
    {8, 24},  {9, 29},  {10, 18}, {11, 23}, {12, 28}, {13, 17}, {14, 22}, {15, 27},
};

void SwapWords(uint8_t* block) {
    for (int k = 0; k < 16; ++k) {
        uint8_t* a = block + 4 * kSwaps[k][0];
        uint8_t* b = block + 4 * kSwaps[k][1];
        for (int i = 0; i < 4; ++i) {
            uint8_t t = a[i];
            a[i] = b[i];
            b[i] = t;
        }
    }
}

void XorWords(uint8_t* block, uint32_t seed) {
    for (int w = 0; w < kScrambledBlockBytes / 4; ++w) StoreLe32(block + 4 * w, LoadLe32(block + 4 * w) ^ seed);
}

// The generator restarts from the seed on each call, so both directions draw the same 128 bytes.
void XorStream(uint8_t* block, uint32_t seed) {
    RuntimeRandom random(seed);
    for (int i = 0; i < kScrambledBlockBytes; ++i) block[i] ^= uint8_t(random.next() & 0xFF);
}

// Wraps modulo 256: i = 6 gives 90 + 174 = 264, stored as 8.
uint8_t ProgressionTerm(int i) { return uint8_t(kProgressionStart + kProgressionStep * i); }

}  // namespace

void ScrambleBlock(uint8_t* block, uint32_t seed) {
    for (int i = 0; i < kScrambledBlockBytes; ++i) block[i] = uint8_t(block[i] + ProgressionTerm(i));
    XorWords(block, seed);
    SwapWords(block);
    XorStream(block, seed);
}

void UnscrambleBlock(uint8_t* block, uint32_t seed) {
    XorStream(block, seed);
    SwapWords(block);
    XorWords(block, seed);
    for (int i = 0; i < kScrambledBlockBytes; ++i) block[i] = uint8_t(block[i] - ProgressionTerm(i));
}

}  // namespace znwlan
