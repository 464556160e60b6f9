// TextBuilder stands in for snprintf, which the device's run-time lacks: for every case it
// must write exactly what snprintf writes into the same buffer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/text_builder.h"

namespace {

struct Case {
    const char* prefix;
    int32_t value;
    int width;
    std::size_t bytes;
};

TEST(TextBuilderTest, WritesWhatSnprintfWrites) {
    const Case cases[] = {
        {"Client", 1, 1, 17},          {"Client", 2147483647, 1, 17},  // "Client2147483647" fills the 17 bytes
        {"Client", -2147483647 - 1, 1, 17},                            // cut to 16 characters
        {"\\Config", 5, 2, 64},        {"\\Config", 123, 2, 64},      {"\\Config", -5, 2, 64},
        {"\\Config", -5, 3, 64},       {"\\Config", 0, 2, 64},        {"ERROR:", -1, 1, 32},
        {"", 0, 1, 1},                 {"abc", 42, 1, 3},             {"abc", 42, 1, 5},
    };
    for (const Case& c : cases) {
        char expected[72];
        char written[72];
        std::memset(expected, 'x', sizeof expected);
        std::memset(written, 'x', sizeof written);
        std::snprintf(expected, c.bytes, "%s%0*d", c.prefix, c.width, int(c.value));
        znwlan::TextBuilder(written, c.bytes).text(c.prefix).number(c.value, c.width);
        EXPECT_EQ(std::string(written, c.bytes), std::string(expected, c.bytes))
            << c.prefix << " " << c.value << " width " << c.width << " in " << c.bytes;
        EXPECT_EQ(written[c.bytes], 'x') << "nothing past the buffer";
    }
}

}  // namespace
