#include "radiocfg/radio_config.h"

#include <cstring>
#include <initializer_list>

#include "platform/platform.h"
#include "radiocfg/registry_access.h"
#include "radiocfg/scrambler.h"

namespace znwlan {
namespace {

struct DwordField {
    const char16_t* name;
    Le32 RadioConfig::*field;
};

// In the order the driver's key has always been written and read.
constexpr DwordField kDwordFields[] = {
    {u"TxPower", &RadioConfig::TxPower},     {u"AuthType", &RadioConfig::AuthType},
    {u"EAPType", &RadioConfig::EAPType},     {u"PowerSave", &RadioConfig::PowerSave},
    {u"WEPType", &RadioConfig::WEPType},     {u"BitRate", &RadioConfig::BitRate},
    {u"RadioMode", &RadioConfig::RadioMode},
};

struct BlockField {
    const char16_t* name;
    CredentialBlock RadioConfig::*field;
    uint32_t seed;
};

constexpr BlockField kBlockFields[] = {
    {u"Save1", &RadioConfig::Save1, kSeedSave1},
    {u"Save2", &RadioConfig::Save2, kSeedSave2},
    {u"Save3", &RadioConfig::Save3, kSeedSave3},
    {u"Save4", &RadioConfig::Save4, kSeedSave4},
};

bool InRange(int32_t index) { return index >= kFirstProfile && index <= kLastProfile; }

bool WepCapable(int32_t wepType) { return wepType == 1 || wepType == 8; }
bool PskCapable(int32_t wepType) { return wepType == 3 || wepType == 5; }

}  // namespace

void WriteRadioConfig(int32_t index, const RadioConfig* record) {
    if (!InRange(index) || record == nullptr) return;
    char16_t path[kConfigKeyPathUnits];
    ConfigKeyPath(index, false, path);
    // The whole key goes, values other programs put there included.
    platform::RegDeleteKey(path);
    platform::RegKey key;
    if (platform::RegCreateKey(path, &key) != platform::kSuccess) return;
    for (const char16_t* name : {u"ConfigName", u"SSID", u"ClientName", u"TxPower", u"AuthType", u"EAPType",
                                 u"PowerSave", u"WEPType", u"BitRate", u"RadioMode", u"Save1", u"Save2", u"Save3"})
        platform::RegDeleteValue(key, name);
    platform::RegCloseKey(key);

    WriteConfigString(index, u"ConfigName", record->ConfigName);
    WriteConfigString(index, u"SSID", record->SSID);
    WriteConfigString(index, u"ClientName", record->ClientName);
    for (const DwordField& f : kDwordFields) WriteConfigDword(index, f.name, (record->*f.field).getUnsigned());
    for (const BlockField& f : kBlockFields)
        WriteScrambledBlock(index, f.name, reinterpret_cast<const uint8_t*>(&(record->*f.field)), f.seed);
}

void ReadRadioConfig(int32_t index, RadioConfig* record) {
    if (record == nullptr || !InRange(index)) return;
    for (const DwordField& f : kDwordFields) {
        uint32_t value = 0;
        if (ReadConfigDword(index, f.name, &value) == RADIO_SUCCESS) (record->*f.field).setUnsigned(value);
    }
    ReadConfigString(index, u"ConfigName", record->ConfigName, sizeof record->ConfigName);
    ReadConfigString(index, u"SSID", record->SSID, sizeof record->SSID);
    ReadConfigString(index, u"ClientName", record->ClientName, sizeof record->ClientName);
    for (const BlockField& f : kBlockFields)
        ReadScrambledBlock(index, f.name, reinterpret_cast<uint8_t*>(&(record->*f.field)), f.seed);
}

RadioResult SetWepKey(RadioConfig* record, int32_t slot, int32_t keyKind, const uint8_t* key, uint8_t transmit) {
    if (record == nullptr) return RADIO_BAD_CONFIG;
    if (slot < 1 || slot > 4 || keyKind < 0 || keyKind > 2 || (keyKind != 0 && key == nullptr))
        return RADIO_BAD_PARAMETER;
    if (!WepCapable(record->WEPType.get())) return RADIO_WRONG_WEP_TYPE;
    if (record->EAPType.get() != 0) return RADIO_EAP_IN_USE;

    CredentialBlock& block = record->Save4;
    WepKeySlot entry;
    std::memset(&entry, 0, sizeof entry);
    block.dataLength.set(0);
    block.dataOffset.set(0);
    if (keyKind != 0) {
        entry.keyKind = uint8_t(keyKind);
        entry.transmitKey = transmit != 0 ? 1 : 0;
        std::memcpy(entry.key, key, keyKind == 1 ? 5 : 13);
    }
    std::memcpy(block.data + sizeof(WepKeySlot) * std::size_t(slot - 1), &entry, sizeof entry);
    return RADIO_SUCCESS;
}

RadioResult SetPreSharedKey(RadioConfig* record, const char* text) {
    if (record == nullptr) return RADIO_BAD_CONFIG;
    if (!PskCapable(record->WEPType.get())) return RADIO_WRONG_WEP_TYPE;
    if (record->EAPType.get() != 0) return RADIO_EAP_IN_USE;
    std::size_t length = 0;
    if (text != nullptr) {
        length = std::strlen(text);
        if (length < 8 || length > 64) return RADIO_BAD_PARAMETER;
        // 64 characters are a raw key in hexadecimal; 8 to 63 a passphrase of any bytes.
        if (length == 64)
            for (std::size_t i = 0; i < length; ++i)
                if (HexDigitValue(text[i]) < 0) return RADIO_BAD_PARAMETER;
    }
    std::memset(&record->Save3, 0, sizeof record->Save3);
    if (length > 0) std::memcpy(record->Save3.data, text, length);
    return RADIO_SUCCESS;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace znwlan
