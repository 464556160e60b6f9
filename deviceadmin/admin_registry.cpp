// The administrator's interface to the registry: the driver's profile keys as the driver reads
// them, the maker's static IP table, the adapter's TCP/IP key, and putting them back.
#include <algorithm>
#include <iterator>
#include <map>

#include "deviceadmin/admin_records.h"
#include "sim/seam_text.h"
#include "sim/stored_profile.h"

namespace deviceadmin {
namespace {

namespace layout = backuplayout;

constexpr const char* kStaticIpKey = "QARN\\StaticIP";
constexpr const char* kRadioStateKey = "GlobalConfig";  // below the driver's list: its run-time state
constexpr const char* kSupplicantKey = "SOFTWARE\\SDC\\Supplicant";  // names the radio's adapter
constexpr int32_t kMostProfiles = 20;

int32_t ListCount(const sim::Registry& registry, const std::string& key) {
    const int32_t stored = int32_t(registry.dword(key, "NumConfigs").value_or(0));
    return std::clamp(stored, 0, kMostProfiles);
}

// 16-bit text as stored, up to its terminator and at most units - 1 units.
std::u16string WideValue(const sim::Registry& registry, const std::string& key, const char* name, std::size_t units) {
    std::u16string text;
    const sim::RegValue* value = registry.valueAt(key, name);
    if (value == nullptr) return text;
    for (std::size_t i = 0; i + 1 < value->data.size() && text.size() + 1 < units; i += 2) {
        const char16_t unit = char16_t(value->data[i] | value->data[i + 1] << 8);
        if (unit == 0) break;
        text.push_back(unit);
    }
    return text;
}

std::string Cut(std::string text, std::size_t field) {
    if (text.size() >= field) text.resize(field - 1);
    return text;
}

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

// The profile at index of the driver's list; a listed key that is missing reads as a record
// with no name, as the driver reads it.
ProfileRecord RecordAt(const sim::Registry& registry, int32_t index) {
    if (const auto stored = sim::ReadStoredProfile(registry, index)) return FromDriver(index, *stored);
    ProfileRecord missing;
    missing.index = index;
    return missing;
}

// The name the static IP table keeps for a profile: each byte widened by sign extension.
std::u16string TableName(const std::string& storedName) {
    std::u16string name;
    for (std::size_t i = 0; i < storedName.size() && i + 1 < layout::kEntryProfileUnits; ++i) {
        const uint8_t byte = uint8_t(storedName[i]);
        name.push_back(byte < 0x80 ? char16_t(byte) : char16_t(0xFF00 | byte));
    }
    return name;
}

void ReadKeyInto(const sim::Registry& registry, const std::string& path, RegistryKeys& keys) {
    if (!registry.keyExists(path)) return;
    KeyValues& values = keys[path];
    for (const std::string& name : registry.valueNames(path))
        if (const sim::RegValue* value = registry.valueAt(path, name)) values[name] = {value->type, value->data};
    for (const std::string& sub : registry.subkeyNames(path))
        if (path != kProfileListKey || sub != kRadioStateKey) ReadKeyInto(registry, path + "\\" + sub, keys);
}

std::string AdapterTcpIpKey(const sim::Registry& registry) {
    const auto adapter = registry.string(kSupplicantKey, "Driver");
    return adapter && !adapter->empty() ? "Comm\\" + *adapter + "\\Parms\\TcpIp" : std::string();
}

// Every value and subkey of the roots goes (the radio's own state below the list stays as it
// is), then keys are written as they were.
void PutBack(sim::Registry& registry, const std::vector<std::string>& roots, const RegistryKeys& keys) {
    for (const std::string& path : roots) {
        for (const std::string& sub : registry.subkeyNames(path))
            if (path != kProfileListKey || sub != kRadioStateKey) registry.deleteKey(path + "\\" + sub);
        for (const std::string& name : registry.valueNames(path)) registry.deleteValue(path, name);
    }
    for (const auto& [path, values] : keys) {
        registry.createKey(path);
        for (const auto& [name, value] : values) registry.setValue(path, name, value.type, value.data);
    }
}

// An address that says something: not empty and not 0.0.0.0.
std::string Address(const std::optional<std::string>& text) {
    return text && !text->empty() && *text != "0.0.0.0" ? *text : std::string();
}

}  // namespace

const char* const kProfileListKey = sim::kDriverConfigsKey;

// ---- The radio's profiles

std::vector<ProfileRecord> Session::storedProfiles() const {
    std::vector<ProfileRecord> records;
    OnDevice(*host_, [&](sim::Device& device) {
        const int32_t count = ListCount(device.registry, kProfileListKey);
        for (int32_t index = 1; index <= count; ++index) records.push_back(RecordAt(device.registry, index));
    });
    return records;
}

// Only the names are read until one is the one asked for.
std::optional<ProfileRecord> Session::storedProfileNamed(const std::string& storedName) const {
    std::optional<ProfileRecord> found;
    OnDevice(*host_, [&](sim::Device& device) {
        const sim::Registry& registry = device.registry;
        const int32_t count = ListCount(registry, kProfileListKey);
        for (int32_t index = 1; index <= count && !found; ++index) {
            const std::string key = sim::StoredProfileKey(index);
            const bool listed = registry.keyExists(key);
            if ((listed ? Cut(sim::NarrowValue(registry, key, "ConfigName"), layout::kNameBytes) : "") == storedName)
                found = RecordAt(registry, index);
        }
    });
    return found;
}

bool Session::radioSwitchedOn() const {
    uint32_t state = 1;  // the driver's default
    OnDevice(*host_, [&](sim::Device& device) {
        state = device.registry.dword(std::string(kProfileListKey) + "\\" + kRadioStateKey, "RadioState").value_or(1);
    });
    return state != 0;
}

std::optional<StaticSetting> Session::staticSettingOf(const std::string& storedName) const {
    return staticSettingsOf({storedName}).front();
}

// One pass over the table whatever the number of names, so that listing every profile reads
// each key once.
std::vector<std::optional<StaticSetting>> Session::staticSettingsOf(const std::vector<std::string>& storedNames) const {
    std::vector<std::optional<StaticSetting>> settings(storedNames.size());
    std::multimap<std::u16string, std::size_t> wanted;  // the table's form of each name -> its place
    for (std::size_t i = 0; i < storedNames.size(); ++i) wanted.emplace(TableName(storedNames[i]), i);
    OnDevice(*host_, [&](sim::Device& device) {
        const sim::Registry& registry = device.registry;
        const int32_t count = ListCount(registry, kStaticIpKey);
        // Every matching key is read, so when several carry the name the last one wins.
        for (int32_t number = 1; number <= count; ++number) {
            const std::string key = std::string(kStaticIpKey) + "\\Configs" + std::to_string(number);
            if (!registry.keyExists(key)) break;
            const std::u16string name = WideValue(registry, key, "Profilename", layout::kEntryProfileUnits);
            const auto [first, last] = wanted.equal_range(name);
            if (first == last) continue;
            StaticSetting setting;
            setting.profile = first->first;
            setting.dhcp = registry.dword(key, "DHCPenable").value_or(1) != 0;
            for (std::size_t i = 0; i < std::size(layout::kEntryAddresses); ++i)
                *AddressOf(setting, i) = WideValue(registry, key, layout::kEntryAddresses[i].name, layout::kEntryAddressUnits);
            setting.profileList = int32_t(registry.dword(key, "PROFILELIST").value_or(0));
            for (auto place = first; place != last; ++place) settings[place->second] = setting;
        }
    });
    return settings;
}

AdapterSettings Session::adapterSettings() const {
    AdapterSettings settings;
    OnDevice(*host_, [&](sim::Device& device) {
        const sim::Registry& registry = device.registry;
        const std::string key = AdapterTcpIpKey(registry);
        if (key.empty()) return;
        settings.dhcp = registry.dword(key, "EnableDHCP").value_or(1) != 0;
        settings.mask = Address(registry.string(key, "SubnetMask"));
        settings.gateway = Address(registry.string(key, "DefaultGateway"));
        const sim::RegValue* dns = registry.valueAt(key, "DNS");
        if (dns == nullptr) return;
        // A multi-string: UTF-16 strings, each with its NUL, then a closing NUL.
        std::vector<std::u16string> strings(1);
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

std::optional<ProfileKeys> Session::readProfileKeys() const {
    ProfileKeys keys;
    const bool read = OnDevice(*host_, [&](sim::Device& device) {
        for (const char* path : {kProfileListKey, kStaticIpKey}) ReadKeyInto(device.registry, path, keys.profiles);
        if (const std::string adapter = AdapterTcpIpKey(device.registry); !adapter.empty())
            ReadKeyInto(device.registry, adapter, keys.adapter);
    });
    if (!read) return std::nullopt;
    return keys;
}

void Session::putBackProfiles(const RegistryKeys& keys) {
    OnDevice(*host_, [&](sim::Device& device) { PutBack(device.registry, {kProfileListKey, kStaticIpKey}, keys); });
}

void Session::putBackAdapter(const RegistryKeys& keys) {
    OnDevice(*host_, [&](sim::Device& device) {
        const std::string adapter = AdapterTcpIpKey(device.registry);
        PutBack(device.registry, adapter.empty() ? std::vector<std::string>{} : std::vector<std::string>{adapter}, keys);
    });
}

}  // namespace deviceadmin
