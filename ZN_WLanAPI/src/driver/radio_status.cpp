#include "driver/radio_status.h"

#include <cstring>

#include "driver/driver_channel.h"
#include "driver/global_settings.h"
#include "platform/platform.h"
#include "radiocfg/profile_list.h"
#include "radiocfg/radio_config.h"
#include "radiocfg/registry_access.h"

namespace znwlan {
namespace {

const std::size_t kDriverNameBytes = 200;
// The device's IP helper buffer; the list is not asked for again with a larger one.
const uint32_t kAdapterListBytes = 3000;
// Every entry of the IP helper's list holds at least the adapter's name (260 bytes) and its
// description (132): the device's buffer holds no more than 7 of them.
const std::size_t kMaxAdapters = kAdapterListBytes / (260 + 132);

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool StartsWithIgnoringCase(const char* text, const char* prefix) {
    for (; *prefix != 0; ++text, ++prefix)
        if (*text == 0 || LowerAscii(*text) != LowerAscii(*prefix)) return false;
    return true;
}

// Dotted decimal text to four octets, each part the low 8 bits of its digits' value.
void ParseAddress(const char* text, uint8_t* address) {
    for (int part = 0; part < 4; ++part) {
        uint32_t value = 0;
        for (; *text != 0 && *text != '.'; ++text) value = value * 10 + uint32_t(uint8_t(*text) - uint8_t('0'));
        address[part] = uint8_t(value);
        if (*text == '.') ++text;
    }
}

bool AnyNonZero(const uint8_t* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (bytes[i] != 0) return true;
    return false;
}

// Copies a text into a narrow field of `bytes`, cut with its terminator kept.
void CopyText(char* field, std::size_t bytes, const char* text, std::size_t textBytes) {
    const std::size_t length = BoundedLength(text, textBytes < bytes - 1 ? textBytes : bytes - 1);
    std::memcpy(field, text, length);
    std::memset(field + length, 0, bytes - length);
}

}  // namespace

void GetSupplicantDriverName(char* name) {
    name[0] = 0;
    RegReadString("SOFTWARE\\SDC\\Supplicant", "Driver", name, kDriverNameBytes);
    if (BoundedLength(name, kDriverNameBytes) < 2) std::memcpy(name, "SDC", 4);
}

bool GetAdapterIpAddress(uint8_t* address) {
    char driverName[kDriverNameBytes] = {};
    GetSupplicantDriverName(driverName);
    platform::AdapterAddress adapters[kMaxAdapters];
    std::size_t count = 0;
    if (platform::ListAdapters(kAdapterListBytes, adapters, kMaxAdapters, &count) != platform::kSuccess) return false;
    for (std::size_t i = 0; i < count; ++i) {
        // The supplicant's name only has to be a prefix of the adapter's.
        if (StartsWithIgnoringCase(adapters[i].name, driverName)) {
            ParseAddress(adapters[i].ipAddress, address);
            return true;
        }
    }
    return false;
}

RadioResult GetRadioStatus(RadioStatus* status) {
    if (status == NULL) return RADIO_FAIL;
    std::memset(status, 0, sizeof *status);
    uint8_t answer[sizeof(RadioStatus)] = {};
    if (DriverRequest(false, DRV_GET_STATUS, answer, sizeof answer)) {
        std::memcpy(status, answer, sizeof answer);
        // The driver's texts stay within their fields whatever it sent.
        status->profileName[sizeof status->profileName - 1] = 0;
        status->clientName[sizeof status->clientName - 1] = 0;
        if (AnyNonZero(status->apMac, sizeof status->apMac)) GetAdapterIpAddress(status->clientIp);
    } else {
        uint32_t version = 0;
        if (RegReadDword("Comm\\SDCCF10G1\\Parms", "DriverVersion", &version) == RADIO_SUCCESS)
            status->driverVersion.setUnsigned(version);
    }

    int32_t activeIndex = 0;
    GetActiveRadioConfig(&activeIndex, status->profileName);
    if (activeIndex != 0) {
        // A profile that cannot be read, or only in part, gives empty values, never stale ones.
        RadioConfig profile;
        std::memset(&profile, 0, sizeof profile);
        ReadRadioConfig(activeIndex, &profile);
        CopyText(status->clientName, sizeof status->clientName, profile.ClientName, sizeof profile.ClientName);
        status->eapType.set(profile.EAPType.get());
    } else {
        ThirdPartySettings thirdParty;
        std::memset(&thirdParty, 0, sizeof thirdParty);
        if (GetThirdPartySettings(&thirdParty) == RADIO_SUCCESS)
            CopyText(status->clientName, sizeof status->clientName, thirdParty.ClientName, sizeof thirdParty.ClientName);
    }
    return RADIO_SUCCESS;
}

}  // namespace znwlan
