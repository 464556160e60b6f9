/* ZN_WLanAPI: wireless LAN library of the handheld.
 *
 * Sixteen exports keep the radio's profiles, connect, switch the radio, report the
 * connection and back the configuration up. The twelve gated exports return 0 for
 * success, MODULE_NOT_SUPPORTED (80) while the module gate is closed, and
 * otherwise one of the RADIO_* codes; Init, Close, SetPower and GetPower return 1 for
 * success and 0 for failure.
 */
#ifndef ZN_WLANAPI_H
#define ZN_WLANAPI_H

#include "ZN_WLanAPI_stdint.h"

/* Wide text is UTF-16 in ZNWCHAR units. On Windows that is wchar_t. Elsewhere it is an
 * unsigned 16-bit unit: char16_t for C++11 and later callers, so that u"" literals can be
 * passed, and uint16_t for C and C++03 callers, among them the library itself. The exports
 * have C linkage, so both spellings meet the same functions with the same 16-bit units and
 * the same structure layouts. */
#ifdef _WIN32
#include <wchar.h>
typedef wchar_t ZNWCHAR;
#define ZNWLAN_CALL __stdcall
#ifdef ZNWLAN_BUILDING
#define ZNWLAN_EXPORT
#else
#define ZNWLAN_EXPORT __declspec(dllimport)
#endif
#else
#if defined(__cplusplus) && __cplusplus >= 201103L
typedef char16_t ZNWCHAR;
#else
typedef uint16_t ZNWCHAR;
#endif
#define ZNWLAN_CALL
#define ZNWLAN_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes of the gated exports. */
#define RADIO_SUCCESS 0
#define RADIO_FAIL 1
#define RADIO_BAD_NAME 2
#define RADIO_BAD_CONFIG 3
#define RADIO_DELETE_REFUSED 4
#define RADIO_POWER_CYCLE_NEEDED 5
#define RADIO_BAD_PARAMETER 6
#define RADIO_EAP_IN_USE 7
#define RADIO_WRONG_WEP_TYPE 8
#define MODULE_NOT_SUPPORTED 80

/* Security codes of ZNAPIWLAN_ConnectAP and AddConfigInfo.securityType. */
#define ZNWLAN_SECURITY_OPEN 0
#define ZNWLAN_SECURITY_WEP 1
#define ZNWLAN_SECURITY_PSK 2     /* stored as WEPType 3 */
#define ZNWLAN_SECURITY_PSK_ALT 3 /* stored as WEPType 5 */

/* One snapshot of the connection. The library writes bytes 0 to 181; the two bytes of
 * tail padding stay as the caller left them. */
typedef struct CurrentApInfo {
    int32_t driverValue1;
    int32_t driverValue2;
    double driverValue3;
    int32_t driverValue4;
    int32_t driverValue5;
    int32_t driverValue6;
    int32_t driverValue7;
    ZNWCHAR profileName[33];
    ZNWCHAR statusText[32];
    uint8_t clientMac[6];
    uint8_t clientIp[4];
    uint8_t apMac[6];
    uint8_t apIp[4];
} CurrentApInfo;

/* Input of ZNAPIWLAN_AddConfig. The seven address strings are read only when useDHCP
 * is 0. */
typedef struct AddConfigInfo {
    ZNWCHAR SSID[34];
    int32_t securityType;
    ZNWCHAR securityKey[34];
    int32_t useDHCP;
    ZNWCHAR IPv4addr[16];
    ZNWCHAR SubnetMask[16];
    ZNWCHAR Gateway[16];
    ZNWCHAR DNS1[16];
    ZNWCHAR DNS2[16];
    ZNWCHAR WINS1[16];
    ZNWCHAR WINS2[16];
} AddConfigInfo;

/* Output of ZNAPIWLAN_GetAllConfigName: the first word is never written. The list may be
 * null only while there is no profile: with profiles stored, a null list is RADIO_FAIL and
 * the count is left as it was. */
typedef struct ConfigNameList {
    int32_t reserved;
    ZNWCHAR names[20][33];
} ConfigNameList;

ZNWLAN_EXPORT int32_t ZNWLAN_CALL ZNAPIWLAN_ActiveConfig(const ZNWCHAR* profileName);
ZNWLAN_EXPORT int32_t ZNWLAN_CALL ZNAPIWLAN_AddConfig(const ZNWCHAR* profileName, const AddConfigInfo* info);
ZNWLAN_EXPORT int32_t ZNWLAN_CALL ZNAPIWLAN_Close(void);
ZNWLAN_EXPORT int32_t ZNWLAN_CALL ZNAPIWLAN_ConnectAP(const ZNWCHAR* ssid, const ZNWCHAR* key, int32_t securityType);
ZNWLAN_EXPORT int32_t ZNWLAN_CALL ZNAPIWLAN_DeleteConfig(const ZNWCHAR* profileName);
ZNWLAN_EXPORT int32_t ZNWLAN_CALL ZNAPIWLAN_ExportConfig(void);
ZNWLAN_EXPORT int32_t ZNWLAN_CALL ZNAPIWLAN_GetAllConfigName(int32_t* count, ConfigNameList* names);
ZNWLAN_EXPORT int32_t ZNWLAN_CALL ZNAPIWLAN_GetCurrentAPInfo(CurrentApInfo* info);
ZNWLAN_EXPORT int32_t ZNWLAN_CALL ZNAPIWLAN_GetCurrentConfig(int32_t* index, ZNWCHAR* profileName);
ZNWLAN_EXPORT int32_t ZNWLAN_CALL ZNAPIWLAN_GetPower(uint32_t* value);
ZNWLAN_EXPORT int32_t ZNWLAN_CALL ZNAPIWLAN_ImportConfig(void);
ZNWLAN_EXPORT int32_t ZNWLAN_CALL ZNAPIWLAN_Init(void);
ZNWLAN_EXPORT int32_t ZNWLAN_CALL ZNAPIWLAN_RadioDisable(void);
ZNWLAN_EXPORT int32_t ZNWLAN_CALL ZNAPIWLAN_RadioEnable(void);
ZNWLAN_EXPORT int32_t ZNWLAN_CALL ZNAPIWLAN_RadioReconnect(void);
ZNWLAN_EXPORT int32_t ZNWLAN_CALL ZNAPIWLAN_SetPower(uint32_t value);

#ifdef __cplusplus
} /* extern "C" */
#endif

/* The byte layouts are part of the binary interface. A check that fails declares an array
 * of negative size, which no C or C++ compiler accepts. */
#ifdef __cplusplus
#include <cstddef>
#else
#include <stddef.h>
#endif
#define ZNWLAN_STATIC_ASSERT(cond, name) typedef char znwlan_check_##name[(cond) ? 1 : -1]
ZNWLAN_STATIC_ASSERT(sizeof(ZNWCHAR) == 2, ZNWCHAR_size);
ZNWLAN_STATIC_ASSERT(sizeof(CurrentApInfo) == 184, CurrentApInfo_size);
ZNWLAN_STATIC_ASSERT(offsetof(CurrentApInfo, driverValue1) == 0, CurrentApInfo_driverValue1);
ZNWLAN_STATIC_ASSERT(offsetof(CurrentApInfo, driverValue2) == 4, CurrentApInfo_driverValue2);
ZNWLAN_STATIC_ASSERT(offsetof(CurrentApInfo, driverValue3) == 8, CurrentApInfo_driverValue3);
ZNWLAN_STATIC_ASSERT(offsetof(CurrentApInfo, driverValue4) == 16, CurrentApInfo_driverValue4);
ZNWLAN_STATIC_ASSERT(offsetof(CurrentApInfo, driverValue5) == 20, CurrentApInfo_driverValue5);
ZNWLAN_STATIC_ASSERT(offsetof(CurrentApInfo, driverValue6) == 24, CurrentApInfo_driverValue6);
ZNWLAN_STATIC_ASSERT(offsetof(CurrentApInfo, driverValue7) == 28, CurrentApInfo_driverValue7);
ZNWLAN_STATIC_ASSERT(offsetof(CurrentApInfo, profileName) == 32, CurrentApInfo_profileName);
ZNWLAN_STATIC_ASSERT(offsetof(CurrentApInfo, statusText) == 98, CurrentApInfo_statusText);
ZNWLAN_STATIC_ASSERT(offsetof(CurrentApInfo, clientMac) == 162, CurrentApInfo_clientMac);
ZNWLAN_STATIC_ASSERT(offsetof(CurrentApInfo, clientIp) == 168, CurrentApInfo_clientIp);
ZNWLAN_STATIC_ASSERT(offsetof(CurrentApInfo, apMac) == 172, CurrentApInfo_apMac);
ZNWLAN_STATIC_ASSERT(offsetof(CurrentApInfo, apIp) == 178, CurrentApInfo_apIp);
ZNWLAN_STATIC_ASSERT(sizeof(AddConfigInfo) == 368, AddConfigInfo_size);
ZNWLAN_STATIC_ASSERT(offsetof(AddConfigInfo, SSID) == 0, AddConfigInfo_SSID);
ZNWLAN_STATIC_ASSERT(offsetof(AddConfigInfo, securityType) == 68, AddConfigInfo_securityType);
ZNWLAN_STATIC_ASSERT(offsetof(AddConfigInfo, securityKey) == 72, AddConfigInfo_securityKey);
ZNWLAN_STATIC_ASSERT(offsetof(AddConfigInfo, useDHCP) == 140, AddConfigInfo_useDHCP);
ZNWLAN_STATIC_ASSERT(offsetof(AddConfigInfo, IPv4addr) == 144, AddConfigInfo_IPv4addr);
ZNWLAN_STATIC_ASSERT(offsetof(AddConfigInfo, SubnetMask) == 176, AddConfigInfo_SubnetMask);
ZNWLAN_STATIC_ASSERT(offsetof(AddConfigInfo, Gateway) == 208, AddConfigInfo_Gateway);
ZNWLAN_STATIC_ASSERT(offsetof(AddConfigInfo, DNS1) == 240, AddConfigInfo_DNS1);
ZNWLAN_STATIC_ASSERT(offsetof(AddConfigInfo, DNS2) == 272, AddConfigInfo_DNS2);
ZNWLAN_STATIC_ASSERT(offsetof(AddConfigInfo, WINS1) == 304, AddConfigInfo_WINS1);
ZNWLAN_STATIC_ASSERT(offsetof(AddConfigInfo, WINS2) == 336, AddConfigInfo_WINS2);
ZNWLAN_STATIC_ASSERT(sizeof(ConfigNameList) == 1324, ConfigNameList_size);
ZNWLAN_STATIC_ASSERT(offsetof(ConfigNameList, names) == 4, ConfigNameList_names);
#undef ZNWLAN_STATIC_ASSERT

#endif /* ZN_WLANAPI_H */
