#include "adapter_settings.h"

#include "device_session.h"
#include "device_text.h"

namespace znwlan_cli {
namespace {

// Which adapter the radio is: the supplicant's driver.
constexpr const char* kSupplicantKey = "SOFTWARE\\SDC\\Supplicant";

// A multi-string's strings (UTF-16, each with its NUL, then a closing NUL).
std::vector<std::string> Strings(const sim::RegValue& value) {
    std::vector<std::string> strings;
    std::u16string text;
    // Bytes 41 00 42 00 00 00 give the units A, B and NUL, so one string, AB. An odd last byte is
    // ignored, and the NUL that closes the list adds no empty string.
    for (std::size_t i = 0; i + 1 < value.data.size(); i += 2) {
        const char16_t unit = char16_t(value.data[i] | value.data[i + 1] << 8);
        if (unit != 0) {
            text.push_back(unit);
        } else if (!text.empty()) {
            strings.push_back(FromWide(text));
            text.clear();
        }
    }
    // Keeps a last string whose NUL is missing.
    if (!text.empty()) strings.push_back(FromWide(text));
    return strings;
}

// An address that says something: not empty and not 0.0.0.0.
std::string Address(const std::optional<std::string>& text) {
    return text && !text->empty() && *text != "0.0.0.0" ? *text : std::string();
}

}  // namespace

std::string AdapterTcpIpKey(const sim::Registry& registry) {
    const auto adapter = registry.string(kSupplicantKey, "Driver");
    return adapter && !adapter->empty() ? "Comm\\" + *adapter + "\\Parms\\TcpIp" : std::string();
}

AdapterSettings ReadAdapterSettings() {
    AdapterSettings settings;
    BetweenExports([&](sim::Device& device) {
        const sim::Registry& registry = device.registry;
        const std::string key = AdapterTcpIpKey(registry);
        // Without a driver name the defaults stand, with DHCP on.
        if (key.empty()) return;
        settings.dhcp = registry.dword(key, "EnableDHCP").value_or(1) != 0;
        settings.mask = Address(registry.string(key, "SubnetMask"));
        settings.gateway = Address(registry.string(key, "DefaultGateway"));
        if (const auto dns = registry.value(key, "DNS"))
            for (const std::string& server : Strings(*dns))
                if (!Address(server).empty()) settings.dns.push_back(server);
    });
    return settings;
}

}  // namespace znwlan_cli
