#include "sim/network_stack.h"

#include <cstring>

#include "sim/radio_world.h"
#include "sim/registry.h"

namespace sim {
namespace {

constexpr const char* kNoAddress = "0.0.0.0";

// The DIP-switch value as the platform reads it: a shorter value fills only the low bytes
// of a word preset to all ones.
uint32_t WifiSwitch(const Registry& registry) {
    auto stored = registry.value("QARN\\DIPSW", "Wifi");
    if (!stored || stored->data.size() > 4) return 0;
    uint8_t word[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    std::memcpy(word, stored->data.data(), stored->data.size());
    return uint32_t(word[0]) | uint32_t(word[1]) << 8 | uint32_t(word[2]) << 16 | uint32_t(word[3]) << 24;
}

// Four decimal parts of 0 to 255: the only address text the stack takes.
bool IsDottedQuad(const std::string& text) {
    int parts = 0, digits = 0, value = 0;
    for (char c : text + ".") {
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            if (++digits > 3 || value > 255) return false;
        } else if (c == '.' && digits > 0) {
            ++parts;
            digits = value = 0;
        } else {
            return false;
        }
    }
    return parts == 4;
}

std::string DottedQuad(const std::array<uint8_t, 4>& address) {
    return std::to_string(address[0]) + "." + std::to_string(address[1]) + "." + std::to_string(address[2]) + "." +
           std::to_string(address[3]);
}

bool SameName(const std::string& a, const std::string& b) {
    return FoldCase(Utf8ToUtf16(a)) == FoldCase(Utf8ToUtf16(b));
}

std::string TcpIpKey(const std::string& adapter) { return "Comm\\" + adapter + "\\Parms\\TcpIp"; }

// Without an "EnableDHCP" value the adapter asks DHCP, as the stack does by default.
bool UsesDhcp(const Registry& registry, const std::string& adapter) {
    return registry.dword(TcpIpKey(adapter), "EnableDHCP").value_or(1) != 0;
}

}  // namespace

const std::vector<NetworkStack::Adapter>& NetworkStack::adapterList() {
    constexpr const char* kSecondModuleAdapter = "SDCSD30AG1";
    if (WifiSwitch(registry_) == 2) {
        bool listed = false;
        for (const auto& adapter : adapters) listed = listed || SameName(adapter.name, kSecondModuleAdapter);
        if (!listed) adapters.push_back({kSecondModuleAdapter, kNoAddress});
    }
    return adapters;
}

std::string NetworkStack::addressAfterRebind(const std::string& adapter) const {
    if (!UsesDhcp(registry_, adapter)) {
        const std::string key = TcpIpKey(adapter);
        const std::string address = registry_.string(key, "IpAddress").value_or("");
        return IsDottedQuad(address) ? address : kNoAddress;
    }
    auto lease = world_.lease();
    return lease ? DottedQuad(*lease) : kNoAddress;
}

void NetworkStack::mediaChanged(bool connected) {
    // The radio's adapter: the second module's when the DIP switch says it is fitted.
    const char* radioAdapter = WifiSwitch(registry_) == 2 ? "SDCSD30AG1" : "SDCSD40N1";
    adapterList();
    // Only DHCP follows the media: a static address is taken at a rebind, and kept.
    for (auto& adapter : adapters)
        if (SameName(adapter.name, radioAdapter) && UsesDhcp(registry_, adapter.name))
            adapter.ipAddress = connected ? addressAfterRebind(adapter.name) : kNoAddress;
}

void NetworkStack::bringUp() {
    adapterList();  // a fitted module's adapter comes up with the others
    for (auto& adapter : adapters) adapter.ipAddress = addressAfterRebind(adapter.name);
}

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
    adapterList();  // a fitted module's adapter is listed before it is rebound
    for (const auto& rebound : names)
        for (auto& adapter : adapters)
            if (SameName(adapter.name, rebound)) adapter.ipAddress = addressAfterRebind(adapter.name);
    if (returned) *returned = 0;
    return true;
}

}  // namespace sim
