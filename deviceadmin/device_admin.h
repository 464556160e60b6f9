// What an administrator's tool touches on a simulated handheld besides the sixteen exports,
// as a tool on the device itself would: the handheld its exports run on, that handheld's clock
// and code page, the registry values the driver and the network stack keep (read, and put
// back as they were), the backup files as they lie on "\Nand", and the world around the
// handheld. Nothing here goes through the library: the tool reads what the device holds.
//
// Each call on the handheld is one step of its own on a shared folder, as an export is: it
// takes the folder's lock, catches up with what other programs saved and saves what it
// changed. A folder that cannot be used fails the step as it fails an export (the session
// keeps the fault) and the call returns what it returns for an empty device.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devicefolder/device_world.h"
#include "devicefolder/folder_fault.h"
#include "sim/air.h"
#include "sim/code_page.h"
#include "sim/registry.h"

namespace devicefolder {
class DeviceHost;
}

namespace deviceadmin {

using devicefolder::FolderFault;

// ---- The handheld

// The handheld this process's exports run on, from Open until it goes; one at a time.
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

private:
    Session();
    std::unique_ptr<devicefolder::DeviceHost> host_;
};

// A handheld as it comes before the library first runs, written into dir (made 0700 with
// every missing folder above it). Refused when dir already holds a device.
bool InitFolder(const std::filesystem::path& dir, sim::CodePage codePage, std::string* error,
                FolderFault* fault = nullptr);

// ---- Its clock and code page

// Milliseconds of device time since the handheld started.
uint64_t DeviceTime();
// Lets that much device time pass, as an export's sleep does: the supplicant and the network
// stack do meanwhile what falls due.
void PassDeviceTime(uint32_t milliseconds);

sim::CodePage DeviceCodePage();
// 16-bit text as UTF-8, as the device's registry gives its text out (an unpaired surrogate
// as U+FFFD).
using sim::Utf16ToUtf8;
// The device's narrow text as the device converts it to 16-bit units (up to a NUL byte).
std::u16string WidenDeviceText(std::string_view bytes);
// 16-bit text in the device's code page as the device converts it: '?' for each unit the code
// page lacks.
std::string NarrowDeviceText(std::u16string_view text);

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

// Every profile of the driver's list, in list order (a listed key that is missing reads as a
// record with no name, as the driver reads it).
std::vector<ProfileRecord> StoredProfiles();
// Whether the radio was last asked to be on: its global settings' RadioState is not 0.
bool RadioSwitchedOn();

// A profile's IPv4 setting as the maker's static IP table keeps it. Text in 16-bit units: the
// profile's name as the table stores it (each code-page byte widened by sign extension).
struct StaticSetting {
    std::u16string profile;
    bool dhcp = true;
    std::u16string address, mask, gateway, dns1, dns2, wins1, wins2;
    int32_t profileList = 0;  // carried along, never interpreted
};
// The setting of the profile whose name the driver stores as storedName, or none.
std::optional<StaticSetting> StaticSettingOf(const std::string& storedName);

// The radio's network adapter as the device's TCP/IP stack keeps it: its key under
// "Comm\<adapter>\Parms\TcpIp", which activating a profile with a static address writes.
struct AdapterSettings {
    bool dhcp = true;           // "EnableDHCP" not 0, or missing: the stack asks DHCP by default
    std::string mask, gateway;  // empty when not set
    std::vector<std::string> dns;
};
AdapterSettings ReadAdapterSettings();

// ---- Putting profiles back as they were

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
// None when the folder cannot be read now.
std::optional<ProfileKeys> ReadProfileKeys();
// Makes the list and the table (profiles) or the adapter's key exactly keys again, each in
// one step.
void PutBackProfiles(const RegistryKeys& keys);
void PutBackAdapter(const RegistryKeys& keys);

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
// "\Nand\ZN_summit.cfg" and "\Nand\ZN_staticIP.cfg" read as the library reads them (a short
// file as if the rest were zero), or none when either is missing.
std::optional<BackupFiles> ReadBackupFiles();

// ---- The world around the handheld

// device.json of dir, read under the folder's lock.
bool ReadFolderWorld(const std::filesystem::path& dir, devicefolder::DeviceWorld& world, std::string* error,
                     FolderFault* fault = nullptr);

// edit changes the world under the folder's lock, or returns false with *refusal saying why
// it will not; device.json is then left byte for byte. Otherwise device.json is rewritten at
// once (atomically). False with refusal empty: the folder could not be used (error says why).
// A program running on the folder sees the change at its next export: the radio loses its
// association when its access point leaves or changes, joins again when it comes back, and
// the driver is gone while the card is pulled.
using WorldEdit = std::function<bool(devicefolder::DeviceWorld& world, std::string* refusal)>;
bool ChangeFolderWorld(const std::filesystem::path& dir, const WorldEdit& edit, std::string* refusal,
                       std::string* error, FolderFault* fault = nullptr);

// How the radio's last attempt to join went: the driver's own knowledge, beside the state the
// library reports.
struct JoinReport {
    sim::JoinOutcome outcome = sim::JoinOutcome::None;
    std::optional<std::string> ssid;         // what the applied profile looks for, narrow
    std::optional<sim::Security> answering;  // what the access point that answered asks for
};
JoinReport LastJoin();

}  // namespace deviceadmin
