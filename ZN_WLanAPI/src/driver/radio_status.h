// What the radio is doing now: the driver's status record, completed by the library from
// the profile store and the network stack.
#pragma once

#include <cstddef>

#include "ZN_WLanAPI_stdint.h"
#include "common/byte_image.h"
#include "common/compile_check.h"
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
ZNWLAN_COMPILE_CHECK(sizeof(RadioStatus) == 131, RadioStatus_is_131_bytes);
ZNWLAN_COMPILE_CHECK(offsetof(RadioStatus, state) == 0, RadioStatus_state_at_0);
ZNWLAN_COMPILE_CHECK(offsetof(RadioStatus, profileName) == 4, RadioStatus_profileName_at_4);
ZNWLAN_COMPILE_CHECK(offsetof(RadioStatus, clientMac) == 37, RadioStatus_clientMac_at_37);
ZNWLAN_COMPILE_CHECK(offsetof(RadioStatus, clientIp) == 43, RadioStatus_clientIp_at_43);
ZNWLAN_COMPILE_CHECK(offsetof(RadioStatus, clientName) == 47, RadioStatus_clientName_at_47);
ZNWLAN_COMPILE_CHECK(offsetof(RadioStatus, apMac) == 64, RadioStatus_apMac_at_64);
ZNWLAN_COMPILE_CHECK(offsetof(RadioStatus, apIp) == 70, RadioStatus_apIp_at_70);
ZNWLAN_COMPILE_CHECK(offsetof(RadioStatus, reserved1) == 74, RadioStatus_reserved1_at_74);
ZNWLAN_COMPILE_CHECK(offsetof(RadioStatus, eapType) == 91, RadioStatus_eapType_at_91);
ZNWLAN_COMPILE_CHECK(offsetof(RadioStatus, driverValue1) == 95, RadioStatus_driverValue1_at_95);
ZNWLAN_COMPILE_CHECK(offsetof(RadioStatus, driverValue2) == 99, RadioStatus_driverValue2_at_99);
ZNWLAN_COMPILE_CHECK(offsetof(RadioStatus, driverValue3) == 103, RadioStatus_driverValue3_at_103);
ZNWLAN_COMPILE_CHECK(offsetof(RadioStatus, driverValue4) == 107, RadioStatus_driverValue4_at_107);
ZNWLAN_COMPILE_CHECK(offsetof(RadioStatus, driverVersion) == 111, RadioStatus_driverVersion_at_111);
ZNWLAN_COMPILE_CHECK(offsetof(RadioStatus, reserved2) == 115, RadioStatus_reserved2_at_115);
ZNWLAN_COMPILE_CHECK(offsetof(RadioStatus, driverValue5) == 119, RadioStatus_driverValue5_at_119);
ZNWLAN_COMPILE_CHECK(offsetof(RadioStatus, driverValue6) == 123, RadioStatus_driverValue6_at_123);
ZNWLAN_COMPILE_CHECK(offsetof(RadioStatus, driverValue7) == 127, RadioStatus_driverValue7_at_127);

// Fills all 131 bytes; a silent driver or a missing value only leaves fallbacks.
// RADIO_FAIL only for a null record.
RadioResult GetRadioStatus(RadioStatus* status);
// The radio adapter's IPv4 address from the network stack; false (nothing written) when
// the adapter is not in the list or the list does not fit the device's 3000 bytes.
bool GetAdapterIpAddress(uint8_t* address);
// The network adapter the supplicant uses ("SDC" when it names none), in name[200].
void GetSupplicantDriverName(char* name);

}  // namespace znwlan
