/*
 * Turns the state of a simulated handheld into plain records for administration, and puts registry
 * snapshots and world edits back. Calls about the handheld itself act on sim::Current(), the
 * device that Session::Open installs its folder for; those touching the registry or the handheld's
 * files run as one OnDevice step and give their defaults when the step cannot start. Calls that
 * take a folder path need no Session: InitFolder makes the device, and the world calls lock the
 * folder through UnderLock and work on device.json. Registry and backup files are read into the
 * same record types, so the two can be compared.
 */
#include "devicefolder/device_admin.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "devicefolder/atomic_file.h"
#include "devicefolder/backup_layout.h"
#include "devicefolder/device_folder.h"
#include "devicefolder/device_host.h"
#include "sim/device.h"
#include "sim/seam_text.h"
#include "sim/stored_profile.h"

namespace deviceadmin {
namespace {

namespace fs = std::filesystem;
namespace layout = backuplayout;

// One step on the handheld, as an export is one: a folder that cannot be used now fails it,
// and the session keeps the fault.
template <class Step>
bool OnDevice(const Step& step) {
    // When the step cannot start it is not run at all, so whatever a caller's lambda would have
    // filled in keeps its initial value. Each caller's initial values are therefore also its
    // answer for an unusable folder.
    if (!sim::StartExport()) return false;
    step(sim::Current());
    sim::FinishExport();
    return true;
}

// ---- Registry values

constexpr const char* kStaticIpKey = "QARN\\StaticIP";
constexpr const char* kRadioStateKey = "GlobalConfig";  // below the driver's list: its run-time state
constexpr const char* kSupplicantKey = "SOFTWARE\\SDC\\Supplicant";  // names the radio's adapter
constexpr int32_t kMostProfiles = 20;

// A missing NumConfigs counts as 0. The stored dword is taken as signed, so 0xFFFFFFFF becomes -1
// and is raised to 0, while 25 is lowered to 20; loops over the list need no further bound.
int32_t ListCount(const sim::Registry& registry, const std::string& key) {
    const int32_t stored = int32_t(registry.dword(key, "NumConfigs").value_or(0));
    return std::clamp(stored, 0, kMostProfiles);
}

// 16-bit text as stored, up to its terminator and at most units - 1 units.
std::u16string WideValue(const sim::Registry& registry, const std::string& key, const char* name, std::size_t units) {
    std::u16string text;
    const auto value = registry.value(key, name);
    if (!value) return text;
    // Both limits matter: i + 1 leaves out an odd last byte, and text.size() + 1 keeps room for
    // the terminator, so units = 4 yields at most 3 units even when the stored text has no NUL.
    for (std::size_t i = 0; i + 1 < value->data.size() && text.size() + 1 < units; i += 2) {
        const char16_t unit = char16_t(value->data[i] | value->data[i + 1] << 8);
        if (unit == 0) break;
        text.push_back(unit);
    }
    return text;
}

// A text that exactly fills the field is shortened too, because its last byte belongs to the
// terminator: with field = 33, 32 bytes stay whole and 33 become 32. field must be at least 1, or
// field - 1 wraps around.
std::string Cut(std::string text, std::size_t field) {
    if (text.size() >= field) text.resize(field - 1);
    return text;
}

// strnlen bounds the read, since data that fills the block has no NUL to stop at.
std::string BlockText(const uint8_t* block) {
    const char* text = reinterpret_cast<const char*>(block + layout::kBlockDataAt);
    return std::string(text, strnlen(text, layout::kBlockDataBytes));
}

// The first byte of a slot chooses the key length: 1 gives 5 bytes, 2 gives 13, and anything else
// marks a slot without a key. Skipped slots leave no entry, so the result can be shorter than
// kWepSlots; the slot number, counted from 1, is stored with each key and must be used instead of
// its position.
std::vector<WepKey> BlockWepKeys(const uint8_t* block) {
    std::vector<WepKey> keys;
    for (std::size_t slot = 0; slot < layout::kWepSlots; ++slot) {
        const uint8_t* entry = block + layout::kBlockDataAt + slot * layout::kWepSlotBytes;
        if (entry[0] != 1 && entry[0] != 2) continue;
        const std::size_t length = entry[0] == 1 ? 5 : 13;
        keys.push_back({int(slot) + 1, entry[1] == 1,
                        std::vector<uint8_t>(entry + layout::kWepKeyAt, entry + layout::kWepKeyAt + length)});
    }
    return keys;
}

// Texts are cut to the field sizes of the backup layout, and the two key blocks go through the
// same helpers as in ProfileAt, so that a profile from the registry can be set against one from
// the backup file.
ProfileRecord FromDriver(int32_t index, const sim::StoredProfile& stored) {
    ProfileRecord record;
    record.index = index;
    record.name = Cut(stored.name, layout::kNameBytes);
    record.ssid = Cut(stored.ssid, layout::kNameBytes);
    record.clientName = Cut(stored.clientName, layout::kClientNameBytes);
    record.txPower = stored.txPower;
    record.authType = stored.authType;
    record.eapType = stored.eapType;
    record.powerSave = stored.powerSave;
    record.wepType = int32_t(stored.wepType);
    record.bitRate = stored.bitRate;
    record.radioMode = stored.radioMode;
    record.preSharedKey = BlockText(stored.preSharedKeyBlock.data());
    record.wepKeys = BlockWepKeys(stored.wepKeyBlock.data());
    return record;
}

// The name the static IP table keeps for a profile: each byte widened by sign extension.
std::u16string TableName(const std::string& storedName) {
    std::u16string name;
    // Stops one unit short of the field, the same limit WideValue applies to the stored
    // Profilename, so an overlong name still matches its shortened entry.
    for (std::size_t i = 0; i < storedName.size() && i + 1 < layout::kEntryProfileUnits; ++i) {
        const uint8_t byte = uint8_t(storedName[i]);
        // Byte 0x41 becomes 0x0041, but 0xE9 becomes 0xFFE9 rather than 0x00E9. A code page
        // conversion here would make names with bytes from 0x80 up miss their entry in
        // StaticSettingOf.
        name.push_back(byte < 0x80 ? char16_t(byte) : char16_t(0xFF00 | byte));
    }
    return name;
}

// The order here must be that of layout::kEntryAddresses, because callers use one index for both.
// The static_assert in EntryAt checks the count but not the order, and field is not checked: it
// must be below 7.
std::u16string* AddressOf(StaticSetting& setting, std::size_t field) {
    std::u16string* fields[] = {&setting.address, &setting.mask,  &setting.gateway, &setting.dns1,
                                &setting.dns2,    &setting.wins1, &setting.wins2};
    return fields[field];
}

void ReadKeyInto(const sim::Registry& registry, const std::string& path, RegistryKeys& keys) {
    if (!registry.keyExists(path)) return;
    // Makes the entry even when the key has no values, so that PutBack creates the empty key
    // again.
    KeyValues& values = keys[path];
    for (const std::string& name : registry.valueNames(path))
        if (auto value = registry.value(path, name)) values[name] = {value->type, value->data};
    for (const std::string& sub : registry.subkeyNames(path))
        if (path != kProfileListKey || sub != kRadioStateKey) ReadKeyInto(registry, path + "\\" + sub, keys);
}

// A Driver value of X gives Comm\X\Parms\TcpIp. Empty when the value is missing or empty, which
// callers take to mean that there is no adapter.
std::string AdapterTcpIpKey(const sim::Registry& registry) {
    const auto adapter = registry.string(kSupplicantKey, "Driver");
    return adapter && !adapter->empty() ? "Comm\\" + *adapter + "\\Parms\\TcpIp" : std::string();
}

// Every value and subkey of the roots goes (the radio's own state below the list stays as it
// is), then keys are written as they were.
void PutBack(sim::Registry& registry, const std::vector<std::string>& roots, const RegistryKeys& keys) {
    // The roots themselves stay; only what is in them is removed. The radio's state key is skipped
    // here just as ReadKeyInto skips it, so a snapshot neither carries an old radio state nor
    // causes the present one to be lost.
    for (const std::string& path : roots) {
        for (const std::string& sub : registry.subkeyNames(path))
            if (path != kProfileListKey || sub != kRadioStateKey) registry.deleteKey(path + "\\" + sub);
        for (const std::string& name : registry.valueNames(path)) registry.deleteValue(path, name);
    }
    // Comes after the clearing, or the restored values would be deleted with the rest. Paths are
    // taken from keys as they are and are not compared with roots.
    for (const auto& [path, values] : keys) {
        registry.createKey(path);
        for (const auto& [name, value] : values) registry.setValue(path, name, value.type, value.data);
    }
}

// An address that says something: not empty and not 0.0.0.0.
std::string Address(const std::optional<std::string>& text) {
    return text && !text->empty() && *text != "0.0.0.0" ? *text : std::string();
}

// ---- The backup files

int32_t Le32At(const std::vector<uint8_t>& bytes, std::size_t at) {
    // Each byte is widened to uint32_t before the shift, since shifting a byte of 0x80 or more by
    // 24 as an int would reach the sign bit. FF FF FF FF reads as -1. The caller must make sure
    // that four bytes exist at this offset.
    return int32_t(uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                   uint32_t(bytes[at + 3]) << 24);
}

// Unlike Cut, this accepts a field filled to its last byte without a NUL and returns all of it.
std::string TextAt(const std::vector<uint8_t>& bytes, std::size_t at, std::size_t field) {
    const char* text = reinterpret_cast<const char*>(bytes.data() + at);
    return std::string(text, strnlen(text, field));
}

// There is no bounds check: 2 * units bytes must exist from at on, which Padded provides for the
// backup files. A field without a terminator yields all its units, one more than WideValue would
// return.
std::u16string WideAt(const std::vector<uint8_t>& bytes, std::size_t at, std::size_t units) {
    std::u16string text;
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t unit = char16_t(bytes[at + 2 * i] | bytes[at + 2 * i + 1] << 8);
        if (unit == 0) break;
        text.push_back(unit);
    }
    return text;
}

// The file's bytes, as the library reads them: a short file leaves the rest zero.
std::vector<uint8_t> Padded(const std::vector<uint8_t>& file, std::size_t size) {
    // A longer file is cut to size as well, so the result has exactly size bytes and the fixed
    // offsets of the layout can be read without checking each one.
    std::vector<uint8_t> bytes(size, 0);
    std::copy_n(file.begin(), std::min(file.size(), size), bytes.begin());
    return bytes;
}

// The index is not in the file; it is the record's place in the list, counted from 1 by the
// caller.
ProfileRecord ProfileAt(const std::vector<uint8_t>& file, std::size_t at, int32_t index) {
    ProfileRecord record;
    record.index = index;
    record.name = TextAt(file, at + layout::kNameAt, layout::kNameBytes);
    record.ssid = TextAt(file, at + layout::kSsidAt, layout::kNameBytes);
    record.clientName = TextAt(file, at + layout::kClientNameAt, layout::kClientNameBytes);
    // Must list the fields in the order of layout::kProfileIntegers. The assertion below catches a
    // different count, but two swapped fields would compile and exchange their values.
    int32_t* integers[] = {&record.txPower, &record.authType, &record.eapType, &record.powerSave,
                           &record.wepType, &record.bitRate,  &record.radioMode};
    static_assert(std::size(layout::kProfileIntegers) == 7, "seven integers in a profile record");
    for (std::size_t i = 0; i < std::size(layout::kProfileIntegers); ++i)
        *integers[i] = Le32At(file, at + layout::kProfileIntegers[i].at);
    record.preSharedKey = BlockText(file.data() + at + layout::kSave3At);
    record.wepKeys = BlockWepKeys(file.data() + at + layout::kSave4At);
    return record;
}

StaticSetting EntryAt(const std::vector<uint8_t>& file, std::size_t at) {
    StaticSetting setting;
    setting.profile = WideAt(file, at + layout::kEntryProfileAt, layout::kEntryProfileUnits);
    setting.dhcp = Le32At(file, at + layout::kEntryDhcpAt) != 0;
    // Holds the layout to the seven pointers that AddressOf can index.
    static_assert(std::size(layout::kEntryAddresses) == 7, "seven addresses in an entry");
    for (std::size_t i = 0; i < std::size(layout::kEntryAddresses); ++i)
        *AddressOf(setting, i) = WideAt(file, at + layout::kEntryAddresses[i].at, layout::kEntryAddressUnits);
    setting.profileList = Le32At(file, at + layout::kEntryProfileListAt);
    return setting;
}

// ---- The world

constexpr const char* kWorldFile = "device.json";

// device.json as it stands; a folder without one has the default world.
bool ReadWorldFile(const fs::path& dir, devicefolder::DeviceWorld& world, std::string* error) {
    std::error_code missing;
    // symlink_status does not follow a link, so a dangling link named device.json counts as
    // present and is refused by ReadWholeFile, instead of passing for a folder with the default
    // world.
    if (!fs::exists(fs::symlink_status(dir / kWorldFile, missing))) {
        // Assigned afresh so that nothing the caller's object held before remains.
        world = devicefolder::DeviceWorld{};
        return true;
    }
    std::vector<uint8_t> bytes;
    if (!devicefolder::ReadWholeFile(dir / kWorldFile, bytes, error)) return false;
    std::string why;
    if (devicefolder::ParseDeviceJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                      world, &why))
        return true;
    // The parser's message says only what is wrong; the path is added here.
    if (error != nullptr) *error = (dir / kWorldFile).string() + ": " + why;
    return false;
}

// The span of one change: the folder locked and caught up with, then let go.
template <typename Step>
bool UnderLock(const fs::path& dir, std::string* error, FolderFault* fault, const Step& step) {
    // Open reads the whole folder, so one without a registry is refused even if only its world is
    // wanted. Open also releases the lock before it returns; enter takes it again and catches up
    // with changes made in between, so step must run after enter.
    auto folder = devicefolder::DeviceFolder::Open(dir, error, fault);
    if (!folder || !folder->enter(error, fault)) return false;
    const bool done = step();
    std::string unsaved;
    // Called even when the step failed, since otherwise the folder would stay held.
    const bool left = folder->leave(&unsaved, fault);
    // The message of leave is reported only if the step succeeded; after a failed step, error
    // keeps that step's own reason, which came first.
    if (!left && done && error != nullptr) *error = unsaved;
    return done && left;
}

}  // namespace

const char* const kProfileListKey = sim::kDriverConfigsKey;

// ---- The handheld

Session::Session() = default;
// Defined here, where DeviceHost is a complete type, because destroying host_ needs it.
Session::~Session() = default;

std::unique_ptr<Session> Session::Open(const fs::path& folder, std::string* error, FolderFault* fault) {
    std::unique_ptr<Session> session(new Session());
    session->host_ = std::make_unique<devicefolder::DeviceHost>(folder);
    // install() comes only after open() has succeeded, so a folder that was refused is never
    // installed.
    if (!session->host_->open(error, fault)) return nullptr;
    session->host_->install();
    return session;
}

std::string Session::readFault() const { return host_->readFault(); }
std::string Session::saveFault() const { return host_->saveFault(); }
bool Session::busy() const { return host_->busy(); }

// The DeviceFolder that Init returns is dropped at once, which closes its descriptors. Using the
// new device takes a Session::Open afterwards.
bool InitFolder(const fs::path& dir, sim::CodePage codePage, std::string* error, FolderFault* fault) {
    return devicefolder::DeviceFolder::Init(dir, error, fault, codePage) != nullptr;
}

// ---- Its clock and code page

uint64_t DeviceTime() { return sim::Current().clock.now(); }

// Sleeps within a step, so the time that passed is part of what the step's end saves. If the step
// cannot start, no time passes.
void PassDeviceTime(uint32_t milliseconds) {
    OnDevice([&](sim::Device&) { sim::Sleep(milliseconds); });
}

// Read without OnDevice, so this call does not itself catch up with changes other programs made to
// the folder.
sim::CodePage DeviceCodePage() { return sim::Current().codePage; }

// Text ends at the first NUL; without one, find gives npos and substr keeps everything.
std::u16string WidenDeviceText(std::string_view bytes) {
    return sim::AnsiToUnicode(DeviceCodePage(), bytes.substr(0, bytes.find('\0')));
}

// Converts the whole view; unlike WidenDeviceText it does not stop at a NUL.
std::string NarrowDeviceText(std::u16string_view text) { return sim::UnicodeToAnsi(DeviceCodePage(), text); }

// ---- The radio's profiles

std::vector<ProfileRecord> StoredProfiles() {
    std::vector<ProfileRecord> records;
    OnDevice([&](sim::Device& device) {
        const int32_t count = ListCount(device.registry, kProfileListKey);
        for (int32_t index = 1; index <= count; ++index) {
            const auto stored = sim::ReadStoredProfile(device.registry, index);
            // A profile that cannot be read keeps its place as a record with only its index set,
            // so records[i] is profile i + 1 even when the list has holes.
            ProfileRecord missing;
            missing.index = index;
            records.push_back(stored ? FromDriver(index, *stored) : missing);
        }
    });
    // Empty both for a list without profiles and for a step that could not start.
    return records;
}

// Any value but 0 counts as on, and so does a step that could not start, because state then keeps
// its initial 1.
bool RadioSwitchedOn() {
    uint32_t state = 1;  // the driver's default
    OnDevice([&](sim::Device& device) {
        state = device.registry.dword(std::string(kProfileListKey) + "\\" + kRadioStateKey, "RadioState").value_or(1);
    });
    return state != 0;
}

// Takes the name as the driver stores it, in bytes, and converts it with TableName before
// comparing, as the table holds the widened form.
std::optional<StaticSetting> StaticSettingOf(const std::string& storedName) {
    const std::u16string name = TableName(storedName);
    std::optional<StaticSetting> found;
    OnDevice([&](sim::Device& device) {
        const sim::Registry& registry = device.registry;
        const int32_t count = ListCount(registry, kStaticIpKey);
        // Every matching key is read, so when several carry the name the last one wins.
        for (int32_t number = 1; number <= count; ++number) {
            const std::string key = std::string(kStaticIpKey) + "\\Configs" + std::to_string(number);
            // Entries are numbered from 1 without gaps, and the first missing key ends the search
            // whatever NumConfigs says: with a count of 5 and no Configs3, only entries 1 and 2
            // are looked at.
            if (!registry.keyExists(key)) break;
            if (WideValue(registry, key, "Profilename", layout::kEntryProfileUnits) != name) continue;
            StaticSetting setting;
            setting.profile = name;
            // A missing DHCPenable means that DHCP is on.
            setting.dhcp = registry.dword(key, "DHCPenable").value_or(1) != 0;
            for (std::size_t i = 0; i < std::size(layout::kEntryAddresses); ++i)
                *AddressOf(setting, i) = WideValue(registry, key, layout::kEntryAddresses[i].name, layout::kEntryAddressUnits);
            setting.profileList = int32_t(registry.dword(key, "PROFILELIST").value_or(0));
            found = setting;
        }
    });
    return found;
}

AdapterSettings ReadAdapterSettings() {
    AdapterSettings settings;
    OnDevice([&](sim::Device& device) {
        const sim::Registry& registry = device.registry;
        const std::string key = AdapterTcpIpKey(registry);
        // This return, like the one for a missing DNS value, leaves only the lambda: the step is
        // still finished, and the settings filled in so far are returned.
        if (key.empty()) return;
        settings.dhcp = registry.dword(key, "EnableDHCP").value_or(1) != 0;
        settings.mask = Address(registry.string(key, "SubnetMask"));
        settings.gateway = Address(registry.string(key, "DefaultGateway"));
        const auto dns = registry.value(key, "DNS");
        if (!dns) return;
        // A multi-string: UTF-16 strings, each with its NUL, then a closing NUL.
        std::vector<std::u16string> strings(1);
        // For A NUL B NUL NUL, each of the first two NULs opens a new string, while the closing
        // one finds the last string still empty and adds nothing. The list is then A, B and an
        // empty string, which the loop below drops together with 0.0.0.0. Data that lacks its
        // closing NULs still yields its last string.
        for (std::size_t i = 0; i + 1 < dns->data.size(); i += 2) {
            const char16_t unit = char16_t(dns->data[i] | dns->data[i + 1] << 8);
            if (unit != 0) strings.back().push_back(unit);
            else if (!strings.back().empty()) strings.emplace_back();
        }
        for (const std::u16string& text : strings) {
            const std::string server = sim::Utf16ToUtf8(text);
            if (!Address(server).empty()) settings.dns.push_back(server);
        }
    });
    return settings;
}

// ---- Putting profiles back

std::optional<ProfileKeys> ReadProfileKeys() {
    ProfileKeys keys;
    const bool read = OnDevice([&](sim::Device& device) {
        // Both lists share one map, and the adapter's key has its own, because PutBackProfiles and
        // PutBackAdapter restore them separately.
        for (const char* path : {kProfileListKey, kStaticIpKey}) ReadKeyInto(device.registry, path, keys.profiles);
        if (const std::string adapter = AdapterTcpIpKey(device.registry); !adapter.empty())
            ReadKeyInto(device.registry, adapter, keys.adapter);
    });
    // A device that could not be read must not look like one without keys: putting back an empty
    // snapshot would clear every profile.
    if (!read) return std::nullopt;
    return keys;
}

// The roots must be the two that ReadProfileKeys collects; a root cleared here but not read there
// would be lost. An empty map leaves both lists empty.
void PutBackProfiles(const RegistryKeys& keys) {
    OnDevice([&](sim::Device& device) { PutBack(device.registry, {kProfileListKey, kStaticIpKey}, keys); });
}

void PutBackAdapter(const RegistryKeys& keys) {
    OnDevice([&](sim::Device& device) {
        // The adapter is looked up anew, and only the key it names now is cleared. With no adapter
        // named, nothing is cleared and the keys are written at the paths they were read from.
        const std::string adapter = AdapterTcpIpKey(device.registry);
        PutBack(device.registry, adapter.empty() ? std::vector<std::string>{} : std::vector<std::string>{adapter}, keys);
    });
}

// ---- The backup files

std::optional<BackupFiles> ReadBackupFiles() {
    std::optional<std::vector<uint8_t>> summit, staticIp;
    // Both files are read in one step, so that no other program's change can fall between them.
    // Parsing happens afterwards on the copies, without holding the device.
    OnDevice([&](sim::Device& device) {
        summit = device.files.read("\\Nand\\ZN_summit.cfg");
        staticIp = device.files.read("\\Nand\\ZN_staticIP.cfg");
    });
    // One file alone is not a backup: either one missing, or a step that did not start, gives no
    // result.
    if (!summit || !staticIp) return std::nullopt;
    const std::vector<uint8_t> first = Padded(*summit, layout::kSummitBytes);
    const std::vector<uint8_t> second = Padded(*staticIp, layout::kStaticBytes);

    BackupFiles backup;
    for (const auto& field : layout::kGlobalIntegers) backup.globalIntegers[field.name] = Le32At(first, field.at);
    backup.certPath = TextAt(first, layout::kCertPathAt, layout::kCertPathBytes);
    // As unsigned, a negative length such as -1 becomes 4294967295, and the min below brings it
    // down to the size of the block's data.
    const uint32_t length = uint32_t(Le32At(first, layout::kAdminPasswordAt));
    backup.adminPassword = TextAt(first, layout::kAdminPasswordAt + layout::kBlockDataAt,
                                  std::min<uint32_t>(length, layout::kBlockDataBytes));
    backup.thirdPartyClientName = TextAt(first, layout::kThirdPartyAt, layout::kThirdPartyClientNameBytes);
    for (const auto& field : layout::kThirdPartyIntegers)
        backup.thirdPartyIntegers[field.name] = Le32At(first, layout::kThirdPartyAt + field.at);
    // Kept as stored, even if it is negative or too large. The loop below limits itself to
    // kProfileRecords, so profiles.size() can differ from profileCount.
    backup.profileCount = Le32At(first, layout::kCountAt);
    for (int32_t i = 0; i < backup.profileCount && i < int32_t(layout::kProfileRecords); ++i)
        backup.profiles.push_back(ProfileAt(first, layout::kProfilesAt + std::size_t(i) * layout::kProfileBytes, i + 1));
    for (std::size_t i = 0; i < layout::kStaticBytes / layout::kStaticRecordBytes; ++i) {
        StaticSetting entry = EntryAt(second, i * layout::kStaticRecordBytes);
        // Records without a profile name are unused and left out. The number stored with an entry
        // is its place in the file from 1, so entries in the first and third records come out as 1
        // and 3.
        if (!entry.profile.empty()) backup.staticEntries.push_back({int(i) + 1, entry});
    }
    return backup;
}

// ---- The world

bool ReadFolderWorld(const fs::path& dir, devicefolder::DeviceWorld& world, std::string* error, FolderFault* fault) {
    return UnderLock(dir, error, fault, [&] { return ReadWorldFile(dir, world, error); });
}

bool ChangeFolderWorld(const fs::path& dir, const WorldEdit& edit, std::string* refusal, std::string* error,
                       FolderFault* fault) {
    // Cleared first so that a false return can be told apart: text in refusal comes from the edit,
    // while a folder or file failure leaves it empty and is described in error.
    if (refusal != nullptr) refusal->clear();
    return UnderLock(dir, error, fault, [&] {
        devicefolder::DeviceWorld world;
        if (!ReadWorldFile(dir, world, error)) return false;
        // Formatted from the parsed world, not taken from the file, so a device.json that differs
        // only in its layout does not count as changed. An edit that changes nothing in a folder
        // without the file does not create one either.
        const std::string before = devicefolder::FormatDeviceJson(world);
        if (!edit(world, refusal)) return false;
        const std::string text = devicefolder::FormatDeviceJson(world);
        // Nothing changed (an access point already out of range): the file is left as it is.
        if (text == before) return true;
        // The rename gives device.json a new identity, which DeviceFolder::readIfChanged compares,
        // so a program already running on the folder reads the new world when it next catches up.
        return devicefolder::WriteFileAtomically(dir / kWorldFile, std::vector<uint8_t>(text.begin(), text.end()),
                                                 error);
    });
}

// All three are taken in one step so that they describe the same join. A step that could not start
// returns the default report.
JoinReport LastJoin() {
    JoinReport report;
    OnDevice([&](sim::Device& device) {
        report.outcome = device.world.outcome();
        report.ssid = device.world.soughtSsid();
        report.answering = device.world.answeringSecurity();
    });
    return report;
}

}  // namespace deviceadmin
