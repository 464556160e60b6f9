// The radio's settings for the radio as a whole (the GlobalConfig key) and those of the
// ThirdPartyConfig configuration that stands for profile index 0. Both records are exact
// byte images: the backup file stores them byte for byte.
#pragma once

#include <cstddef>

#include "ZN_WLanAPI_stdint.h"
#include "common/byte_image.h"
#include "common/compile_check.h"
#include "radiocfg/radio_config.h"
#include "radiocfg/result_codes.h"

namespace znwlan {

// Holds 46 integers of 4 bytes (184), the 65-byte path, the 128-byte credential block and 16
// reserved bytes: 393 in all, with no padding. Moving, resizing or inserting a field changes the
// image kept in backup files. A new integer also needs a row in kGlobalSettingsFields to be given
// a default, read and written, and one in kBounds if its range is limited.
struct GlobalSettings {
    // Valid from 256 to 2346. As the first word of the record it is also where SetGlobalSettings
    // looks for SETTINGS_COMMAND_MARKER.
    Le32 Frag;
    Le32 RTS;
    Le32 RxDiversity;
    // Takes 0, 1 or 3; unlike RxDiversity it may not be 2.
    Le32 TxDiversity;
    Le32 RoamTrigger;
    Le32 RoamDelta;
    Le32 RoamPeriod;
    Le32 Preamble;
    Le32 GShortSlot;
    Le32 BTCoexist;
    // One of 32, 64, 128, 256, 512 or 1024.
    Le32 PingPayload;
    Le32 PingTimeout;
    // Accepted from 0 to 7200000, whereas PingTimeout stops at 30000.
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
    // Up to 64 characters and a terminator. Its odd size pushes what follows off 4-byte
    // boundaries: 104 + 65 puts adminPWD at 169.
    char certPath[65];
    // Plain text while in this record, with its length in dataLength rather than marked by a
    // terminator. It takes 128 bytes: 120 of text and two 4-byte words.
    CredentialBlock adminPWD;  // stored scrambled under its own seed
    Le32 bLRS;
    Le32 avgWindow;
    Le32 probeDelay;
    Le32 polledIRQ;  // read, never written back
    Le32 keepAlive;
    Le32 trayIcon;
    Le32 aggScanTimer;
    // Valid from 3 to 60; the default is 8.
    Le32 authTimeout;
    Le32 autoProfile;  // bit n (1 to 20) profile n; bit 0 allows deleting the active one
    Le32 OPMK;
    Le32 defAdhocChannel;
    Le32 silentRunning;
    // Valid from 20 to 500; the default is 120.
    Le32 scanDFSTime;
    Le32 suppInfo;
    // Has no registry value: zero after GetGlobalSettings, and not stored by WriteGlobalSettings.
    // It keeps TxMaxA at offset 357.
    uint8_t reserved1[4];
    Le32 TxMaxA;
    Le32 adminFiles;
    Le32 DFSchannels;
    // Valid from 0 to 3, the last of the fields with a bound; those after it are stored as given.
    Le32 interferenceMode;
    Le32 AuthServerType;
    Le32 TTLSInnerMethod;
    // Like reserved1, zeroed on loading and not stored; it brings the record from 381 to its full
    // 393 bytes.
    uint8_t reserved2[12];
};
// An odd total is possible only if no member needs alignment: a type aligned to 4 bytes would
// round the size up to a multiple of 4. The offset checks that follow pin each field, so that two
// changes which cancel out in the total still stop the build.
ZNWLAN_COMPILE_CHECK(sizeof(GlobalSettings) == 393, GlobalSettings_is_393_bytes);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, Frag) == 0, GlobalSettings_Frag_at_0);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, RTS) == 4, GlobalSettings_RTS_at_4);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, RxDiversity) == 8, GlobalSettings_RxDiversity_at_8);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, TxDiversity) == 12, GlobalSettings_TxDiversity_at_12);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, RoamTrigger) == 16, GlobalSettings_RoamTrigger_at_16);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, RoamDelta) == 20, GlobalSettings_RoamDelta_at_20);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, RoamPeriod) == 24, GlobalSettings_RoamPeriod_at_24);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, Preamble) == 28, GlobalSettings_Preamble_at_28);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, GShortSlot) == 32, GlobalSettings_GShortSlot_at_32);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, BTCoexist) == 36, GlobalSettings_BTCoexist_at_36);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, PingPayload) == 40, GlobalSettings_PingPayload_at_40);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, PingTimeout) == 44, GlobalSettings_PingTimeout_at_44);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, PingDelay) == 48, GlobalSettings_PingDelay_at_48);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, RadioState) == 52, GlobalSettings_RadioState_at_52);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, displayPWDS) == 56, GlobalSettings_displayPWDS_at_56);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, AdminOverride) == 60, GlobalSettings_AdminOverride_at_60);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, TxMax) == 64, GlobalSettings_TxMax_at_64);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, FCCtest) == 68, GlobalSettings_FCCtest_at_68);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, TestChan) == 72, GlobalSettings_TestChan_at_72);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, TestRate) == 76, GlobalSettings_TestRate_at_76);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, TestPwr) == 80, GlobalSettings_TestPwr_at_80);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, RegDomain) == 84, GlobalSettings_RegDomain_at_84);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, LEDused) == 88, GlobalSettings_LEDused_at_88);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, txTestTime) == 92, GlobalSettings_txTestTime_at_92);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, WME) == 96, GlobalSettings_WME_at_96);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, CCXfeatures) == 100, GlobalSettings_CCXfeatures_at_100);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, certPath) == 104, GlobalSettings_certPath_at_104);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, adminPWD) == 169, GlobalSettings_adminPWD_at_169);
// 169 + 128 = 297, which is not a multiple of 4, so the integers from here on are unaligned and
// have to be reached through Le32, not through a uint32_t pointer.
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, bLRS) == 297, GlobalSettings_bLRS_at_297);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, avgWindow) == 301, GlobalSettings_avgWindow_at_301);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, probeDelay) == 305, GlobalSettings_probeDelay_at_305);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, polledIRQ) == 309, GlobalSettings_polledIRQ_at_309);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, keepAlive) == 313, GlobalSettings_keepAlive_at_313);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, trayIcon) == 317, GlobalSettings_trayIcon_at_317);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, aggScanTimer) == 321, GlobalSettings_aggScanTimer_at_321);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, authTimeout) == 325, GlobalSettings_authTimeout_at_325);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, autoProfile) == 329, GlobalSettings_autoProfile_at_329);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, OPMK) == 333, GlobalSettings_OPMK_at_333);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, defAdhocChannel) == 337, GlobalSettings_defAdhocChannel_at_337);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, silentRunning) == 341, GlobalSettings_silentRunning_at_341);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, scanDFSTime) == 345, GlobalSettings_scanDFSTime_at_345);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, suppInfo) == 349, GlobalSettings_suppInfo_at_349);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, reserved1) == 353, GlobalSettings_reserved1_at_353);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, TxMaxA) == 357, GlobalSettings_TxMaxA_at_357);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, adminFiles) == 361, GlobalSettings_adminFiles_at_361);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, DFSchannels) == 365, GlobalSettings_DFSchannels_at_365);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, interferenceMode) == 369, GlobalSettings_interferenceMode_at_369);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, AuthServerType) == 373, GlobalSettings_AuthServerType_at_373);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, TTLSInnerMethod) == 377, GlobalSettings_TTLSInnerMethod_at_377);
ZNWLAN_COMPILE_CHECK(offsetof(GlobalSettings, reserved2) == 381, GlobalSettings_reserved2_at_381);

// Kept under configuration index 0. The 17-byte name comes first, so the four integers after it
// sit at unaligned offsets, 17 to 29.
struct ThirdPartySettings {
    // At most 16 characters: a name without a terminator in its 17 bytes is refused.
    char ClientName[17];
    // Valid from 0 to 2; 2 when nothing is stored.
    Le32 PowerSave;
    Le32 TxPower;
    Le32 BitRate;
    // Valid from 0 to 6; 5 when nothing is stored.
    Le32 RadioMode;
};
// 17 + 4 * 4 = 33, again without padding.
ZNWLAN_COMPILE_CHECK(sizeof(ThirdPartySettings) == 33, ThirdPartySettings_is_33_bytes);
ZNWLAN_COMPILE_CHECK(offsetof(ThirdPartySettings, ClientName) == 0, ThirdPartySettings_ClientName_at_0);
ZNWLAN_COMPILE_CHECK(offsetof(ThirdPartySettings, PowerSave) == 17, ThirdPartySettings_PowerSave_at_17);
ZNWLAN_COMPILE_CHECK(offsetof(ThirdPartySettings, TxPower) == 21, ThirdPartySettings_TxPower_at_21);
ZNWLAN_COMPILE_CHECK(offsetof(ThirdPartySettings, BitRate) == 25, ThirdPartySettings_BitRate_at_25);
ZNWLAN_COMPILE_CHECK(offsetof(ThirdPartySettings, RadioMode) == 29, ThirdPartySettings_RadioMode_at_29);

// Fails only for a null pointer; with nothing stored it still succeeds and returns the defaults.
RadioResult GetGlobalSettings(GlobalSettings* settings);
// May clear the unused tail of the record's administrator password text.
RadioResult SetGlobalSettings(GlobalSettings* settings);
// For callers that have already checked the record: it stores whatever it is given, and leaves
// polledIRQ in the registry as it is.
void WriteGlobalSettings(const GlobalSettings& settings);
// False for null. It only reads the record, so it can be called before deciding whether to store.
bool ValidateGlobalSettings(const GlobalSettings* settings);

// Overwrites the whole record, so nothing the caller put there beforehand survives.
RadioResult GetThirdPartySettings(ThirdPartySettings* settings);
// Returns RADIO_BAD_CONFIG with the registry untouched when any field is refused.
RadioResult SetThirdPartySettings(const ThirdPartySettings* settings);
bool ValidateThirdPartySettings(const ThirdPartySettings* settings);

// The 802.11 rates of BitRate and the transmit powers of TxPower, shared with the profile checks.
bool IsValidBitRate(int32_t rate);
// Tests membership in a fixed list, so a power between two listed steps is refused, not rounded.
bool IsValidTxPower(int32_t power);

}  // namespace znwlan
