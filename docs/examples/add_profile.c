/* add_profile.c: adds the profile named on the command line, with a static IPv4 setting,
 * then lists the profiles and shows the connection. */
#include <stdio.h>
#include <string.h>

#include "ZN_WLanAPI.h"

/* ASCII text into a wide field of the given number of units (mbrtoc16 converts any text). */
static void widen(ZNWCHAR* field, size_t units, const char* text) {
    size_t i = 0;
    for (; text[i] != '\0' && i + 1 < units; ++i) field[i] = (ZNWCHAR)text[i];
    field[i] = 0;
}

/* Prints wide text, ASCII only (c16rtomb converts any). */
static void print_wide(const ZNWCHAR* text) {
    for (; *text != 0; ++text) putchar(*text < 128 ? (char)*text : '?');
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s PROFILE\n", argv[0]);
        return 2;
    }
    ZNWCHAR name[33];
    AddConfigInfo info;
    memset(&info, 0, sizeof info);
    widen(name, 33, argv[1]);
    widen(info.SSID, 34, "ZN-Office");
    info.securityType = ZNWLAN_SECURITY_PSK;
    widen(info.securityKey, 34, "correct horse battery");
    info.useDHCP = 0;
    widen(info.IPv4addr, 16, "10.0.0.50");
    widen(info.SubnetMask, 16, "255.255.255.0");
    widen(info.Gateway, 16, "10.0.0.1");

    ZNAPIWLAN_Init();
    printf("AddConfig %s: %d\n", argv[1], ZNAPIWLAN_AddConfig(name, &info));
    printf("ActiveConfig %s: %d\n", argv[1], ZNAPIWLAN_ActiveConfig(name));

    int32_t count = 0;
    ConfigNameList names;
    if (ZNAPIWLAN_GetAllConfigName(&count, &names) == RADIO_SUCCESS) {
        printf("%d profile(s):", count);
        for (int32_t i = 0; i < count; ++i) {
            putchar(' ');
            print_wide(names.names[i]);
        }
        putchar('\n');
    }

    CurrentApInfo ap;
    if (ZNAPIWLAN_GetCurrentAPInfo(&ap) == RADIO_SUCCESS) {
        printf("status ");
        print_wide(ap.statusText);
        printf(", active profile ");
        print_wide(ap.profileName);
        printf(", address %u.%u.%u.%u\n", ap.clientIp[0], ap.clientIp[1], ap.clientIp[2], ap.clientIp[3]);
    }
    ZNAPIWLAN_Close();
    return 0;
}
