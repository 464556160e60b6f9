// Wide text at the platform seam is in platform::WideChar units, which off Windows are
// uint16_t, not char16_t; the simulated handheld keeps its text as std::u16string. Both hold
// the same UTF-16 units, so the text is copied unit by unit where it crosses.
#pragma once

#include <algorithm>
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

// The seam's text as a view of the simulated handheld's units, copied onto the stack when it
// is short, as key paths and value names are, so that a registry call allocates nothing for
// it. A null text is the empty one.
class SeamText {
public:
    explicit SeamText(const platform::WideChar* text) {
        if (text == nullptr) return;
        const platform::WideChar* end = text;
        while (*end != 0) ++end;
        size_ = std::size_t(end - text);
        if (size_ > kOnStack) heap_.resize(size_);
        std::copy(text, end, units());
    }
    SeamText(const SeamText&) = delete;
    SeamText& operator=(const SeamText&) = delete;

    std::u16string_view view() const { return {heap_.empty() ? onStack_ : heap_.data(), size_}; }

private:
    static constexpr std::size_t kOnStack = 128;
    char16_t* units() { return heap_.empty() ? onStack_ : heap_.data(); }

    char16_t onStack_[kOnStack];
    std::u16string heap_;
    std::size_t size_ = 0;
};

// The text's units and a terminator, as the seam and the core take them.
inline std::vector<platform::WideChar> ToSeam(std::u16string_view text) {
    std::vector<platform::WideChar> out(text.begin(), text.end());
    out.push_back(0);
    return out;
}

}  // namespace sim
