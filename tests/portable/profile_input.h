// What the portable export suites share: the driver's and the library's key paths, and the
// AddConfigInfo an application fills in.
#pragma once

#include <cstdio>
#include <string>

#include "ZN_WLanAPI.h"

namespace portable {

inline constexpr const char16_t* kConfigsKey = u"Comm\\SDCCF10G1\\Parms\\Configs";
inline constexpr const char16_t* kStaticIpKey = u"QARN\\StaticIP";

inline std::u16string Numbered(const char* format, int n) {
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

// The driver's profile key ConfigNN and the library's static IP key ConfigsN.
inline std::u16string ProfileKey(int n) { return Numbered("Comm\\SDCCF10G1\\Parms\\Configs\\Config%02d", n); }
inline std::u16string StaticKey(int n) { return Numbered("QARN\\StaticIP\\Configs%d", n); }

template <std::size_t N>
void PutText(ZNWCHAR (&field)[N], const char16_t* text) {
    std::size_t i = 0;
    for (; text[i] != 0 && i + 1 < N; ++i) field[i] = ZNWCHAR(text[i]);
    for (; i < N; ++i) field[i] = 0;
}

inline AddConfigInfo DhcpInput(const char16_t* ssid, int32_t securityType, const char16_t* key) {
    AddConfigInfo info{};
    PutText(info.SSID, ssid);
    info.securityType = securityType;
    PutText(info.securityKey, key);
    info.useDHCP = 1;
    return info;
}

struct StaticAddresses {
    const char16_t* ip;
    const char16_t* mask;
    const char16_t* gateway;
    const char16_t* dns1;
    const char16_t* dns2;
    const char16_t* wins1;
    const char16_t* wins2;
};

// The static setting the suites give their profile "Lager".
inline constexpr StaticAddresses kLagerAddresses = {u"10.0.0.50", u"255.255.255.0", u"10.0.0.254", u"10.0.0.1",
                                                    u"10.0.0.2",  u"10.0.0.3",      u""};

inline AddConfigInfo StaticInput(const char16_t* ssid, const StaticAddresses& a) {
    AddConfigInfo info{};
    PutText(info.SSID, ssid);
    info.securityType = ZNWLAN_SECURITY_OPEN;
    info.useDHCP = 0;
    PutText(info.IPv4addr, a.ip);
    PutText(info.SubnetMask, a.mask);
    PutText(info.Gateway, a.gateway);
    PutText(info.DNS1, a.dns1);
    PutText(info.DNS2, a.dns2);
    PutText(info.WINS1, a.wins1);
    PutText(info.WINS2, a.wins2);
    return info;
}

}  // namespace portable
