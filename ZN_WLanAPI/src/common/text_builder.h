// Short ASCII texts (key paths, client names, numbers in debug lines) put together in a fixed
// buffer the way snprintf does it: what does not fit is cut, and the buffer always ends with
// its terminator. The device's C run-time has no snprintf, only _snprintf, which leaves a cut
// text without its terminator.
#pragma once

#include <cstddef>

#include "ZN_WLanAPI_stdint.h"

namespace znwlan {

class TextBuilder {
public:
    // Starts an empty text in buffer[bytes]; bytes must be at least 1.
    TextBuilder(char* buffer, std::size_t bytes);

    TextBuilder& text(const char* text);
    // The decimal number as "%0*d" writes it: a minus sign, then at least width - 1 digits
    // for a negative number, width digits for any other.
    TextBuilder& number(int32_t value, int width = 1);

private:
    void put(char c);

    char* buffer_;
    std::size_t bytes_;
    std::size_t length_;
};

}  // namespace znwlan
