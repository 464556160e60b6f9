// zn-wlan: runs the library's exports on a simulated handheld.
#include <cstdio>
#include <cstring>

#include "ZN_WLanAPI.h"
#include "sim/device.h"

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "demo") != 0) {
        std::fprintf(stderr, "usage: zn-wlan demo\n");
        return 2;
    }
    sim::Device device;
    sim::UseDevice use(device);
    std::printf("ZNAPIWLAN_Init -> %d\n", ZNAPIWLAN_Init());
    std::printf("ZNAPIWLAN_SetPower(7) -> %d\n", ZNAPIWLAN_SetPower(7));
    uint32_t power = 0;
    const int32_t got = ZNAPIWLAN_GetPower(&power);
    std::printf("ZNAPIWLAN_GetPower -> %d, WLANPower = %u\n", got, power);
    return 0;
}
