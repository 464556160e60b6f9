// One radio profile: the same 623 bytes in memory, in the driver's profile key ConfigNN
// (fourteen values, the credential blocks scrambled) and in the backup file.
#pragma once

#include <cstddef>

#include "ZN_WLanAPI_stdint.h"
#include "common/byte_image.h"
#include "common/compile_check.h"
#include "radiocfg/result_codes.h"

namespace znwlan {

// Each of Save1 to Save4, and the administrator password of the global settings.
const std::size_t kCredentialDataBytes = 120;
struct CredentialBlock {
    Le32 dataLength;  // 0: no length given, and the validator skips the block
    uint8_t data[kCredentialDataBytes];
    Le32 dataOffset;  // -1 exempts the block from the validator's checks
};
ZNWLAN_COMPILE_CHECK(sizeof(CredentialBlock) == 128, CredentialBlock_is_128_bytes);
ZNWLAN_COMPILE_CHECK(offsetof(CredentialBlock, dataLength) == 0, CredentialBlock_dataLength_at_0);
ZNWLAN_COMPILE_CHECK(offsetof(CredentialBlock, data) == 4, CredentialBlock_data_at_4);
ZNWLAN_COMPILE_CHECK(offsetof(CredentialBlock, dataOffset) == 124, CredentialBlock_dataOffset_at_124);

// One static WEP key; four of them from the start of Save4's data.
struct WepKeySlot {
    uint8_t keyKind;      // 0 empty, 1 five key bytes, 2 thirteen
    uint8_t transmitKey;  // 1: used for transmitting
    uint8_t zero[2];
    uint8_t key[16];
};
ZNWLAN_COMPILE_CHECK(sizeof(WepKeySlot) == 20, WepKeySlot_is_20_bytes);
ZNWLAN_COMPILE_CHECK(offsetof(WepKeySlot, keyKind) == 0, WepKeySlot_keyKind_at_0);
ZNWLAN_COMPILE_CHECK(offsetof(WepKeySlot, transmitKey) == 1, WepKeySlot_transmitKey_at_1);
ZNWLAN_COMPILE_CHECK(offsetof(WepKeySlot, zero) == 2, WepKeySlot_zero_at_2);
ZNWLAN_COMPILE_CHECK(offsetof(WepKeySlot, key) == 4, WepKeySlot_key_at_4);

// A profile name or an SSID with its terminator.
const std::size_t kProfileNameBytes = 33;

struct RadioConfig {
    char ConfigName[kProfileNameBytes];
    char SSID[kProfileNameBytes];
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
ZNWLAN_COMPILE_CHECK(sizeof(RadioConfig) == 623, RadioConfig_is_623_bytes);
ZNWLAN_COMPILE_CHECK(offsetof(RadioConfig, ConfigName) == 0, RadioConfig_ConfigName_at_0);
ZNWLAN_COMPILE_CHECK(offsetof(RadioConfig, SSID) == 33, RadioConfig_SSID_at_33);
ZNWLAN_COMPILE_CHECK(offsetof(RadioConfig, ClientName) == 66, RadioConfig_ClientName_at_66);
ZNWLAN_COMPILE_CHECK(offsetof(RadioConfig, TxPower) == 83, RadioConfig_TxPower_at_83);
ZNWLAN_COMPILE_CHECK(offsetof(RadioConfig, AuthType) == 87, RadioConfig_AuthType_at_87);
ZNWLAN_COMPILE_CHECK(offsetof(RadioConfig, EAPType) == 91, RadioConfig_EAPType_at_91);
ZNWLAN_COMPILE_CHECK(offsetof(RadioConfig, PowerSave) == 95, RadioConfig_PowerSave_at_95);
ZNWLAN_COMPILE_CHECK(offsetof(RadioConfig, WEPType) == 99, RadioConfig_WEPType_at_99);
ZNWLAN_COMPILE_CHECK(offsetof(RadioConfig, BitRate) == 103, RadioConfig_BitRate_at_103);
ZNWLAN_COMPILE_CHECK(offsetof(RadioConfig, RadioMode) == 107, RadioConfig_RadioMode_at_107);
ZNWLAN_COMPILE_CHECK(offsetof(RadioConfig, Save1) == 111, RadioConfig_Save1_at_111);
ZNWLAN_COMPILE_CHECK(offsetof(RadioConfig, Save2) == 239, RadioConfig_Save2_at_239);
ZNWLAN_COMPILE_CHECK(offsetof(RadioConfig, Save3) == 367, RadioConfig_Save3_at_367);
ZNWLAN_COMPILE_CHECK(offsetof(RadioConfig, Save4) == 495, RadioConfig_Save4_at_495);

const int32_t kFirstProfile = 1;
const int32_t kLastProfile = 20;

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
