/*
 * Loads, checks and stores two registry-backed records: the radio-wide settings, under
 * configuration index -1, and the third-party settings, under index 0. One table ties the
 * radio-wide integer fields to their value names and defaults, so filling, reading and writing are
 * loops over it; the certificate path and administrator password are handled beside it. Loading
 * lays down defaults first and lets stored values replace them. Setting validates the caller's
 * record before touching the registry, and for the radio-wide record then tells the driver to
 * apply it. A marker in that record's first word turns the call into a plain driver command
 * instead.
 */
#include "driver/global_settings.h"

#include <cstring>

#include "common/compile_check.h"
#include "common/count_of.h"
#include "common/wide_name.h"
#include "driver/default_admin_password.h"
#include "driver/driver_channel.h"
#include "platform/platform.h"
#include "radiocfg/registry_access.h"
#include "radiocfg/scrambler.h"

namespace znwlan {

namespace {

typedef GlobalSettings G;

// One integer field of the global settings and its registry value.
struct GlobalSettingsField {
    const char* name;
    // A pointer to member, so one row serves whichever record a loop is given. Its type admits
    // only Le32 fields, which is why certPath and adminPWD have no row.
    Le32 G::*field;
    // Has to lie within the field's entry in kBounds, if it has one; otherwise a record loaded
    // from an empty registry could not be set back.
    int32_t byDefault;
};

// Every integer field with its registry value and the value it has when none is stored,
// in the order the record holds them.
const GlobalSettingsField kGlobalSettingsFields[] = {
    {"Frag", &G::Frag, 2346},
    {"RTS", &G::RTS, 2347},
    {"RxDiversity", &G::RxDiversity, 3},
    {"TxDiversity", &G::TxDiversity, 3},
    {"RoamTrigger", &G::RoamTrigger, 70},
    {"RoamDelta", &G::RoamDelta, 10},
    {"RoamPeriod", &G::RoamPeriod, 10},
    {"Preamble", &G::Preamble, 0},
    {"GShortSlot", &G::GShortSlot, 0},
    {"BTCoexist", &G::BTCoexist, 0},
    {"PingPayload", &G::PingPayload, 32},
    {"PingTimeout", &G::PingTimeout, 5000},
    {"PingDelay", &G::PingDelay, 1000},
    {"RadioState", &G::RadioState, 1},
    {"displayPWDS", &G::displayPWDS, 1},
    {"AdminOverride", &G::AdminOverride, 0},
    {"TxMax", &G::TxMax, 100},
    {"FCCtest", &G::FCCtest, 0},
    {"TestChan", &G::TestChan, 1},
    {"TestRate", &G::TestRate, 2},
    {"TestPwr", &G::TestPwr, 0},
    {"RegDomain", &G::RegDomain, 3},
    {"LEDused", &G::LEDused, 0},
    {"txTestTime", &G::txTestTime, 60000},
    {"WME", &G::WME, 0},
    {"CCXfeatures", &G::CCXfeatures, 0},
    {"bLRS", &G::bLRS, 65535},
    {"avgWindow", &G::avgWindow, 8},
    {"probeDelay", &G::probeDelay, 10},
    {"polledIRQ", &G::polledIRQ, 0},
    {"keepAlive", &G::keepAlive, 9},
    {"trayIcon", &G::trayIcon, 1},
    {"aggScanTimer", &G::aggScanTimer, 1},
    {"authTimeout", &G::authTimeout, 8},
    {"autoProfile", &G::autoProfile, 0},
    {"OPMK", &G::OPMK, 0},
    {"defAdhocChannel", &G::defAdhocChannel, 1},
    {"silentRunning", &G::silentRunning, 0},
    {"scanDFSTime", &G::scanDFSTime, 120},
    {"suppInfo", &G::suppInfo, 0},
    {"TxMaxA", &G::TxMaxA, 100},
    {"adminFiles", &G::adminFiles, 0},
    {"DFSchannels", &G::DFSchannels, 0},
    {"interferenceMode", &G::interferenceMode, 1},
    {"AuthServerType", &G::AuthServerType, 0},
    {"TTLSInnerMethod", &G::TTLSInnerMethod, 0},
};
const std::size_t kGlobalSettingsFieldCount = CountOf(kGlobalSettingsFields);

// The same -1 picks the registry key and, as the argument of DRV_APPLY_CONFIG, names the global
// settings to the driver.
const int32_t kGlobalConfig = -1;
const int32_t kThirdPartyConfig = 0;
const std::size_t kAdminTextBytes = kCredentialDataBytes;

// An inclusive range check; a negative value fails every check.
struct Bound {
    Le32 G::*field;
    int32_t low;
    int32_t high;
};

// Checked in this order; the first that fails ends the check.
const Bound kBounds[] = {
    {&G::Frag, 256, 2346},        {&G::RTS, 0, 2347},          {&G::PingTimeout, 0, 30000},
    {&G::PingDelay, 0, 7200000},  {&G::authTimeout, 3, 60},    {&G::scanDFSTime, 20, 500},
    {&G::RxDiversity, 0, 3},      {&G::TxDiversity, 0, 3},     {&G::RoamTrigger, 50, 90},
    {&G::RoamDelta, 1, 35},       {&G::RoamPeriod, 2, 60},     {&G::Preamble, 0, 2},
    {&G::GShortSlot, 0, 2},       {&G::BTCoexist, 0, 1},       {&G::PingPayload, 32, 1024},
    {&G::interferenceMode, 0, 3},
};

bool Within(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

// N is deduced from the array, so a value added to one of the lists below is found without any
// other change.
template <std::size_t N>
bool IsOneOf(int32_t value, const int32_t (&values)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (value == values[i]) return true;
    return false;
}

// Narrows PingPayload's bound of 32 to 1024 to six sizes: 100 lies within the bound but is refused
// by this list.
const int32_t kPingPayloads[] = {32, 64, 128, 256, 512, 1024};
// Rates count in the 500 kbit/s units of 802.11: 11 is 5.5 Mbit/s and 108 is 54 Mbit/s. 0 is the
// default that GetThirdPartySettings fills in.
const int32_t kBitRates[] = {0, 2, 4, 11, 12, 18, 22, 24, 36, 48, 72, 96, 108};
// Exact steps, not a range: 20 and 30 are accepted, 25 is refused.
const int32_t kTxPowers[] = {0, 1, 5, 10, 20, 30, 50};

// Leaves the password in the block as plain text, the form the record holds in memory; it is
// scrambled on its way to the registry.
void DefaultAdminPassword(CredentialBlock& block) {
    static const char kPassword[] = ZNWLAN_DEFAULT_ADMIN_PASSWORD;
    ZNWLAN_COMPILE_CHECK(sizeof kPassword - 1 <= kAdminTextBytes, default_admin_password_fits_its_block);
    std::memset(&block, 0, sizeof block);
    // The terminator is left out, so dataLength alone marks the end: 13 characters copy 13 bytes
    // and record 13, and a password of the full 120 bytes still fits.
    std::memcpy(block.data, kPassword, sizeof kPassword - 1);
    block.dataLength.setUnsigned(uint32_t(sizeof kPassword - 1));
    block.dataOffset.set(0);
}

// Closes the handle at once, since only the key's existence matters to the writes that follow. A
// failure is not reported to the caller.
void CreateKey(int32_t index) {
    char path[kConfigKeyPathUnits];
    ConfigKeyPath(index, false, path);
    platform::RegKey key;
    if (platform::RegCreateKey(WideName(path), &key) == platform::kSuccess) platform::RegCloseKey(key);
}

// Leaves the field alone when the read fails, which is how defaults survive. The raw 32 bits are
// kept: a stored 0xFFFFFFFF reads as -1 through get() and then fails any bound.
void ReadDword(int32_t index, const char* name, Le32& field) {
    uint32_t value = 0;
    if (ReadConfigDword(index, name, &value) == RADIO_SUCCESS) field.setUnsigned(value);
}

}  // namespace

bool IsValidBitRate(int32_t rate) { return IsOneOf(rate, kBitRates); }
bool IsValidTxPower(int32_t power) { return IsOneOf(power, kTxPowers); }

RadioResult GetGlobalSettings(GlobalSettings* settings) {
    if (settings == NULL) return RADIO_BAD_CONFIG;
    // Also clears the two reserved areas, which no table row reaches and which would otherwise
    // carry the caller's old memory into the byte image.
    std::memset(settings, 0, sizeof *settings);
    for (std::size_t i = 0; i < kGlobalSettingsFieldCount; ++i)
        (settings->*kGlobalSettingsFields[i].field).set(kGlobalSettingsFields[i].byDefault);
    DefaultAdminPassword(settings->adminPWD);

    // Has to follow the pass that sets defaults: a stored RoamDelta of 15 replaces the 10, a
    // missing one leaves it. Nothing is range-checked here, so an out-of-range stored value
    // reaches the caller and is refused only when the record is set back.
    for (std::size_t i = 0; i < kGlobalSettingsFieldCount; ++i)
        ReadDword(kGlobalConfig, kGlobalSettingsFields[i].name, settings->*kGlobalSettingsFields[i].field);
    // A stored path longer than the record's 64 characters is cut to them.
    ReadConfigString(kGlobalConfig, "certPath", settings->certPath, sizeof settings->certPath);
    ReadScrambledBlock(kGlobalConfig, "adminPWD", reinterpret_cast<uint8_t*>(&settings->adminPWD), kSeedAdminPassword);
    return RADIO_SUCCESS;
}

// Covers only the fields listed in kBounds, plus the finer rules for two of them; other integers,
// the path and the password play no part in the result.
bool ValidateGlobalSettings(const GlobalSettings* settings) {
    if (settings == NULL) return false;
    for (std::size_t i = 0; i < CountOf(kBounds); ++i) {
        const Bound& b = kBounds[i];
        const int32_t value = (settings->*b.field).get();
        if (!Within(value, b.low, b.high)) return false;
        // 2 lies inside the bound of 0 to 3 but is refused for TxDiversity, while RxDiversity
        // accepts it.
        if (b.field == &G::TxDiversity && value == 2) return false;
        if (b.field == &G::PingPayload && !IsOneOf(value, kPingPayloads)) return false;
    }
    return true;
}

// Stores the record without validating it or telling the driver; SetGlobalSettings does both
// around this call.
void WriteGlobalSettings(const GlobalSettings& settings) {
    CreateKey(kGlobalConfig);
    for (std::size_t i = 0; i < kGlobalSettingsFieldCount; ++i) {
        const GlobalSettingsField& f = kGlobalSettingsFields[i];
        // The driver owns polledIRQ: the library reads it but never writes it back.
        if (f.field == &G::polledIRQ) continue;
        WriteConfigDword(kGlobalConfig, f.name, (settings.*f.field).getUnsigned());
    }
    // Works on a copy because the record is const and its path may fill all 65 bytes without a
    // terminator; the copy then loses its last character and the record stays as it was.
    char certPath[sizeof settings.certPath];
    std::memcpy(certPath, settings.certPath, sizeof certPath);
    certPath[sizeof certPath - 1] = 0;
    WriteConfigString(kGlobalConfig, "certPath", certPath);
    WriteScrambledBlock(kGlobalConfig, "adminPWD", reinterpret_cast<const uint8_t*>(&settings.adminPWD),
                        kSeedAdminPassword);
}

RadioResult SetGlobalSettings(GlobalSettings* settings) {
    if (settings == NULL) return RADIO_BAD_CONFIG;
    // Tested before validation because the marker, read as a Frag value, is far above 2346 and
    // would be refused. Nothing is stored on this path, and the driver's answer decides the
    // result.
    if (settings->Frag.getUnsigned() == SETTINGS_COMMAND_MARKER) {
        return DriverCommand(DRV_MARKER_COMMAND, SETTINGS_COMMAND_MARKER) ? RADIO_SUCCESS : RADIO_FAIL;
    }
    // A block stored by other software unscrambles with this library's seed to any length at
    // all. Past the text's 120 bytes there is nothing to clear, and the block goes back
    // exactly as it was read.
    uint32_t passwordLength = settings->adminPWD.dataLength.getUnsigned();
    // Without this cap the unsigned subtraction below would wrap for a length over 120 and clear
    // far past the block. Only the local copy is capped; dataLength keeps its value.
    if (passwordLength > kAdminTextBytes) passwordLength = kAdminTextBytes;
    // A length of 13 clears the 107 bytes from data + 13 on, so leftovers of a longer text are not
    // stored; a length of 0 leaves the block untouched.
    if (passwordLength > 0)
        std::memset(settings->adminPWD.data + passwordLength, 0, kAdminTextBytes - passwordLength);
    if (!ValidateGlobalSettings(settings)) return RADIO_BAD_CONFIG;
    WriteGlobalSettings(*settings);
    // Sent after the writes because the command carries only the index, not the settings. Its
    // outcome does not change the result returned here.
    DriverCommand(DRV_APPLY_CONFIG, uint32_t(-1));  // -1: the global settings
    return RADIO_SUCCESS;
}

RadioResult GetThirdPartySettings(ThirdPartySettings* settings) {
    if (settings == NULL) return RADIO_BAD_CONFIG;
    std::memset(settings, 0, sizeof *settings);
    // These defaults, together with the empty name, pass ValidateThirdPartySettings, so a record
    // loaded from an empty key can be set back unchanged.
    settings->PowerSave.set(2);
    settings->TxPower.set(0);
    settings->BitRate.set(0);
    settings->RadioMode.set(5);
    ReadConfigString(kThirdPartyConfig, "ClientName", settings->ClientName, sizeof settings->ClientName);
    ReadDword(kThirdPartyConfig, "TxPower", settings->TxPower);
    ReadDword(kThirdPartyConfig, "PowerSave", settings->PowerSave);
    ReadDword(kThirdPartyConfig, "BitRate", settings->BitRate);
    ReadDword(kThirdPartyConfig, "RadioMode", settings->RadioMode);
    return RADIO_SUCCESS;
}

// The null test comes first and guards the rest through short-circuiting. The name must end within
// its 17 bytes, which leaves at most 16 characters.
bool ValidateThirdPartySettings(const ThirdPartySettings* settings) {
    return settings != NULL &&
           BoundedLength(settings->ClientName, sizeof settings->ClientName) < sizeof settings->ClientName &&
           IsValidTxPower(settings->TxPower.get()) && Within(settings->PowerSave.get(), 0, 2) &&
           IsValidBitRate(settings->BitRate.get()) && Within(settings->RadioMode.get(), 0, 6);
}

// Validation also catches a null pointer, and it guarantees the terminator that lets ClientName be
// written straight from the record. No driver command is sent here.
RadioResult SetThirdPartySettings(const ThirdPartySettings* settings) {
    if (!ValidateThirdPartySettings(settings)) return RADIO_BAD_CONFIG;
    CreateKey(kThirdPartyConfig);
    WriteConfigDword(kThirdPartyConfig, "TxPower", settings->TxPower.getUnsigned());
    WriteConfigDword(kThirdPartyConfig, "PowerSave", settings->PowerSave.getUnsigned());
    WriteConfigDword(kThirdPartyConfig, "BitRate", settings->BitRate.getUnsigned());
    WriteConfigDword(kThirdPartyConfig, "RadioMode", settings->RadioMode.getUnsigned());
    WriteConfigString(kThirdPartyConfig, "ClientName", settings->ClientName);
    return RADIO_SUCCESS;
}

}  // namespace znwlan
