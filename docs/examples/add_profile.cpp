// add_profile.cpp: adds the profile named on the command line, with a static IPv4 setting,
// then lists the profiles and shows the connection.
#include <cstdio>
#include <string>

#include "ZN_WLanAPI.h"

// ASCII text to and from the library's UTF-16.
static std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }
// Reads up to the first zero unit, so text must be terminated. Each unit from 128 up becomes one
// '?', so a surrogate pair gives two.
static std::string Narrow(const char16_t* text) {
    std::string out;
    for (; *text != 0; ++text) out += *text < 128 ? char(*text) : '?';
    return out;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PROFILE\n", argv[0]);
        return 2;
    }
    const std::u16string name = Wide(argv[1]);
    // The braces zero every field, and the copies below rely on that: copy() writes no terminator.
    // "ZN-Office" fills units 0 to 8, and unit 9 is already the zero that ends it.
    AddConfigInfo info{};
    std::u16string(u"ZN-Office").copy(info.SSID, 33);
    info.securityType = ZNWLAN_SECURITY_PSK;
    std::u16string(u"correct horse battery").copy(info.securityKey, 33);
    info.useDHCP = 0;
    std::u16string(u"10.0.0.50").copy(info.IPv4addr, 15);
    std::u16string(u"255.255.255.0").copy(info.SubnetMask, 15);
    std::u16string(u"10.0.0.1").copy(info.Gateway, 15);

    ZNAPIWLAN_Init();
    // A failed add is only printed; activation is still tried with the same name.
    std::printf("AddConfig %s: %d\n", argv[1], ZNAPIWLAN_AddConfig(name.c_str(), &info));
    std::printf("ActiveConfig %s: %d\n", argv[1], ZNAPIWLAN_ActiveConfig(name.c_str()));

    int32_t count = 0;
    ConfigNameList names{};
    // count and names are read only after success, and count bounds the loop over names.
    if (ZNAPIWLAN_GetAllConfigName(&count, &names) == RADIO_SUCCESS) {
        std::printf("%d profile(s):", count);
        for (int32_t i = 0; i < count; ++i) std::printf(" %s", Narrow(names.names[i]).c_str());
        std::printf("\n");
    }

    CurrentApInfo ap{};
    if (ZNAPIWLAN_GetCurrentAPInfo(&ap) == RADIO_SUCCESS)
        std::printf("status %s, active profile %s, address %u.%u.%u.%u\n", Narrow(ap.statusText).c_str(),
                    Narrow(ap.profileName).c_str(), ap.clientIp[0], ap.clientIp[1], ap.clientIp[2], ap.clientIp[3]);
    ZNAPIWLAN_Close();
}
