// Text in the ANSI code page, Windows-1252 on the device and in the Windows tests, converted
// with no flags: lengths, terminators and too-small buffers as the interface relies on them.
#include <cstring>

#include "portable/platform_test.h"

namespace {

class CodePage : public portable::PlatformTest {};

TEST_F(CodePage, AnsiToWide) {
    platform::WideChar wide[8];
    std::memset(wide, 0x5A, sizeof wide);
    EXPECT_EQ(platform::AnsiToWide("\x80\x81z", -1, wide, 8), 4);  // with the terminator
    EXPECT_EQ(std::u16string(wide, wide + 4), std::u16string(u"\u20ac\u0081z", 4));
    EXPECT_EQ(platform::AnsiToWide("\xe9t\xe9", 3, wide, 8), 3);      // a length: no terminator
    EXPECT_EQ(std::u16string(wide, wide + 3), u"\u00e9t\u00e9");
    EXPECT_EQ(platform::AnsiToWide("abc", -1, wide, 0), 4);          // the size needed
    EXPECT_EQ(platform::AnsiToWide("abc", -1, wide, 3), 0);          // too small
    EXPECT_EQ(platform::AnsiToWide("abc", -1, wide, -1), 0);
    EXPECT_EQ(platform::AnsiToWide("abc", 0, wide, 8), 0);
}

TEST_F(CodePage, WideToAnsi) {
    char narrow[8];
    std::memset(narrow, 0x5A, sizeof narrow);
    EXPECT_EQ(platform::WideToAnsi(portable::Seam(u"\u20ac\u00e9\u4e00"), -1, narrow, 8), 4);
    EXPECT_EQ(std::string(narrow, 4), std::string("\x80\xe9?\0", 4));  // no character for U+4E00
    EXPECT_EQ(platform::WideToAnsi(portable::Seam(u"abc"), -1, narrow, 0), 4);
    EXPECT_EQ(platform::WideToAnsi(portable::Seam(u"abc"), -1, narrow, 2), 0);
    EXPECT_EQ(platform::WideToAnsi(portable::Seam(u"abc"), -1, narrow, -1), 0);
}

}  // namespace
