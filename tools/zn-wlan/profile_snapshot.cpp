#include "profile_snapshot.h"

#include "ZN_WLanAPI.h"
#include "adapter_settings.h"
#include "connection.h"
#include "device_session.h"
#include "device_text.h"
#include "refusals.h"
#include "result_names.h"
#include "sim/stored_profile.h"

namespace znwlan_cli {
namespace {

// The driver's profile list: one key per profile and the list's own count and active index.
// Its GlobalConfig key is the radio's and the supplicant's run-time state, not a profile's,
// and stays as the radio leaves it.
constexpr const char* kProfileKeys[] = {sim::kDriverConfigsKey, "QARN\\StaticIP"};

constexpr const char* kRadioStateKey = "GlobalConfig";
// Where a profile keeps its key: the pre-shared key and the WEP key slots.
constexpr const char* kKeyValues[] = {"Save3", "Save4"};

void ReadKey(const sim::Registry& registry, const std::string& path, ProfileSnapshot::Keys& keys) {
    if (!registry.keyExists(path)) return;
    auto& values = keys[path];
    for (const std::string& name : registry.valueNames(path))
        if (auto value = registry.value(path, name)) values[name] = *value;
    for (const std::string& sub : registry.subkeyNames(path))
        if (path != sim::kDriverConfigsKey || sub != kRadioStateKey) ReadKey(registry, path + "\\" + sub, keys);
}

// The key of the profile of that name in the driver's list, or empty.
std::string ProfileKey(const ProfileSnapshot::Keys& keys, const std::string& name) {
    for (const auto& [path, values] : keys) {
        const auto configName = values.find("ConfigName");
        if (configName == values.end() || path.rfind(sim::kDriverConfigsKey, 0) != 0) continue;
        const auto& data = configName->second.data;
        std::u16string stored;
        for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
            const char16_t unit = char16_t(data[i] | data[i + 1] << 8);
            if (unit == 0) break;
            stored.push_back(unit);
        }
        if (FromStoredWide(stored) == name) return path;
    }
    return {};
}

bool KeyChanged(const ProfileSnapshot::Values& before, const ProfileSnapshot::Values& after) {
    for (const char* name : kKeyValues) {
        const auto was = before.find(name), is = after.find(name);
        if ((was == before.end()) != (is == after.end())) return true;
        if (was != before.end() && !(was->second == is->second)) return true;
    }
    return false;
}

// Makes the profile active, switching the radio off and on when the driver needs that to
// take it (between a profile and the ThirdPartyConfig settings), as connect does.
int32_t ActivateAgain(const std::string& profile) {
    const std::u16string name = Wide(profile);
    int32_t result = ZNAPIWLAN_ActiveConfig(name.c_str());
    if (result == RADIO_POWER_CYCLE_NEEDED && RadioSwitchedOn() && ZNAPIWLAN_RadioReconnect() == RADIO_SUCCESS)
        result = ZNAPIWLAN_ActiveConfig(name.c_str());
    return result;
}

}  // namespace

ProfileSnapshot ProfileSnapshot::Take() {
    ProfileSnapshot snapshot;
    // One span for both: the export's nests in it and shares its hold of the folder.
    BetweenExports([&](sim::Device&) {
        snapshot.taken_ = true;
        snapshot.stored_ = Read();
        snapshot.active_ = ActiveProfileName();
    });
    return snapshot;
}

ProfileSnapshot::Stored ProfileSnapshot::Read() {
    Stored stored;
    BetweenExports([&](sim::Device& device) {
        for (const char* path : kProfileKeys) ReadKey(device.registry, path, stored.profiles);
        if (const std::string adapter = AdapterTcpIpKey(device.registry); !adapter.empty())
            ReadKey(device.registry, adapter, stored.adapter);
    });
    return stored;
}

// profiles: the driver's list and the static IP table, else the adapter's TCP/IP key, which
// holds the static address a profile's activation wrote there (activating a DHCP profile
// again leaves it as it is).
void ProfileSnapshot::PutBack(const Keys& keys, bool profiles) {
    BetweenExports([&](sim::Device& device) {
        sim::Registry& registry = device.registry;
        std::vector<std::string> roots;
        if (profiles) roots.assign(std::begin(kProfileKeys), std::end(kProfileKeys));
        else if (const std::string adapter = AdapterTcpIpKey(registry); !adapter.empty()) roots.push_back(adapter);
        for (const std::string& path : roots) {
            // The radio's own state below the list stays as it is.
            for (const std::string& sub : registry.subkeyNames(path))
                if (path != sim::kDriverConfigsKey || sub != kRadioStateKey) registry.deleteKey(path + "\\" + sub);
            for (const std::string& name : registry.valueNames(path)) registry.deleteValue(path, name);
        }
        for (const auto& [path, values] : keys) {
            registry.createKey(path);
            for (const auto& [name, value] : values) registry.setValue(path, name, value.type, value.data);
        }
    });
}

std::vector<std::string> ProfileSnapshot::restore(const std::string& changedProfile) const {
    // A folder that could not be read before the verb holds no snapshot to go back to: putting
    // back an empty one would delete every profile.
    if (!taken_) return {"the profiles could not be read before " + changedProfile + " was stored, so they were left as they are"};
    const Stored now = Read();
    const std::string nowActive = ActiveProfileName();
    std::vector<std::string> done;
    if (now == stored_ && nowActive == active_) return done;

    const Keys& was = stored_.profiles;
    const std::string before = ProfileKey(was, changedProfile), after = ProfileKey(now.profiles, changedProfile);
    if (before.empty() && !after.empty()) done.push_back("removed the new profile " + changedProfile);
    else if (!before.empty() && !after.empty() && KeyChanged(was.at(before), now.profiles.at(after)))
        done.push_back("restored the stored key of " + changedProfile);
    else if (!before.empty() && !after.empty() && was.at(before) != now.profiles.at(after))
        done.push_back("restored the stored settings of " + changedProfile);

    // The driver takes the profile that was active again only when told: activating it
    // applies it and rebinds the adapter with the TCP/IP settings it had. The profile that
    // changed is put back first, so that the driver gets its stored settings; any other is
    // activated from the list as the library left it, which also holds a name for the
    // ThirdPartyConfig settings that an empty list before did not.
    PutBack(stored_.adapter, false);
    const bool activateFirst = !active_.empty() && active_ != changedProfile;
    if (!activateFirst) PutBack(was, true);
    if (!active_.empty()) {
        const int32_t result = ActivateAgain(active_);
        if (result == RADIO_SUCCESS)
            done.push_back(active_ + " is the active profile again");
        else
            done.push_back("making " + active_ + " active again failed: " + ResultLine(result, false));
    }
    // What activating writes into the list (its index, for one) goes back to what it was.
    const Stored reactivated = Read();
    if (reactivated.profiles != was) PutBack(was, true);
    if (reactivated.adapter != stored_.adapter) PutBack(stored_.adapter, false);
    return done;
}

}  // namespace znwlan_cli
