// Wide text in the library is the seam's: UTF-16 in platform::WideChar units. The names the
// library itself knows (registry keys and values, device names, file paths, the window class,
// the debug lines) are all ASCII, so they are written as plain strings and widened where they
// meet the seam: platform::RegOpenKey(WideName("QARN\\DIPSW"), ...).
#pragma once

#include "platform/platform.h"

namespace znwlan {

typedef platform::WideChar WideChar;

class WideName {
public:
    // The longest name the library passes, "Comm\SDCCF10G1\Parms\Configs\DefaultConfigSettings",
    // has 50 characters; a longer one would be cut to kCapacity - 1.
    enum { kCapacity = 128 };

    explicit WideName(const char* ascii) {
        int i = 0;
        for (; i + 1 < kCapacity && ascii[i] != 0; ++i) units_[i] = WideChar(ascii[i]);
        units_[i] = 0;
    }
    operator const WideChar*() const { return units_; }

private:
    WideChar units_[kCapacity];
};

}  // namespace znwlan
