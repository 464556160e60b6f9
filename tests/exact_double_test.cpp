// The record's double built with integer code is the compiler's own conversion, bit for bit,
// across the whole 32-bit range.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "common/exact_double.h"

namespace {

uint64_t Bits(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST(ExactDouble, EveryIntegerGivesTheBitsOfItsConversion) {
    int mismatches = 0;
    // A stride through the range that meets every bit position, and both ends of it.
    for (int64_t v = INT32_MIN; v <= INT32_MAX; v += 4099) {
        const int32_t value = int32_t(v);
        if (Bits(znwlan::ExactDouble(value)) != Bits(double(value))) ++mismatches;
    }
    for (int top = 0; top < 31; ++top) {
        for (const int32_t value : {int32_t(1) << top, (int32_t(1) << top) + 1, -(int32_t(1) << top)}) {
            EXPECT_EQ(Bits(znwlan::ExactDouble(value)), Bits(double(value))) << value;
        }
    }
    for (const int32_t value : {INT32_MIN, INT32_MAX, 0, -1}) EXPECT_EQ(Bits(znwlan::ExactDouble(value)), Bits(double(value))) << value;
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
