/*
 * Moves a radio profile between its packed record and its registry key, and fills in WEP and
 * pre-shared keys in a record. Two tables pair value names with record fields and drive both
 * writing and reading, so a field added to a table is handled in both directions. Credential
 * blocks go through the scrambler with a seed of their own. The key setters touch memory only; the
 * caller stores the record afterwards with WriteRadioConfig or the profile list functions.
 */
#include "radiocfg/radio_config.h"

#include <cstring>

#include "common/count_of.h"
#include "common/wide_name.h"
#include "platform/platform.h"
#include "radiocfg/registry_access.h"
#include "radiocfg/scrambler.h"

namespace znwlan {
namespace {

// The member pointer lets one loop reach each field by its registry name.
struct DwordField {
    const char* name;
    Le32 RadioConfig::*field;
};

// In the order the driver's key has always been written and read.
const DwordField kDwordFields[] = {
    {"TxPower", &RadioConfig::TxPower},     {"AuthType", &RadioConfig::AuthType},
    {"EAPType", &RadioConfig::EAPType},     {"PowerSave", &RadioConfig::PowerSave},
    {"WEPType", &RadioConfig::WEPType},     {"BitRate", &RadioConfig::BitRate},
    {"RadioMode", &RadioConfig::RadioMode},
};

// The seed used for writing must also be used for reading, so a changed seed makes blocks already
// stored unreadable.
struct BlockField {
    const char* name;
    CredentialBlock RadioConfig::*field;
    uint32_t seed;
};

const BlockField kBlockFields[] = {
    {"Save1", &RadioConfig::Save1, kSeedSave1},
    {"Save2", &RadioConfig::Save2, kSeedSave2},
    {"Save3", &RadioConfig::Save3, kSeedSave3},
    {"Save4", &RadioConfig::Save4, kSeedSave4},
};

// Deleted from a profile's key made afresh, before its values are written.
const char* const kClearedValues[] = {"ConfigName", "SSID",    "ClientName", "TxPower", "AuthType",
                                      "EAPType",    "PowerSave", "WEPType",  "BitRate", "RadioMode",
                                      "Save1",      "Save2",   "Save3"};

// A text field is written only within its own field: at most N - 1 characters.
template <std::size_t N>
void WriteTextField(int32_t index, const char* name, const char (&field)[N]) {
    // The last element is not copied and stays 0, so a field filled to its end is still
    // terminated: of the 33 bytes of ConfigName at most 32 are written.
    char text[N] = {};
    std::memcpy(text, field, N - 1);
    WriteConfigString(index, name, text);
}

// Indexes such as 0, -1 and 100, which map to other keys, are kept out, so the whole-key delete
// below cannot reach them.
bool InRange(int32_t index) { return index >= kFirstProfile && index <= kLastProfile; }

bool WepCapable(int32_t wepType) { return wepType == 1 || wepType == 8; }
bool PskCapable(int32_t wepType) { return wepType == 3 || wepType == 5; }

}  // namespace

// NumConfigs and ActiveConfig are not touched here; the caller keeps them in step with the keys.
void WriteRadioConfig(int32_t index, const RadioConfig* record) {
    if (!InRange(index) || record == NULL) return;
    char path[kConfigKeyPathUnits];
    ConfigKeyPath(index, false, path);
    // The whole key goes, values other programs put there included.
    platform::RegDeleteKey(WideName(path));
    platform::RegKey key;
    // The key has to exist before the values are written, because the writers below open it by
    // path and do not create it.
    if (platform::RegCreateKey(WideName(path), &key) != platform::kSuccess) return;
    for (std::size_t i = 0; i < CountOf(kClearedValues); ++i)
        platform::RegDeleteValue(key, WideName(kClearedValues[i]));
    platform::RegCloseKey(key);

    WriteTextField(index, "ConfigName", record->ConfigName);
    WriteTextField(index, "SSID", record->SSID);
    WriteTextField(index, "ClientName", record->ClientName);
    for (std::size_t i = 0; i < CountOf(kDwordFields); ++i) {
        const DwordField& f = kDwordFields[i];
        // The raw 32 bits are stored, so a negative setting survives the round trip.
        WriteConfigDword(index, f.name, (record->*f.field).getUnsigned());
    }
    for (std::size_t i = 0; i < CountOf(kBlockFields); ++i) {
        const BlockField& f = kBlockFields[i];
        WriteScrambledBlock(index, f.name, reinterpret_cast<const uint8_t*>(&(record->*f.field)), f.seed);
    }
}

// A missing or unreadable value leaves its field alone. A caller that reuses one record must clear
// it, as DeleteRadioConfig does for each move, or settings of the previous profile remain in it.
void ReadRadioConfig(int32_t index, RadioConfig* record) {
    if (record == NULL || !InRange(index)) return;
    for (std::size_t i = 0; i < CountOf(kDwordFields); ++i) {
        const DwordField& f = kDwordFields[i];
        uint32_t value = 0;
        if (ReadConfigDword(index, f.name, &value) == RADIO_SUCCESS) (record->*f.field).setUnsigned(value);
    }
    ReadConfigString(index, "ConfigName", record->ConfigName, sizeof record->ConfigName);
    ReadConfigString(index, "SSID", record->SSID, sizeof record->SSID);
    ReadConfigString(index, "ClientName", record->ClientName, sizeof record->ClientName);
    for (std::size_t i = 0; i < CountOf(kBlockFields); ++i) {
        const BlockField& f = kBlockFields[i];
        ReadScrambledBlock(index, f.name, reinterpret_cast<uint8_t*>(&(record->*f.field)), f.seed);
    }
}

// Key kind 0 empties the slot and ignores key and transmit; otherwise key must supply 5 bytes for
// kind 1 or 13 for kind 2. All checks come before the first change to the record.
RadioResult SetWepKey(RadioConfig* record, int32_t slot, int32_t keyKind, const uint8_t* key, uint8_t transmit) {
    if (record == NULL) return RADIO_BAD_CONFIG;
    if (slot < 1 || slot > 4 || keyKind < 0 || keyKind > 2 || (keyKind != 0 && key == NULL))
        return RADIO_BAD_PARAMETER;
    if (!WepCapable(record->WEPType.get())) return RADIO_WRONG_WEP_TYPE;
    if (record->EAPType.get() != 0) return RADIO_EAP_IN_USE;

    CredentialBlock& block = record->Save4;
    WepKeySlot entry;
    // Key bytes that are not supplied stay zero: 11 of the 16 for kind 1, 3 for kind 2.
    std::memset(&entry, 0, sizeof entry);
    block.dataLength.set(0);
    // Offset 0 matches the copy below, which counts the slots from the start of data.
    block.dataOffset.set(0);
    if (keyKind != 0) {
        entry.keyKind = uint8_t(keyKind);
        entry.transmitKey = transmit != 0 ? 1 : 0;
        std::memcpy(entry.key, key, keyKind == 1 ? 5 : 13);
    }
    // Only this slot is replaced: slot 3 fills bytes 40 to 59. Transmit marks in the other slots
    // stay as they were.
    std::memcpy(block.data + sizeof(WepKeySlot) * std::size_t(slot - 1), &entry, sizeof entry);
    return RADIO_SUCCESS;
}

// A null text clears the stored key and succeeds, while an empty string is refused as shorter than
// 8.
RadioResult SetPreSharedKey(RadioConfig* record, const char* text) {
    if (record == NULL) return RADIO_BAD_CONFIG;
    if (!PskCapable(record->WEPType.get())) return RADIO_WRONG_WEP_TYPE;
    if (record->EAPType.get() != 0) return RADIO_EAP_IN_USE;
    std::size_t length = 0;
    if (text != NULL) {
        length = std::strlen(text);
        if (length < 8 || length > 64) return RADIO_BAD_PARAMETER;
        // 64 characters are a raw key in hexadecimal; 8 to 63 a passphrase of any bytes.
        if (length == 64)
            for (std::size_t i = 0; i < length; ++i)
                if (HexDigitValue(text[i]) < 0) return RADIO_BAD_PARAMETER;
    }
    // Clearing the whole block removes the rest of a longer earlier key and supplies the
    // terminator, since 64 characters leave 56 of the 120 bytes zero.
    std::memset(&record->Save3, 0, sizeof record->Save3);
    if (length > 0) std::memcpy(record->Save3.data, text, length);
    return RADIO_SUCCESS;
}

// Both letter cases give the same value: 'b' and 'B' are 11.
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace znwlan
