// Records of the radio code for tests: a valid open profile to start from, and a byte
// comparison that names the first differing offset (never the bytes: records may hold a
// password).
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

#include "radiocfg/radio_config.h"

namespace testsupport {

// A profile that every check accepts: open system, no EAP, all settings 0.
inline znwlan::RadioConfig OpenProfile(const std::string& name) {
    znwlan::RadioConfig record{};
    std::strncpy(record.ConfigName, name.c_str(), sizeof record.ConfigName - 1);
    std::strncpy(record.SSID, name.c_str(), sizeof record.SSID - 1);
    std::strncpy(record.ClientName, "Client1", sizeof record.ClientName - 1);
    return record;
}

// -1 when the n bytes are equal, else the first offset where they differ.
inline long FirstDifference(const void* a, const void* b, std::size_t n) {
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    for (std::size_t i = 0; i < n; ++i)
        if (x[i] != y[i]) return long(i);
    return -1;
}

inline const unsigned char* Bytes(const void* record) { return static_cast<const unsigned char*>(record); }

}  // namespace testsupport
