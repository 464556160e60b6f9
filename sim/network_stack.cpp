#include "sim/network_stack.h"

#include "sim/registry.h"

namespace sim {

bool NetworkStack::control(uint32_t code, const uint8_t* in, uint32_t inSize, uint8_t*, uint32_t,
                           uint32_t* returned) {
    if (code != kRebindCode || in == nullptr || inSize < 4 || inSize % 2 != 0) return false;
    // The input is a multi-string: names, each with its NUL, then a closing NUL.
    std::vector<std::string> names;
    std::u16string name;
    const uint32_t units = inSize / 2;
    uint32_t i = 0;
    for (; i < units; ++i) {
        char16_t c = char16_t(in[2 * i] | in[2 * i + 1] << 8);
        if (c != 0) {
            name.push_back(c);
        } else if (name.empty()) {
            break;
        } else {
            names.push_back(Utf16ToUtf8(name));
            name.clear();
        }
    }
    if (i == units || names.empty()) return false;
    rebinds.push_back(names);
    if (returned) *returned = 0;
    return true;
}

}  // namespace sim
