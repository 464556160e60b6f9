// What an administrator's tool touches on a simulated handheld besides the sixteen exports,
// as a tool on the device itself would: the handheld its exports run on, that handheld's clock
// and code page, the registry values the driver and the network stack keep (read, and put
// back as they were), the backup files as they lie on "\Nand", and the world around the
// handheld. Nothing here goes through the library: the tool reads what the device holds.
//
// Each call on the handheld is a member of the session that opened it, and one step of its
// own on a shared folder, as an export is: it takes the folder's lock, catches up with what
// other programs saved and saves what it changed. A folder that cannot be used fails the step
// as it fails an export (the session keeps the fault) and the call returns what it returns
// for an empty device.
//
// The interface stands on its own: it includes nothing of the project and every type it hands
// out is its own, so that a tool built on it sees neither the simulated handheld nor its folder.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devicefolder {
class DeviceHost;
}

namespace deviceadmin {

// Why a device folder could not be used: it is missing or damaged (Unusable), or another
// program kept it past the busy timeout (Busy).
enum class FolderFault { None, Unusable, Busy };

// ---- Code pages and text

// A handheld's ANSI code page, by its number: Windows-1252 unless a folder was made with
// another one that Windows CE devices ship with (IsAnsiCodePage).
enum class CodePage : uint32_t { Windows1252 = 1252 };

// The single-byte 874 and 1250 to 1258, the double-byte 932, 936, 949 and 950.
bool IsAnsiCodePage(uint32_t page);
// An ANSI code page whose tables the C library on this machine has.
bool CodePageAvailable(CodePage page);
// "874, 932, 936, 949, 950 and 1250 to 1258", for messages that name the choice.
const char* AnsiCodePageChoices();

// 16-bit text as UTF-8, as the device's registry gives its text out (an unpaired surrogate
// as U+FFFD).
std::string Utf16ToUtf8(std::u16string_view text);

// ---- The world around a handheld

// What an access point asks of a station: Psk takes WPA and WPA2 alike (a mixed-mode access
// point); WpaPsk and Wpa2Psk take only the one.
enum class Security { Open, Wep, Psk, WpaPsk, Wpa2Psk };
// As device.json names them: "open", "wep", "psk", "wpa-psk", "wpa2-psk"; and the reverse,
// none for a name it does not know.
const char* SecurityName(Security security);
std::optional<Security> SecurityNamed(const std::string& name);

struct AccessPoint {
    std::string ssid;
    Security security = Security::Open;
    std::string key;                        // WEP key digits or pre-shared key text
    std::array<uint8_t, 6> mac{};           // its BSSID
    std::array<uint8_t, 4> ip{};            // the access point's own address
    std::array<uint8_t, 4> leaseAddress{};  // the address its DHCP gives the handheld
    bool dhcp = true;                       // false: its DHCP server does not answer
    bool inRange = true;                    // false: listed, but the radio cannot hear it
};

// What an administrator changes of a device folder's world (device.json): the radio card and
// the access points. The rest of it (the supplicant's pace, the code page, the kind of clock)
// stays as it is.
struct World {
    bool cardIn = true;  // false: the radio card is pulled and its driver not loaded
    std::vector<AccessPoint> accessPoints;
};

// How the radio's last attempt to join went, as its driver knows it.
enum class JoinOutcome {
    None,                  // nothing to join: no profile applied, ThirdPartyConfig, or the radio off
    Joined,                // in: AUTHENTICATED
    NoAccessPoint,         // no access point of the profile's SSID in range: NOT_ASSOCIATED
    SecurityMismatch,      // the access point asks for another security kind than the profile
                           // offers: NOT_ASSOCIATED
    AuthenticationFailed,  // WEP with the wrong key fails shared-key authentication: NOT_ASSOCIATED
    NotAuthenticated,      // associated, but the handshake fails: ASSOCIATED
    CardOut,               // the radio card is pulled: the driver is not loaded
};

// That attempt beside the state the library reports.
struct JoinReport {
    JoinOutcome outcome = JoinOutcome::None;
    std::optional<std::string> ssid;     // what the applied profile looks for, narrow
    std::optional<Security> answering;   // what the access point that answered asks for
};

// ---- The radio's profiles, as its driver keeps them

struct WepKey {
    int slot = 0;  // 1 to 4
    bool transmit = false;
    std::vector<uint8_t> bytes;  // 5 or 13
};

// One profile record. Text is narrow, in the device's code page, as the driver keeps it.
struct ProfileRecord {
    int32_t index = 0;  // 1 to 20, its place in the list (in a backup file, in the file)
    std::string name, ssid, clientName;
    int32_t txPower = 0, authType = 0, eapType = 0, powerSave = 0, wepType = 0, bitRate = 0, radioMode = 0;
    std::string preSharedKey;     // Save3's text; empty when none
    std::vector<WepKey> wepKeys;  // Save4's filled slots
};

// A profile's IPv4 setting as the maker's static IP table keeps it. Text in 16-bit units: the
// profile's name as the table stores it (each code-page byte widened by sign extension).
struct StaticSetting {
    std::u16string profile;
    bool dhcp = true;
    std::u16string address, mask, gateway, dns1, dns2, wins1, wins2;
    int32_t profileList = 0;  // carried along, never interpreted
};

// The radio's network adapter as the device's TCP/IP stack keeps it: its key under
// "Comm\<adapter>\Parms\TcpIp", which activating a profile with a static address writes.
struct AdapterSettings {
    bool dhcp = true;           // "EnableDHCP" not 0, or missing: the stack asks DHCP by default
    std::string mask, gateway;  // empty when not set
    std::vector<std::string> dns;
};

// ---- Registry keys, value for value

struct RegistryValue {
    uint32_t type = 0;
    std::vector<uint8_t> data;
    bool operator==(const RegistryValue& other) const { return type == other.type && data == other.data; }
    bool operator!=(const RegistryValue& other) const { return !(*this == other); }
};
// Key path (below HKEY_LOCAL_MACHINE) -> value name -> value.
using KeyValues = std::map<std::string, RegistryValue>;
using RegistryKeys = std::map<std::string, KeyValues>;

// The driver's profile list (its keys and its count and active index; not its GlobalConfig
// key, which is the radio's run-time state) with the static IP table, and the adapter's TCP/IP
// key, value for value.
struct ProfileKeys {
    RegistryKeys profiles, adapter;
    bool operator==(const ProfileKeys& other) const { return profiles == other.profiles && adapter == other.adapter; }
};
// The key of the driver's list below which each profile has its own.
extern const char* const kProfileListKey;

// ---- The backup files

struct BackupFiles {
    std::map<std::string, int32_t> globalIntegers;  // by the driver's value names
    std::string certPath;                           // narrow
    std::string adminPassword;                      // narrow, as long as its block says
    std::string thirdPartyClientName;               // narrow
    std::map<std::string, int32_t> thirdPartyIntegers;
    int32_t profileCount = 0;
    std::vector<ProfileRecord> profiles;  // the first profileCount of the 20 records
    // The static IPv4 entries with a profile's name, by their place (1 to 20) in the file.
    std::vector<std::pair<int, StaticSetting>> staticEntries;
};

// One backup file, for a person deciding whether to restore from it.
struct BackupFileCheck {
    std::string devicePath;  // "\Nand\ZN_summit.cfg"
    std::string hostPath;    // where the device folder keeps it; empty on a built-in handheld
    bool present = false;
    uint64_t bytes = 0;
    // What is wrong with it, in words: its size is not the layout's (cut short or longer), or
    // its profile count is not 0 to 20, or a profile it counts has no name. Empty when whole.
    std::string problem;
};

// ---- The handheld

// The handheld this process's exports run on, from Open until it goes; one at a time. What the
// tool reads or changes on it besides the exports are the members below.
class Session {
public:
    // folder empty: a default handheld of this process's own, in memory. Otherwise the folder
    // is opened now; none, with error and fault, when it cannot be used.
    static std::unique_ptr<Session> Open(const std::filesystem::path& folder, std::string* error,
                                         FolderFault* fault = nullptr);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The first fault that made a step fail (the folder could not be read) or kept its changes
    // from the folder (they could not be saved); empty when there was none.
    std::string readFault() const;
    std::string saveFault() const;
    // Whether that first fault was another program keeping the folder past the busy timeout.
    bool busy() const;

    // -- Its clock and code page

    // Milliseconds of device time since the handheld started.
    uint64_t deviceTime() const;
    // Lets that much device time pass, as an export's sleep does: the supplicant and the network
    // stack do meanwhile what falls due.
    void passDeviceTime(uint32_t milliseconds);
    // Safe in a signal handler: from now on every sleep of this process's handheld on a real
    // clock (an export's, passDeviceTime's) ends at once, the one under way included. Device
    // time passes as before, so the device does what it would have done, only sooner: a
    // program told to end finishes the export it is in and can put things back.
    static void EndRealTimeWaits();

    CodePage codePage() const;
    // The device's narrow text as the device converts it to 16-bit units (up to a NUL byte).
    std::u16string widenText(std::string_view bytes) const;
    // 16-bit text in the device's code page as the device converts it: '?' for each unit the
    // code page lacks.
    std::string narrowText(std::u16string_view text) const;

    // -- Its profiles, static IP table and adapter

    // Every profile of the driver's list, in list order (a listed key that is missing reads as
    // a record with no name, as the driver reads it).
    std::vector<ProfileRecord> storedProfiles() const;
    // The first of them whose name the driver stores as storedName, or none.
    std::optional<ProfileRecord> storedProfileNamed(const std::string& storedName) const;
    // Whether the radio was last asked to be on: its global settings' RadioState is not 0.
    bool radioSwitchedOn() const;
    // The static IP table's setting of the profile whose name the driver stores as storedName,
    // or none.
    std::optional<StaticSetting> staticSettingOf(const std::string& storedName) const;
    // The same of several profiles at once, in their order, reading the table once.
    std::vector<std::optional<StaticSetting>> staticSettingsOf(const std::vector<std::string>& storedNames) const;
    AdapterSettings adapterSettings() const;
    // How the radio's last attempt to join went.
    JoinReport lastJoin() const;

    // -- Putting profiles back as they were

    // None when the folder cannot be read now.
    std::optional<ProfileKeys> readProfileKeys() const;
    // Makes the list and the table (profiles) or the adapter's key exactly keys again, each in
    // one step.
    void putBackProfiles(const RegistryKeys& keys);
    void putBackAdapter(const RegistryKeys& keys);

    // -- The backup files

    // "\Nand\ZN_summit.cfg" and "\Nand\ZN_staticIP.cfg" read as the library reads them (a short
    // file as if the rest were zero), or none when either is missing.
    std::optional<BackupFiles> readBackupFiles() const;
    // Both files as they lie on "\Nand", ZN_summit.cfg first, checked by their shape without
    // decoding them: what a restore from them would take. A file the folder refuses to read (a
    // link, another user's) counts as missing, and the refusal is the session's fault.
    std::vector<BackupFileCheck> checkBackupFiles() const;

private:
    Session();
    std::unique_ptr<devicefolder::DeviceHost> host_;
};

// ---- Device folders, without a session: each call names its folder and takes its lock

// A handheld as it comes before the library first runs, written into dir (made 0700 with
// every missing folder above it). Refused when dir already holds a device.
bool InitFolder(const std::filesystem::path& dir, CodePage codePage, std::string* error,
                FolderFault* fault = nullptr);

// The world of dir's device.json, read under the folder's lock.
bool ReadFolderWorld(const std::filesystem::path& dir, World& world, std::string* error,
                     FolderFault* fault = nullptr);

// edit changes the world under the folder's lock, or returns false with *refusal saying why
// it will not; device.json is then left byte for byte. Otherwise device.json is rewritten at
// once (atomically). False with refusal empty: the folder could not be used (error says why).
// A program running on the folder sees the change at its next export: the radio loses its
// association when its access point leaves or changes, joins again when it comes back, and
// the driver is gone while the card is pulled.
using WorldEdit = std::function<bool(World& world, std::string* refusal)>;
bool ChangeFolderWorld(const std::filesystem::path& dir, const WorldEdit& edit, std::string* refusal,
                       std::string* error, FolderFault* fault = nullptr);

}  // namespace deviceadmin
