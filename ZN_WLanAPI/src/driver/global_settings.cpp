#include "driver/global_settings.h"

#include <cstring>
#include <initializer_list>

#include "driver/driver_channel.h"
#include "platform/platform.h"
#include "radiocfg/registry_access.h"
#include "radiocfg/scrambler.h"

#ifndef ZNWLAN_DEFAULT_ADMIN_PASSWORD
#error "the build supplies the default administrator password"
#endif

namespace znwlan {

using G = GlobalSettings;

// Every integer field with its registry value and the value it has when none is stored,
// in the order the record holds them.
const GlobalSettingsField kGlobalSettingsFields[] = {
    {u"Frag", &G::Frag, 2346},
    {u"RTS", &G::RTS, 2347},
    {u"RxDiversity", &G::RxDiversity, 3},
    {u"TxDiversity", &G::TxDiversity, 3},
    {u"RoamTrigger", &G::RoamTrigger, 70},
    {u"RoamDelta", &G::RoamDelta, 10},
    {u"RoamPeriod", &G::RoamPeriod, 10},
    {u"Preamble", &G::Preamble, 0},
    {u"GShortSlot", &G::GShortSlot, 0},
    {u"BTCoexist", &G::BTCoexist, 0},
    {u"PingPayload", &G::PingPayload, 32},
    {u"PingTimeout", &G::PingTimeout, 5000},
    {u"PingDelay", &G::PingDelay, 1000},
    {u"RadioState", &G::RadioState, 1},
    {u"displayPWDS", &G::displayPWDS, 1},
    {u"AdminOverride", &G::AdminOverride, 0},
    {u"TxMax", &G::TxMax, 100},
    {u"FCCtest", &G::FCCtest, 0},
    {u"TestChan", &G::TestChan, 1},
    {u"TestRate", &G::TestRate, 2},
    {u"TestPwr", &G::TestPwr, 0},
    {u"RegDomain", &G::RegDomain, 3},
    {u"LEDused", &G::LEDused, 0},
    {u"txTestTime", &G::txTestTime, 60000},
    {u"WME", &G::WME, 0},
    {u"CCXfeatures", &G::CCXfeatures, 0},
    {u"bLRS", &G::bLRS, 65535},
    {u"avgWindow", &G::avgWindow, 8},
    {u"probeDelay", &G::probeDelay, 10},
    {u"polledIRQ", &G::polledIRQ, 0},
    {u"keepAlive", &G::keepAlive, 9},
    {u"trayIcon", &G::trayIcon, 1},
    {u"aggScanTimer", &G::aggScanTimer, 1},
    {u"authTimeout", &G::authTimeout, 8},
    {u"autoProfile", &G::autoProfile, 0},
    {u"OPMK", &G::OPMK, 0},
    {u"defAdhocChannel", &G::defAdhocChannel, 1},
    {u"silentRunning", &G::silentRunning, 0},
    {u"scanDFSTime", &G::scanDFSTime, 120},
    {u"suppInfo", &G::suppInfo, 0},
    {u"TxMaxA", &G::TxMaxA, 100},
    {u"adminFiles", &G::adminFiles, 0},
    {u"DFSchannels", &G::DFSchannels, 0},
    {u"interferenceMode", &G::interferenceMode, 1},
    {u"AuthServerType", &G::AuthServerType, 0},
    {u"TTLSInnerMethod", &G::TTLSInnerMethod, 0},
};
const std::size_t kGlobalSettingsFieldCount = sizeof kGlobalSettingsFields / sizeof kGlobalSettingsFields[0];

namespace {

constexpr int32_t kGlobalConfig = -1;
constexpr int32_t kThirdPartyConfig = 0;
constexpr std::size_t kAdminTextBytes = sizeof(CredentialBlock::data);

// An inclusive range check; a negative value fails every check.
struct Bound {
    Le32 G::*field;
    int32_t low;
    int32_t high;
};

// Checked in this order; the first that fails ends the check.
constexpr Bound kBounds[] = {
    {&G::Frag, 256, 2346},        {&G::RTS, 0, 2347},          {&G::PingTimeout, 0, 30000},
    {&G::PingDelay, 0, 7200000},  {&G::authTimeout, 3, 60},    {&G::scanDFSTime, 20, 500},
    {&G::RxDiversity, 0, 3},      {&G::TxDiversity, 0, 3},     {&G::RoamTrigger, 50, 90},
    {&G::RoamDelta, 1, 35},       {&G::RoamPeriod, 2, 60},     {&G::Preamble, 0, 2},
    {&G::GShortSlot, 0, 2},       {&G::BTCoexist, 0, 1},       {&G::PingPayload, 32, 1024},
    {&G::interferenceMode, 0, 3},
};

bool Within(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

bool IsPingPayload(int32_t value) {
    for (int32_t size : {32, 64, 128, 256, 512, 1024})
        if (value == size) return true;
    return false;
}

void DefaultAdminPassword(CredentialBlock& block) {
    static const char kPassword[] = ZNWLAN_DEFAULT_ADMIN_PASSWORD;
    static_assert(sizeof kPassword - 1 <= kAdminTextBytes, "the default administrator password fits its block");
    std::memset(&block, 0, sizeof block);
    std::memcpy(block.data, kPassword, sizeof kPassword - 1);
    block.dataLength.setUnsigned(uint32_t(sizeof kPassword - 1));
    block.dataOffset.set(0);
}

void CreateKey(int32_t index) {
    char16_t path[kConfigKeyPathUnits];
    ConfigKeyPath(index, false, path);
    platform::RegKey key;
    if (platform::RegCreateKey(path, &key) == platform::kSuccess) platform::RegCloseKey(key);
}

void ReadDword(int32_t index, const char16_t* name, Le32& field) {
    uint32_t value = 0;
    if (ReadConfigDword(index, name, &value) == RADIO_SUCCESS) field.setUnsigned(value);
}

}  // namespace

bool IsValidBitRate(int32_t rate) {
    for (int32_t r : {0, 2, 4, 11, 12, 18, 22, 24, 36, 48, 72, 96, 108})
        if (rate == r) return true;
    return false;
}

bool IsValidTxPower(int32_t power) {
    for (int32_t p : {0, 1, 5, 10, 20, 30, 50})
        if (power == p) return true;
    return false;
}

RadioResult GetGlobalSettings(GlobalSettings* settings) {
    if (settings == nullptr) return RADIO_BAD_CONFIG;
    std::memset(settings, 0, sizeof *settings);
    for (std::size_t i = 0; i < kGlobalSettingsFieldCount; ++i)
        (settings->*kGlobalSettingsFields[i].field).set(kGlobalSettingsFields[i].byDefault);
    DefaultAdminPassword(settings->adminPWD);

    for (std::size_t i = 0; i < kGlobalSettingsFieldCount; ++i)
        ReadDword(kGlobalConfig, kGlobalSettingsFields[i].name, settings->*kGlobalSettingsFields[i].field);
    // A stored path longer than the record's 64 characters is cut to them.
    ReadConfigString(kGlobalConfig, u"certPath", settings->certPath, sizeof settings->certPath);
    ReadScrambledBlock(kGlobalConfig, u"adminPWD", reinterpret_cast<uint8_t*>(&settings->adminPWD), kSeedAdminPassword);
    return RADIO_SUCCESS;
}

bool ValidateGlobalSettings(const GlobalSettings* settings) {
    if (settings == nullptr) return false;
    for (const Bound& b : kBounds) {
        const int32_t value = (settings->*b.field).get();
        if (!Within(value, b.low, b.high)) return false;
        if (b.field == &G::TxDiversity && value == 2) return false;
        if (b.field == &G::PingPayload && !IsPingPayload(value)) return false;
    }
    return true;
}

void WriteGlobalSettings(const GlobalSettings& settings) {
    CreateKey(kGlobalConfig);
    for (std::size_t i = 0; i < kGlobalSettingsFieldCount; ++i) {
        const GlobalSettingsField& f = kGlobalSettingsFields[i];
        // The driver owns polledIRQ: the library reads it but never writes it back.
        if (f.field == &G::polledIRQ) continue;
        WriteConfigDword(kGlobalConfig, f.name, (settings.*f.field).getUnsigned());
    }
    char certPath[sizeof settings.certPath];
    std::memcpy(certPath, settings.certPath, sizeof certPath);
    certPath[sizeof certPath - 1] = 0;
    WriteConfigString(kGlobalConfig, u"certPath", certPath);
    WriteScrambledBlock(kGlobalConfig, u"adminPWD", reinterpret_cast<const uint8_t*>(&settings.adminPWD),
                        kSeedAdminPassword);
}

RadioResult SetGlobalSettings(GlobalSettings* settings) {
    if (settings == nullptr) return RADIO_BAD_CONFIG;
    if (settings->Frag.getUnsigned() == SETTINGS_COMMAND_MARKER) {
        return DriverCommand(DRV_MARKER_COMMAND, SETTINGS_COMMAND_MARKER) ? RADIO_SUCCESS : RADIO_FAIL;
    }
    // A block stored by other software unscrambles with this library's seed to any length at
    // all. Past the text's 120 bytes there is nothing to clear, and the block goes back
    // exactly as it was read.
    uint32_t passwordLength = settings->adminPWD.dataLength.getUnsigned();
    if (passwordLength > kAdminTextBytes) passwordLength = kAdminTextBytes;
    if (passwordLength > 0)
        std::memset(settings->adminPWD.data + passwordLength, 0, kAdminTextBytes - passwordLength);
    if (!ValidateGlobalSettings(settings)) return RADIO_BAD_CONFIG;
    WriteGlobalSettings(*settings);
    DriverCommand(DRV_APPLY_CONFIG, uint32_t(-1));  // -1: the global settings
    return RADIO_SUCCESS;
}

RadioResult GetThirdPartySettings(ThirdPartySettings* settings) {
    if (settings == nullptr) return RADIO_BAD_CONFIG;
    std::memset(settings, 0, sizeof *settings);
    settings->PowerSave.set(2);
    settings->TxPower.set(0);
    settings->BitRate.set(0);
    settings->RadioMode.set(5);
    ReadConfigString(kThirdPartyConfig, u"ClientName", settings->ClientName, sizeof settings->ClientName);
    ReadDword(kThirdPartyConfig, u"TxPower", settings->TxPower);
    ReadDword(kThirdPartyConfig, u"PowerSave", settings->PowerSave);
    ReadDword(kThirdPartyConfig, u"BitRate", settings->BitRate);
    ReadDword(kThirdPartyConfig, u"RadioMode", settings->RadioMode);
    return RADIO_SUCCESS;
}

bool ValidateThirdPartySettings(const ThirdPartySettings* settings) {
    return settings != nullptr &&
           BoundedLength(settings->ClientName, sizeof settings->ClientName) < sizeof settings->ClientName &&
           IsValidTxPower(settings->TxPower.get()) && Within(settings->PowerSave.get(), 0, 2) &&
           IsValidBitRate(settings->BitRate.get()) && Within(settings->RadioMode.get(), 0, 6);
}

RadioResult SetThirdPartySettings(const ThirdPartySettings* settings) {
    if (!ValidateThirdPartySettings(settings)) return RADIO_BAD_CONFIG;
    CreateKey(kThirdPartyConfig);
    WriteConfigDword(kThirdPartyConfig, u"TxPower", settings->TxPower.getUnsigned());
    WriteConfigDword(kThirdPartyConfig, u"PowerSave", settings->PowerSave.getUnsigned());
    WriteConfigDword(kThirdPartyConfig, u"BitRate", settings->BitRate.getUnsigned());
    WriteConfigDword(kThirdPartyConfig, u"RadioMode", settings->RadioMode.getUnsigned());
    WriteConfigString(kThirdPartyConfig, u"ClientName", settings->ClientName);
    return RADIO_SUCCESS;
}

}  // namespace znwlan
