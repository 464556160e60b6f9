// A simulated handheld with the library started and 20 profiles NetA to NetT (each named
// after its SSID, each with a WPA pre-shared key), NetA active: the fullest list a handheld
// keeps, on which every benchmark runs.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ZN_WLanAPI.h"
#include "sim/device.h"

namespace znwlan_bench {

inline constexpr int kProfiles = 20;
inline constexpr const char16_t* kPassphrase = u"benchmark-passphrase";

inline std::u16string ProfileName(int n) { return u"Net" + std::u16string(1, char16_t(u'A' + n - 1)); }

inline AddConfigInfo ProfileInfo(const std::u16string& ssid) {
    AddConfigInfo info{};
    std::copy(ssid.begin(), ssid.end(), info.SSID);
    info.securityType = ZNWLAN_SECURITY_PSK;
    const std::u16string key = kPassphrase;
    std::copy(key.begin(), key.end(), info.securityKey);
    info.useDHCP = 1;
    return info;
}

// A benchmark of a call that does not do its work measures nothing.
inline void Require(bool done, const char* what) {
    if (done) return;
    std::fprintf(stderr, "benchmark setup failed: %s\n", what);
    std::abort();
}

struct TwentyProfiles {
    sim::Device device;
    sim::UseDevice use{device};

    TwentyProfiles() {
        Require(ZNAPIWLAN_Init() == 1, "ZNAPIWLAN_Init");
        for (int n = 1; n <= kProfiles; ++n) {
            const std::u16string name = ProfileName(n);
            const AddConfigInfo info = ProfileInfo(name);
            Require(ZNAPIWLAN_AddConfig(name.c_str(), &info) == RADIO_SUCCESS, "ZNAPIWLAN_AddConfig");
        }
        // From the ThirdPartyConfig settings to a profile the driver asks for a power cycle.
        Require(ZNAPIWLAN_ActiveConfig(ProfileName(1).c_str()) == RADIO_POWER_CYCLE_NEEDED, "ZNAPIWLAN_ActiveConfig");
    }
};

}  // namespace znwlan_bench
