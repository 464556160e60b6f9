// What the radio is doing now: the driver's status record, completed by the library from
// the profile store and the network stack.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/byte_image.h"
#include "radiocfg/result_codes.h"

namespace znwlan {

// The payload of DRV_GET_STATUS; its layout is the driver's.
struct RadioStatus {
    Le32 state;
    char profileName[33];
    uint8_t clientMac[6];
    uint8_t clientIp[4];
    char clientName[17];
    uint8_t apMac[6];
    uint8_t apIp[4];
    uint8_t reserved1[17];
    Le32 eapType;
    Le32 driverValue1;
    Le32 driverValue2;
    Le32 driverValue3;
    Le32 driverValue4;
    Le32 driverVersion;
    uint8_t reserved2[4];
    Le32 driverValue5;
    Le32 driverValue6;
    Le32 driverValue7;
};
static_assert(sizeof(RadioStatus) == 131, "RadioStatus is the driver's 131-byte record");
static_assert(offsetof(RadioStatus, state) == 0, "state");
static_assert(offsetof(RadioStatus, profileName) == 4, "profileName");
static_assert(offsetof(RadioStatus, clientMac) == 37, "clientMac");
static_assert(offsetof(RadioStatus, clientIp) == 43, "clientIp");
static_assert(offsetof(RadioStatus, clientName) == 47, "clientName");
static_assert(offsetof(RadioStatus, apMac) == 64, "apMac");
static_assert(offsetof(RadioStatus, apIp) == 70, "apIp");
static_assert(offsetof(RadioStatus, reserved1) == 74, "reserved1");
static_assert(offsetof(RadioStatus, eapType) == 91, "eapType");
static_assert(offsetof(RadioStatus, driverValue1) == 95, "driverValue1");
static_assert(offsetof(RadioStatus, driverValue2) == 99, "driverValue2");
static_assert(offsetof(RadioStatus, driverValue3) == 103, "driverValue3");
static_assert(offsetof(RadioStatus, driverValue4) == 107, "driverValue4");
static_assert(offsetof(RadioStatus, driverVersion) == 111, "driverVersion");
static_assert(offsetof(RadioStatus, reserved2) == 115, "reserved2");
static_assert(offsetof(RadioStatus, driverValue5) == 119, "driverValue5");
static_assert(offsetof(RadioStatus, driverValue6) == 123, "driverValue6");
static_assert(offsetof(RadioStatus, driverValue7) == 127, "driverValue7");

// Fills all 131 bytes; a silent driver or a missing value only leaves fallbacks.
// RADIO_FAIL only for a null record.
RadioResult GetRadioStatus(RadioStatus* status);
// The radio adapter's IPv4 address from the network stack; false (nothing written) when
// the adapter is not in the list or the list does not fit the device's 3000 bytes.
bool GetAdapterIpAddress(uint8_t* address);
// The network adapter the supplicant uses ("SDC" when it names none), in name[200].
void GetSupplicantDriverName(char* name);

}  // namespace znwlan
