// The radio's settings for the radio as a whole (the GlobalConfig key) and those of the
// ThirdPartyConfig configuration that stands for profile index 0. Both records are exact
// byte images: the backup file stores them byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/byte_image.h"
#include "radiocfg/radio_config.h"
#include "radiocfg/result_codes.h"

namespace znwlan {

struct GlobalSettings {
    Le32 Frag;
    Le32 RTS;
    Le32 RxDiversity;
    Le32 TxDiversity;
    Le32 RoamTrigger;
    Le32 RoamDelta;
    Le32 RoamPeriod;
    Le32 Preamble;
    Le32 GShortSlot;
    Le32 BTCoexist;
    Le32 PingPayload;
    Le32 PingTimeout;
    Le32 PingDelay;
    Le32 RadioState;  // 0 off, 1 on: what was last asked for
    Le32 displayPWDS;
    Le32 AdminOverride;
    Le32 TxMax;
    Le32 FCCtest;
    Le32 TestChan;
    Le32 TestRate;
    Le32 TestPwr;
    Le32 RegDomain;
    Le32 LEDused;
    Le32 txTestTime;
    Le32 WME;
    Le32 CCXfeatures;
    char certPath[65];
    CredentialBlock adminPWD;  // stored scrambled under its own seed
    Le32 bLRS;
    Le32 avgWindow;
    Le32 probeDelay;
    Le32 polledIRQ;  // read, never written back
    Le32 keepAlive;
    Le32 trayIcon;
    Le32 aggScanTimer;
    Le32 authTimeout;
    Le32 autoProfile;  // bit n (1 to 20) profile n; bit 0 allows deleting the active one
    Le32 OPMK;
    Le32 defAdhocChannel;
    Le32 silentRunning;
    Le32 scanDFSTime;
    Le32 suppInfo;
    uint8_t reserved1[4];
    Le32 TxMaxA;
    Le32 adminFiles;
    Le32 DFSchannels;
    Le32 interferenceMode;
    Le32 AuthServerType;
    Le32 TTLSInnerMethod;
    uint8_t reserved2[12];
};
static_assert(sizeof(GlobalSettings) == 393, "GlobalSettings is 393 bytes");
static_assert(offsetof(GlobalSettings, Frag) == 0, "Frag");
static_assert(offsetof(GlobalSettings, RTS) == 4, "RTS");
static_assert(offsetof(GlobalSettings, RxDiversity) == 8, "RxDiversity");
static_assert(offsetof(GlobalSettings, TxDiversity) == 12, "TxDiversity");
static_assert(offsetof(GlobalSettings, RoamTrigger) == 16, "RoamTrigger");
static_assert(offsetof(GlobalSettings, RoamDelta) == 20, "RoamDelta");
static_assert(offsetof(GlobalSettings, RoamPeriod) == 24, "RoamPeriod");
static_assert(offsetof(GlobalSettings, Preamble) == 28, "Preamble");
static_assert(offsetof(GlobalSettings, GShortSlot) == 32, "GShortSlot");
static_assert(offsetof(GlobalSettings, BTCoexist) == 36, "BTCoexist");
static_assert(offsetof(GlobalSettings, PingPayload) == 40, "PingPayload");
static_assert(offsetof(GlobalSettings, PingTimeout) == 44, "PingTimeout");
static_assert(offsetof(GlobalSettings, PingDelay) == 48, "PingDelay");
static_assert(offsetof(GlobalSettings, RadioState) == 52, "RadioState");
static_assert(offsetof(GlobalSettings, displayPWDS) == 56, "displayPWDS");
static_assert(offsetof(GlobalSettings, AdminOverride) == 60, "AdminOverride");
static_assert(offsetof(GlobalSettings, TxMax) == 64, "TxMax");
static_assert(offsetof(GlobalSettings, FCCtest) == 68, "FCCtest");
static_assert(offsetof(GlobalSettings, TestChan) == 72, "TestChan");
static_assert(offsetof(GlobalSettings, TestRate) == 76, "TestRate");
static_assert(offsetof(GlobalSettings, TestPwr) == 80, "TestPwr");
static_assert(offsetof(GlobalSettings, RegDomain) == 84, "RegDomain");
static_assert(offsetof(GlobalSettings, LEDused) == 88, "LEDused");
static_assert(offsetof(GlobalSettings, txTestTime) == 92, "txTestTime");
static_assert(offsetof(GlobalSettings, WME) == 96, "WME");
static_assert(offsetof(GlobalSettings, CCXfeatures) == 100, "CCXfeatures");
static_assert(offsetof(GlobalSettings, certPath) == 104, "certPath");
static_assert(offsetof(GlobalSettings, adminPWD) == 169, "adminPWD");
static_assert(offsetof(GlobalSettings, bLRS) == 297, "bLRS");
static_assert(offsetof(GlobalSettings, avgWindow) == 301, "avgWindow");
static_assert(offsetof(GlobalSettings, probeDelay) == 305, "probeDelay");
static_assert(offsetof(GlobalSettings, polledIRQ) == 309, "polledIRQ");
static_assert(offsetof(GlobalSettings, keepAlive) == 313, "keepAlive");
static_assert(offsetof(GlobalSettings, trayIcon) == 317, "trayIcon");
static_assert(offsetof(GlobalSettings, aggScanTimer) == 321, "aggScanTimer");
static_assert(offsetof(GlobalSettings, authTimeout) == 325, "authTimeout");
static_assert(offsetof(GlobalSettings, autoProfile) == 329, "autoProfile");
static_assert(offsetof(GlobalSettings, OPMK) == 333, "OPMK");
static_assert(offsetof(GlobalSettings, defAdhocChannel) == 337, "defAdhocChannel");
static_assert(offsetof(GlobalSettings, silentRunning) == 341, "silentRunning");
static_assert(offsetof(GlobalSettings, scanDFSTime) == 345, "scanDFSTime");
static_assert(offsetof(GlobalSettings, suppInfo) == 349, "suppInfo");
static_assert(offsetof(GlobalSettings, reserved1) == 353, "reserved1");
static_assert(offsetof(GlobalSettings, TxMaxA) == 357, "TxMaxA");
static_assert(offsetof(GlobalSettings, adminFiles) == 361, "adminFiles");
static_assert(offsetof(GlobalSettings, DFSchannels) == 365, "DFSchannels");
static_assert(offsetof(GlobalSettings, interferenceMode) == 369, "interferenceMode");
static_assert(offsetof(GlobalSettings, AuthServerType) == 373, "AuthServerType");
static_assert(offsetof(GlobalSettings, TTLSInnerMethod) == 377, "TTLSInnerMethod");
static_assert(offsetof(GlobalSettings, reserved2) == 381, "reserved2");

struct ThirdPartySettings {
    char ClientName[17];
    Le32 PowerSave;
    Le32 TxPower;
    Le32 BitRate;
    Le32 RadioMode;
};
static_assert(sizeof(ThirdPartySettings) == 33, "ThirdPartySettings is 33 bytes");
static_assert(offsetof(ThirdPartySettings, ClientName) == 0, "ClientName");
static_assert(offsetof(ThirdPartySettings, PowerSave) == 17, "PowerSave");
static_assert(offsetof(ThirdPartySettings, TxPower) == 21, "TxPower");
static_assert(offsetof(ThirdPartySettings, BitRate) == 25, "BitRate");
static_assert(offsetof(ThirdPartySettings, RadioMode) == 29, "RadioMode");

// One integer field of the global settings and its registry value.
struct GlobalSettingsField {
    const char16_t* name;
    Le32 GlobalSettings::*field;
    int32_t byDefault;
};
extern const GlobalSettingsField kGlobalSettingsFields[];
extern const std::size_t kGlobalSettingsFieldCount;

RadioResult GetGlobalSettings(GlobalSettings* settings);
// May clear the unused tail of the record's administrator password text.
RadioResult SetGlobalSettings(GlobalSettings* settings);
void WriteGlobalSettings(const GlobalSettings& settings);
bool ValidateGlobalSettings(const GlobalSettings& settings);

RadioResult GetThirdPartySettings(ThirdPartySettings* settings);
RadioResult SetThirdPartySettings(const ThirdPartySettings* settings);
bool ValidateThirdPartySettings(const ThirdPartySettings& settings);

// The 802.11 rates of BitRate and the transmit powers of TxPower, shared with the profile checks.
bool IsValidBitRate(int32_t rate);
bool IsValidTxPower(int32_t power);

}  // namespace znwlan
