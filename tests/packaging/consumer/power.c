/* A program outside the source tree, built against an installed ZN_WLanAPI: it records the
 * wireless power setting on the device folder that ZN_WLAN_DEVICE names and reads it back. */
#include <stdio.h>
#include <stdlib.h>

#include <ZN_WLanAPI.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: power VALUE\n");
        return 2;
    }
    uint32_t value = (uint32_t)strtoul(argv[1], NULL, 10);
    uint32_t stored = 0;
    if (!ZNAPIWLAN_SetPower(value) || !ZNAPIWLAN_GetPower(&stored)) {
        fprintf(stderr, "SetPower or GetPower failed\n");
        return 1;
    }
    printf("power %u\n", (unsigned)stored);
    return stored == value ? 0 : 1;
}
