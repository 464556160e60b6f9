/*
 * Keeps the driver's numbered profiles in the registry: finds them by name, checks records, and
 * adds, updates, deletes, lists, replaces and activates them. No list is held in memory, so the
 * functions read NumConfigs and the stored names afresh. FindRadioConfig turns a name into an
 * index, ValidateRadioConfig judges a record before it is stored, and WriteRadioConfig and
 * ReadRadioConfig move it to and from its key. One index ties together the key number,
 * ActiveConfig and a bit of the autoProfile mask, so a deletion has to adjust all three.
 */
#include "radiocfg/profile_list.h"

#include <cstring>

#include "common/wide_name.h"
#include "driver/driver_channel.h"
#include "driver/global_settings.h"
#include "platform/platform.h"
#include "radiocfg/registry_access.h"

namespace znwlan {
namespace {

const char kNumConfigs[] = "NumConfigs";
const char kActiveConfig[] = "ActiveConfig";
const char kThirdPartyName[] = "ThirdPartyConfig";
const std::size_t kNameBytes = kProfileNameBytes;

// The stored word is taken as signed, so 0xFFFFFFFF comes back as -1. On failure *value keeps what
// the caller put there.
bool ReadListValue(const char* name, int32_t* value) {
    uint32_t stored = 0;
    if (RegReadDword(kConfigsKey, name, &stored) != RADIO_SUCCESS) return false;
    *value = int32_t(stored);
    return true;
}

void WriteListValue(const char* name, int32_t value) { RegWriteDword(kConfigsKey, name, uint32_t(value)); }

// A missing NumConfigs counts as an empty list here, whereas FindRadioConfig, GetRadioConfigCount
// and DeleteRadioConfig report it.
int32_t StoredCount() {
    int32_t count = 0;
    if (!ReadListValue(kNumConfigs, &count)) return 0;
    return ProfileCountOf(count);
}

// Zeroing the buffer first defines all 33 bytes even behind a short name; GetActiveRadioConfig
// copies the whole of it to its caller.
bool ReadName(int32_t index, char (&name)[kNameBytes]) {
    std::memset(name, 0, sizeof name);
    return ReadConfigString(index, "ConfigName", name, sizeof name) == RADIO_SUCCESS;
}

// Case matters, and the comparison ends after 33 bytes even if neither name has a terminator.
bool SameName(const char* a, const char* b) { return std::strncmp(a, b, kNameBytes) == 0; }

// An empty name also gives true, and the name must be terminated; AddRadioConfig calls this after
// validation has settled both points.
bool OnlySpaces(const char* name) {
    for (; *name != 0; ++name)
        if (*name != ' ') return false;
    return true;
}

bool Within(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

bool UsesPreSharedKey(int32_t wepType) { return wepType == 3 || wepType == 5; }
bool NeedsNoEap(int32_t wepType) { return wepType == 0 || wepType == 1 || wepType == 3 || wepType == 5 || wepType == 8; }

// SetWepKey and SetPreSharedKey leave dataLength at 0, so a block they have filled is exempt too.
bool Exempt(const CredentialBlock& block) { return block.dataOffset.get() == -1 || block.dataLength.get() == 0; }

// The terminator may stand at data[64] at the latest, which allows 64 characters, the longest text
// SetPreSharedKey accepts.
bool TextWithin65(const CredentialBlock& block) { return BoundedLength(block.data, 65) < 65; }

// The four key slots from data + dataOffset must lie within the block's 120 bytes, be
// well formed, and exactly one of them must be the transmit key.
bool WepSlotsValid(const CredentialBlock& block) {
    // Four slots of 20 bytes take 80 of the 120, so 40 is the last offset that fits; 41 + 80 = 121
    // is refused.
    const int32_t offset = block.dataOffset.get();
    if (offset < 0 || offset + 4 * int32_t(sizeof(WepKeySlot)) > int32_t(sizeof block.data)) return false;
    int transmitKeys = 0;
    for (int slot = 0; slot < 4; ++slot) {
        const uint8_t* at = block.data + offset + slot * int32_t(sizeof(WepKeySlot));
        // One little-endian load tests four bytes at once: keyKind is the low byte, transmitKey
        // the next, and the mask forgives a transmitKey of 1. Bytes 2,1,0,0 load as 0x102 and
        // become 2, which passes; 1,2,0,0 load as 0x201, stay so and fail, as does anything in the
        // two zero bytes.
        const uint32_t word = LoadLe32(at) & ~uint32_t(0x100);
        if (word > 2) return false;
        if (at[1] == 1) ++transmitKeys;
    }
    return transmitKeys == 1;
}

// Bit i stands for profile i, so removing a profile drops its bit and moves the higher ones down
// by one. With mask 11101 (binary) and profile 2 removed, below is 01, above is 1100 and the
// result 1101. Bit 0 belongs to no numbered profile and stays, since removed is at least 1. The
// test for 31 avoids a shift by 32, which is undefined.
void ShiftAutoProfileDown(GlobalSettings& settings, int32_t removed) {
    const uint32_t mask = settings.autoProfile.getUnsigned();
    const uint32_t below = mask & ((uint32_t(1) << removed) - 1);
    const uint32_t above = removed >= 31 ? 0 : (mask >> (removed + 1)) << removed;
    settings.autoProfile.setUnsigned(below | above);
}

void DeleteProfileKey(int32_t index, long* result) {
    char path[kConfigKeyPathUnits];
    ConfigKeyPath(index, false, path);
    const long deleted = platform::RegDeleteKey(WideName(path));
    if (result != NULL) *result = deleted;
}

}  // namespace

// The library never writes more than 20, nor a count below 0; another program or a damaged
// registry may.
int32_t ProfileCountOf(int32_t stored) {
    if (stored < 0) return 0;
    return stored > kLastProfile ? kLastProfile : stored;
}

// NumConfigs is read before the name is looked at, so without it even ThirdPartyConfig is not
// found. Callers tell three cases apart: below 0 no usable match, 0 the ThirdPartyConfig settings,
// 1 and up a numbered profile.
int32_t FindRadioConfig(const char* name) {
    int32_t count = 0;
    if (!ReadListValue(kNumConfigs, &count)) return kProfileNotFound;
    if (name == NULL || name[0] == 0 || BoundedLength(name, kNameBytes) == kNameBytes) return kProfileNameUnusable;
    if (SameName(name, kThirdPartyName)) return 0;
    if (SameName(name, "GlobalConfig")) return kProfileNotFound;
    count = ProfileCountOf(count);
    for (int32_t i = 1; i <= count; ++i) {
        char stored[kNameBytes];
        if (ReadName(i, stored) && SameName(stored, name)) return i;
    }
    return kProfileNotFound;
}

bool ValidateRadioConfig(const RadioConfig* record) {
    if (record == NULL) return false;
    const RadioConfig& r = *record;
    if (BoundedLength(r.ConfigName, kNameBytes) == kNameBytes || r.ConfigName[0] == 0 ||
        SameName(r.ConfigName, kThirdPartyName))
        return false;
    if (BoundedLength(r.SSID, sizeof r.SSID) == sizeof r.SSID) return false;
    if (BoundedLength(r.ClientName, sizeof r.ClientName) == sizeof r.ClientName) return false;
    const int32_t eap = r.EAPType.get();
    const int32_t wep = r.WEPType.get();
    if (!IsValidTxPower(r.TxPower.get()) || !Within(r.AuthType.get(), 0, 2) || !Within(eap, 0, 7) ||
        !Within(r.PowerSave.get(), 0, 2) || !Within(wep, 0, 10) || !IsValidBitRate(r.BitRate.get()))
        return false;
    // WEPType and EAPType must agree in both directions: 0, 1, 3, 5 and 8 require EAPType 0, the
    // other kinds require an EAP type. WEPType 4 with EAPType 0 is refused, and so is WEPType 3
    // with EAPType 2.
    if (NeedsNoEap(wep) != (eap == 0)) return false;
    const int32_t mode = r.RadioMode.get();
    if (!Within(mode, 0, 6) && !(mode == 7 && eap == 0 && (wep == 0 || wep == 1))) return false;
    if (eap != 0) {
        if (!Exempt(r.Save1) && !TextWithin65(r.Save1)) return false;
        if (!Exempt(r.Save2) && !TextWithin65(r.Save2)) return false;
    }
    // Both pre-shared-key kinds keep their text in Save3, so both are checked alike.
    if (UsesPreSharedKey(wep) && !Exempt(r.Save3) && !TextWithin65(r.Save3)) return false;
    if (wep == 1 && !Exempt(r.Save4) && !WepSlotsValid(r.Save4)) return false;
    return true;
}

// Without a readable ActiveConfig the answer is index 0 and ThirdPartyConfig.
RadioResult GetActiveRadioConfig(int32_t* index, char* name) {
    int32_t active = 0;
    const bool known = ReadListValue(kActiveConfig, &active);
    if (!known) active = 0;
    if (index != NULL) *index = active;
    if (name != NULL) {
        if (active == 0) {
            std::memcpy(name, kThirdPartyName, sizeof kThirdPartyName);
        } else {
            // Any other index names the key it maps to: 100 the default profile's, -1
            // GlobalConfig's, 21 a Config21 that the driver may have left.
            char stored[kNameBytes];
            // If the key has no readable ConfigName, the caller's buffer stays as it was, so
            // preset it if that case matters.
            if (ReadName(active, stored)) std::memcpy(name, stored, kNameBytes);
        }
    }
    return RADIO_SUCCESS;
}

// The record may carry a new ConfigName. It is looked up first, so that a rename cannot take the
// name of another profile, while keeping the old name gives other == index and passes. Once the
// record is written only the new name can be found, which is why the activation uses it.
RadioResult UpdateRadioConfig(const char* name, const RadioConfig* record) {
    const int32_t index = FindRadioConfig(name);
    if (index < 1) return RADIO_BAD_NAME;
    const int32_t other = record == NULL ? kProfileNotFound : FindRadioConfig(record->ConfigName);
    if (other > 0 && other != index) return RADIO_BAD_NAME;
    if (!ValidateRadioConfig(record)) return RADIO_BAD_CONFIG;
    WriteRadioConfig(index, record);
    int32_t active = 0;
    GetActiveRadioConfig(&active, NULL);
    // The driver takes the new settings only when told to apply the active profile again.
    if (active == index) ActivateRadioConfig(record->ConfigName);
    return RADIO_SUCCESS;
}

RadioResult DeleteRadioConfig(const char* name) {
    GlobalSettings settings;
    GetGlobalSettings(&settings);
    const int32_t index = FindRadioConfig(name);
    if (index < 1) return RADIO_BAD_NAME;
    int32_t active = 0;
    const bool activeKnown = ReadListValue(kActiveConfig, &active);
    int32_t count = 0;
    if (!ReadListValue(kNumConfigs, &count)) return RADIO_FAIL;
    count = ProfileCountOf(count);

    const uint32_t autoProfile = settings.autoProfile.getUnsigned();
    if (activeKnown && active == index) {
        // The active profile may go only if bit 0 of the mask is set and another profile remains.
        if ((autoProfile & 1) == 0 || count == 1) return RADIO_DELETE_REFUSED;
        // The profile's bit is cleared in the stored settings before its key is deleted.
        if (autoProfile & (uint32_t(1) << index)) {
            settings.autoProfile.setUnsigned(autoProfile & ~(uint32_t(1) << index));
            SetGlobalSettings(&settings);
        }
    }
    long deleted = 0;
    DeleteProfileKey(index, &deleted);
    // Nothing has been renumbered yet, so a failure here leaves the other profiles and the count
    // as they were.
    if (deleted != platform::kSuccess) return RADIO_FAIL;

    if (count > 1) {
        // Moving upwards from the gap overwrites only keys that are already gone or copied.
        // Deleting 2 of 5 moves 3 to 2, 4 to 3 and 5 to 4, then removes the leftover key 5. If the
        // last profile was deleted the loop does not run.
        for (int32_t i = index; i < count; ++i) {
            // A fresh record for every move: a value missing from one profile must not be
            // filled in from the profile moved before it.
            RadioConfig moving;
            std::memset(&moving, 0, sizeof moving);
            ReadRadioConfig(i + 1, &moving);
            WriteRadioConfig(i, &moving);
        }
        DeleteProfileKey(count, NULL);
    }
    WriteListValue(kNumConfigs, count - 1);
    // An active profile behind the gap has a new number: active 5 becomes 4 when 3 is deleted.
    if (activeKnown && active > index) WriteListValue(kActiveConfig, active - 1);
    ShiftAutoProfileDown(settings, index);
    SetGlobalSettings(&settings);
    return RADIO_SUCCESS;
}

RadioResult GetRadioConfigCount(int32_t* count) {
    int32_t stored = 0;
    if (count == NULL || !ReadListValue(kNumConfigs, &stored)) return RADIO_FAIL;
    *count = ProfileCountOf(stored);
    return RADIO_SUCCESS;
}

// The choice is stored before the driver is told, so it stands even when the command fails.
RadioResult ActivateRadioConfig(const char* name) {
    const int32_t index = FindRadioConfig(name);
    if (index < 0) return RADIO_BAD_NAME;
    int32_t previous = 0;
    if (!ReadListValue(kActiveConfig, &previous)) previous = 0;
    if (RegWriteDword(kConfigsKey, kActiveConfig, uint32_t(index)) != RADIO_SUCCESS) return RADIO_FAIL;
    // A driver that cannot be told takes the new profile when it next reads its settings.
    if (!DriverCommand(DRV_APPLY_CONFIG, uint32_t(index))) return RADIO_SUCCESS;
    // Only a change between ThirdPartyConfig and a numbered profile needs the power cycle: 0 to 3
    // or 3 to 0 does, 2 to 3 does not.
    if ((previous == 0) != (index == 0)) {
        WriteListValue("PowerCycled", 1);
        return RADIO_POWER_CYCLE_NEEDED;
    }
    return RADIO_SUCCESS;
}

RadioResult AddRadioConfig(const RadioConfig* record) {
    if (!ValidateRadioConfig(record)) return RADIO_BAD_CONFIG;
    if (OnlySpaces(record->ConfigName)) return RADIO_BAD_NAME;
    const int32_t count = StoredCount();
    // A duplicate is refused even when the list is full.
    for (int32_t i = 1; i <= count; ++i) {
        char stored[kNameBytes];
        if (ReadName(i, stored) && SameName(stored, record->ConfigName)) return RADIO_BAD_NAME;
    }
    if (count + 1 > kLastProfile) return RADIO_FAIL;
    // The record is written before the count, so the count does not include a profile whose key is
    // still to be written.
    WriteRadioConfig(count + 1, record);
    WriteListValue(kNumConfigs, count + 1);
    return RADIO_SUCCESS;
}

RadioResult ListRadioConfigs(RadioConfig* profiles, int32_t* count) {
    if (profiles == NULL || count == NULL) return RADIO_FAIL;
    const int32_t stored = StoredCount();
    *count = stored;
    for (int32_t i = 1; i <= stored; ++i) ReadRadioConfig(i, &profiles[i - 1]);
    return RADIO_SUCCESS;
}

// All records are validated and compared pairwise before the first write, so a refused list leaves
// the stored one unchanged.
RadioResult ReplaceRadioConfigs(int32_t count, const RadioConfig* profiles) {
    if (count < 1 || count > kLastProfile || profiles == NULL) return RADIO_FAIL;
    for (int32_t k = 0; k < count; ++k) {
        if (!ValidateRadioConfig(&profiles[k])) return RADIO_BAD_CONFIG;
        for (int32_t j = 0; j < k; ++j)
            if (SameName(profiles[j].ConfigName, profiles[k].ConfigName)) return RADIO_BAD_NAME;
    }
    for (int32_t k = 0; k < count; ++k) WriteRadioConfig(k + 1, &profiles[k]);
    // The count must be stored before the activation, because FindRadioConfig searches only that
    // many keys.
    WriteListValue(kNumConfigs, count);
    ActivateRadioConfig(profiles[0].ConfigName);
    return RADIO_SUCCESS;
}

}  // namespace znwlan
