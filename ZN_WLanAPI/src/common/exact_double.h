// A 32-bit integer as the double of a public record, built from its bits with integer code.
// The handheld has no floating-point unit: its compiler turns an int-to-double conversion into
// a call of the run-time's floating-point emulation (coredll's, forwarded on later systems to
// a library of its own by ordinal). Every 32-bit integer has an exact double, whose bits
// follow from the integer alone, so the DLL needs no floating-point code or import at all.
#pragma once

#include <cstring>

#include "ZN_WLanAPI_stdint.h"
#include "common/byte_image.h"
#include "common/compile_check.h"

namespace znwlan {

ZNWLAN_COMPILE_CHECK(sizeof(double) == 8, double_is_ieee_binary64);

// IEEE 754 binary64: sign, 11 exponent bits biased by 1023, 52 fraction bits after an implied
// leading 1. Stored little-endian, as on the device (ARM, little-endian) and every build here.
inline double ExactDouble(int32_t value) {
    uint32_t high = 0, low = 0;
    if (value != 0) {
        const uint32_t sign = value < 0 ? 0x80000000u : 0;
        const uint32_t magnitude = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
        int top = 31;  // the highest bit set: the value is 2^top times 1.fraction
        while ((magnitude >> top) == 0) --top;
        const uint32_t fraction = magnitude - (uint32_t(1) << top);  // below the implied 1
        // The fraction's bits go to the top of the 52, i.e. shifted up by 52 - top.
        if (top <= 20) {
            high = fraction << (20 - top);
        } else {
            high = fraction >> (top - 20);
            low = fraction << (52 - top);
        }
        high |= sign | uint32_t(1023 + top) << 20;
    }
    uint8_t bytes[8];
    StoreLe32(bytes, low);
    StoreLe32(bytes + 4, high);
    double result;
    std::memcpy(&result, bytes, sizeof result);
    return result;
}

}  // namespace znwlan
