// Wide text at the platform seam is in platform::WideChar units, which off Windows are
// uint16_t, not char16_t; the simulated handheld keeps its text as std::u16string. Both hold
// the same UTF-16 units, so the text is copied unit by unit where it crosses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace sim {

// A null text is the empty one.
inline std::u16string FromSeam(const platform::WideChar* text) {
    if (text == nullptr) return std::u16string();
    const platform::WideChar* end = text;
    while (*end != 0) ++end;
    return std::u16string(text, end);
}

// The text's units and a terminator, as the seam and the core take them.
inline std::vector<platform::WideChar> ToSeam(std::u16string_view text) {
    std::vector<platform::WideChar> out(text.begin(), text.end());
    out.push_back(0);
    return out;
}

}  // namespace sim
