/* Prints the byte layout of the public records as this compiler lays out
 * ZN_WLanAPI.h, one line each:
 *   record NAME SIZE
 *   field NAME FIELD OFFSET SIZE
 * The C# and Python bindings' tests compare their own records with these lines, so a
 * binding cannot drift from the header. */
#include <stddef.h>
#include <stdio.h>

#include "ZN_WLanAPI.h"

#define RECORD(type) printf("record %s %zu\n", #type, sizeof(type))
#define FIELD(type, field) \
    printf("field %s %s %zu %zu\n", #type, #field, offsetof(type, field), sizeof(((type*)0)->field))

int main(void) {
    RECORD(CurrentApInfo);
    FIELD(CurrentApInfo, driverValue1);
    FIELD(CurrentApInfo, driverValue2);
    FIELD(CurrentApInfo, driverValue3);
    FIELD(CurrentApInfo, driverValue4);
    FIELD(CurrentApInfo, driverValue5);
    FIELD(CurrentApInfo, driverValue6);
    FIELD(CurrentApInfo, driverValue7);
    FIELD(CurrentApInfo, profileName);
    FIELD(CurrentApInfo, statusText);
    FIELD(CurrentApInfo, clientMac);
    FIELD(CurrentApInfo, clientIp);
    FIELD(CurrentApInfo, apMac);
    FIELD(CurrentApInfo, apIp);

    RECORD(AddConfigInfo);
    FIELD(AddConfigInfo, SSID);
    FIELD(AddConfigInfo, securityType);
    FIELD(AddConfigInfo, securityKey);
    FIELD(AddConfigInfo, useDHCP);
    FIELD(AddConfigInfo, IPv4addr);
    FIELD(AddConfigInfo, SubnetMask);
    FIELD(AddConfigInfo, Gateway);
    FIELD(AddConfigInfo, DNS1);
    FIELD(AddConfigInfo, DNS2);
    FIELD(AddConfigInfo, WINS1);
    FIELD(AddConfigInfo, WINS2);

    RECORD(ConfigNameList);
    FIELD(ConfigNameList, reserved);
    FIELD(ConfigNameList, names);
    return 0;
}
