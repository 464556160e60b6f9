// Where things lie in the two backup files on "\Nand", byte for byte as the device keeps
// them: what an administrator's tool reads out of them, and what the tests write into them.
// All integers are 32-bit little-endian; text is the device's code page, or 16-bit units
// where the record says so.
#pragma once

#include <cstddef>

namespace backuplayout {

// ZN_summit.cfg: the global settings, the ThirdPartyConfig settings, the profile count, then
// 20 profile records.
constexpr std::size_t kSummitBytes = 12890;
constexpr std::size_t kGlobalBytes = 393;
constexpr std::size_t kThirdPartyAt = 393;
constexpr std::size_t kThirdPartyBytes = 33;
constexpr std::size_t kCountAt = 426;
constexpr std::size_t kProfilesAt = 430;
constexpr std::size_t kProfileBytes = 623;
constexpr std::size_t kProfileRecords = 20;
static_assert(kThirdPartyAt == kGlobalBytes, "the ThirdPartyConfig settings follow the global ones");
static_assert(kCountAt == kThirdPartyAt + kThirdPartyBytes, "the count follows them");
static_assert(kProfilesAt == kCountAt + 4, "the profiles follow the count");
static_assert(kSummitBytes == kProfilesAt + kProfileRecords * kProfileBytes, "twenty profiles end the file");

// A credential block: its length word, 120 bytes of data, an offset word.
constexpr std::size_t kBlockBytes = 128;
constexpr std::size_t kBlockDataAt = 4;
constexpr std::size_t kBlockDataBytes = 120;
static_assert(kBlockDataAt + kBlockDataBytes + 4 == kBlockBytes, "a block ends with its offset word");

// The global settings: the integers by name, then the certificate path and the
// administrator's password block.
struct IntegerField {
    const char* name;
    std::size_t at;
};
constexpr IntegerField kGlobalIntegers[] = {
    {"Frag", 0},           {"RTS", 4},            {"RxDiversity", 8},      {"TxDiversity", 12},
    {"RoamTrigger", 16},   {"RoamDelta", 20},     {"RoamPeriod", 24},      {"Preamble", 28},
    {"GShortSlot", 32},    {"BTCoexist", 36},     {"PingPayload", 40},     {"PingTimeout", 44},
    {"PingDelay", 48},     {"RadioState", 52},    {"displayPWDS", 56},     {"AdminOverride", 60},
    {"TxMax", 64},         {"FCCtest", 68},       {"TestChan", 72},        {"TestRate", 76},
    {"TestPwr", 80},       {"RegDomain", 84},     {"LEDused", 88},         {"txTestTime", 92},
    {"WME", 96},           {"CCXfeatures", 100},  {"bLRS", 297},           {"avgWindow", 301},
    {"probeDelay", 305},   {"polledIRQ", 309},    {"keepAlive", 313},      {"trayIcon", 317},
    {"aggScanTimer", 321}, {"authTimeout", 325},  {"autoProfile", 329},    {"OPMK", 333},
    {"defAdhocChannel", 337}, {"silentRunning", 341}, {"scanDFSTime", 345}, {"suppInfo", 349},
    {"TxMaxA", 357},       {"adminFiles", 361},   {"DFSchannels", 365},    {"interferenceMode", 369},
    {"AuthServerType", 373}, {"TTLSInnerMethod", 377},
};
constexpr std::size_t kCertPathAt = 104;
constexpr std::size_t kCertPathBytes = 65;
constexpr std::size_t kAdminPasswordAt = 169;
static_assert(kCertPathAt == 100 + 4 && kAdminPasswordAt == kCertPathAt + kCertPathBytes, "path, then password");
static_assert(kAdminPasswordAt + kBlockBytes == 297, "the password block ends where bLRS begins");
static_assert(377 + 4 + 12 == kGlobalBytes, "twelve reserved bytes end the global settings");

// The ThirdPartyConfig settings, from the start of theirs.
constexpr std::size_t kThirdPartyClientNameBytes = 17;
constexpr IntegerField kThirdPartyIntegers[] = {
    {"PowerSave", 17}, {"TxPower", 21}, {"BitRate", 25}, {"RadioMode", 29}};
static_assert(29 + 4 == kThirdPartyBytes, "RadioMode ends them");

// A profile record, from the start of its own.
constexpr std::size_t kNameAt = 0, kSsidAt = 33, kClientNameAt = 66;
constexpr std::size_t kNameBytes = 33, kClientNameBytes = 17;
constexpr IntegerField kProfileIntegers[] = {
    {"TxPower", 83}, {"AuthType", 87}, {"EAPType", 91}, {"PowerSave", 95},
    {"WEPType", 99}, {"BitRate", 103}, {"RadioMode", 107}};
constexpr std::size_t kSave1At = 111, kSave3At = 367, kSave4At = 495;
static_assert(kClientNameAt + kClientNameBytes == 83, "the integers follow the client name");
static_assert(kSave1At == 107 + 4 && kSave3At == kSave1At + 2 * kBlockBytes, "Save1 to Save3 follow them");
static_assert(kSave4At + kBlockBytes == kProfileBytes, "Save4 ends the record");

// A static WEP key slot in Save4's data: its kind (0 empty, 1 five key bytes, 2 thirteen),
// whether it transmits, two zero bytes and sixteen key bytes.
constexpr std::size_t kWepSlotBytes = 20;
constexpr std::size_t kWepKeyAt = 4;
constexpr std::size_t kWepSlots = 4;

// ZN_staticIP.cfg: 20 records of 393 bytes, each a 300-byte static IPv4 entry and the first
// 93 bytes of the next one.
constexpr std::size_t kStaticBytes = 7860;
constexpr std::size_t kStaticRecordBytes = 393;
constexpr std::size_t kEntryBytes = 300;
static_assert(kStaticBytes == 20 * kStaticRecordBytes, "twenty static records");

// A static IPv4 entry: 16-bit text of 33 units (the profile) and of 16 (each address).
constexpr std::size_t kEntryProfileAt = 0, kEntryProfileUnits = 33;
constexpr std::size_t kEntryDhcpAt = 68;
constexpr std::size_t kEntryAddressUnits = 16;
constexpr IntegerField kEntryAddresses[] = {
    {"IPv4addr", 72}, {"SubnetMask", 104}, {"Gateway", 136}, {"DNS1", 168},
    {"DNS2", 200},    {"WINS1", 232},      {"WINS2", 264}};
constexpr std::size_t kEntryProfileListAt = 296;
static_assert(kEntryProfileListAt + 4 == kEntryBytes, "PROFILELIST ends the entry");
static_assert(264 + 2 * kEntryAddressUnits == kEntryProfileListAt, "the addresses run up to it");

}  // namespace backuplayout
