// One radio profile: the same 623 bytes in memory, in the driver's profile key ConfigNN
// (fourteen values, the credential blocks scrambled) and in the backup file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/byte_image.h"
#include "radiocfg/result_codes.h"

namespace znwlan {

// Each of Save1 to Save4, and the administrator password of the global settings.
struct CredentialBlock {
    Le32 dataLength;  // 0: no length given, and the validator skips the block
    uint8_t data[120];
    Le32 dataOffset;  // -1 exempts the block from the validator's checks
};
static_assert(sizeof(CredentialBlock) == 128, "CredentialBlock is 128 bytes");
static_assert(offsetof(CredentialBlock, dataLength) == 0, "dataLength");
static_assert(offsetof(CredentialBlock, data) == 4, "data");
static_assert(offsetof(CredentialBlock, dataOffset) == 124, "dataOffset");

// One static WEP key; four of them from the start of Save4's data.
struct WepKeySlot {
    uint8_t keyKind;      // 0 empty, 1 five key bytes, 2 thirteen
    uint8_t transmitKey;  // 1: used for transmitting
    uint8_t zero[2];
    uint8_t key[16];
};
static_assert(sizeof(WepKeySlot) == 20, "WepKeySlot is 20 bytes");
static_assert(offsetof(WepKeySlot, keyKind) == 0, "keyKind");
static_assert(offsetof(WepKeySlot, transmitKey) == 1, "transmitKey");
static_assert(offsetof(WepKeySlot, zero) == 2, "zero");
static_assert(offsetof(WepKeySlot, key) == 4, "key");

struct RadioConfig {
    char ConfigName[33];
    char SSID[33];
    char ClientName[17];
    Le32 TxPower;
    Le32 AuthType;
    Le32 EAPType;  // 0: no EAP method
    Le32 PowerSave;
    Le32 WEPType;  // the encryption kind
    Le32 BitRate;  // 0, or an 802.11 rate in units of 500 kbit/s
    Le32 RadioMode;
    CredentialBlock Save1;  // EAP credentials
    CredentialBlock Save2;
    CredentialBlock Save3;  // pre-shared key
    CredentialBlock Save4;  // static WEP keys
};
static_assert(sizeof(RadioConfig) == 623, "RadioConfig is the driver's 623-byte record");
static_assert(offsetof(RadioConfig, ConfigName) == 0, "ConfigName");
static_assert(offsetof(RadioConfig, SSID) == 33, "SSID");
static_assert(offsetof(RadioConfig, ClientName) == 66, "ClientName");
static_assert(offsetof(RadioConfig, TxPower) == 83, "TxPower");
static_assert(offsetof(RadioConfig, AuthType) == 87, "AuthType");
static_assert(offsetof(RadioConfig, EAPType) == 91, "EAPType");
static_assert(offsetof(RadioConfig, PowerSave) == 95, "PowerSave");
static_assert(offsetof(RadioConfig, WEPType) == 99, "WEPType");
static_assert(offsetof(RadioConfig, BitRate) == 103, "BitRate");
static_assert(offsetof(RadioConfig, RadioMode) == 107, "RadioMode");
static_assert(offsetof(RadioConfig, Save1) == 111, "Save1");
static_assert(offsetof(RadioConfig, Save2) == 239, "Save2");
static_assert(offsetof(RadioConfig, Save3) == 367, "Save3");
static_assert(offsetof(RadioConfig, Save4) == 495, "Save4");

constexpr int32_t kFirstProfile = 1;
constexpr int32_t kLastProfile = 20;

// Replaces the whole key of profile index (1 to 20) with the record's fourteen values.
void WriteRadioConfig(int32_t index, const RadioConfig* record);
// Overwrites each field whose value can be read; the record is never cleared here.
void ReadRadioConfig(int32_t index, RadioConfig* record);

// The setters change only the record in memory; on any result but 0 it is unchanged.
RadioResult SetWepKey(RadioConfig* record, int32_t slot, int32_t keyKind, const uint8_t* key, uint8_t transmit);
RadioResult SetPreSharedKey(RadioConfig* record, const char* text);
// 0 to 15 for a hexadecimal digit, -1 for every other byte.
int HexDigitValue(char c);

}  // namespace znwlan
