// The radio driver's status record, the answer to DRV_GET_STATUS: 131 packed bytes,
// little-endian, 32-bit fields at odd offsets. The library reads it with its own
// declaration; this is the driver's.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/byte_image.h"

namespace sim {

struct RadioStatus {
    znwlan::Le32 state;          // 1 not associated, 2 associated, 3 authenticated, ...
    char profileName[33];
    uint8_t clientMac[6];
    uint8_t clientIp[4];
    char clientName[17];
    uint8_t apMac[6];            // all zero while the radio has no access point
    uint8_t apIp[4];
    uint8_t notInterpreted1[17];
    znwlan::Le32 eapType;
    znwlan::Le32 driverValue1;
    znwlan::Le32 driverValue2;
    znwlan::Le32 driverValue3;
    znwlan::Le32 driverValue4;
    znwlan::Le32 driverVersion;
    uint8_t notInterpreted2[4];
    znwlan::Le32 driverValue5;
    znwlan::Le32 driverValue6;
    znwlan::Le32 driverValue7;
};

static_assert(sizeof(RadioStatus) == 131, "RadioStatus is the driver's 131-byte record");
static_assert(offsetof(RadioStatus, state) == 0, "RadioStatus layout");
static_assert(offsetof(RadioStatus, profileName) == 4, "RadioStatus layout");
static_assert(offsetof(RadioStatus, clientMac) == 37, "RadioStatus layout");
static_assert(offsetof(RadioStatus, clientIp) == 43, "RadioStatus layout");
static_assert(offsetof(RadioStatus, clientName) == 47, "RadioStatus layout");
static_assert(offsetof(RadioStatus, apMac) == 64, "RadioStatus layout");
static_assert(offsetof(RadioStatus, apIp) == 70, "RadioStatus layout");
static_assert(offsetof(RadioStatus, notInterpreted1) == 74, "RadioStatus layout");
static_assert(offsetof(RadioStatus, eapType) == 91, "RadioStatus layout");
static_assert(offsetof(RadioStatus, driverValue1) == 95, "RadioStatus layout");
static_assert(offsetof(RadioStatus, driverValue2) == 99, "RadioStatus layout");
static_assert(offsetof(RadioStatus, driverValue3) == 103, "RadioStatus layout");
static_assert(offsetof(RadioStatus, driverValue4) == 107, "RadioStatus layout");
static_assert(offsetof(RadioStatus, driverVersion) == 111, "RadioStatus layout");
static_assert(offsetof(RadioStatus, notInterpreted2) == 115, "RadioStatus layout");
static_assert(offsetof(RadioStatus, driverValue5) == 119, "RadioStatus layout");
static_assert(offsetof(RadioStatus, driverValue6) == 123, "RadioStatus layout");
static_assert(offsetof(RadioStatus, driverValue7) == 127, "RadioStatus layout");

}  // namespace sim
