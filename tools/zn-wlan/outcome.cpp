#include "outcome.h"

#include <cstdio>

namespace znwlan_cli {

std::u16string Wide(const std::string& utf8) { return sim::Utf8ToUtf16(utf8); }

std::string Narrow(const char16_t* wide) { return sim::Utf16ToUtf8(std::u16string(wide)); }

std::string MacText(const uint8_t* mac) {
    char text[18];
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
}

std::string IpText(const uint8_t* ip) {
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", ip[0], ip[1], ip[2], ip[3]);
    return text;
}

}  // namespace znwlan_cli
