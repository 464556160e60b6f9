#include "profile_snapshot.h"

#include "ZN_WLanAPI.h"
#include "device_text.h"
#include "progress_line.h"
#include "refusals.h"
#include "result_names.h"

namespace znwlan_cli {
namespace {

using deviceadmin::KeyValues;
using deviceadmin::RegistryKeys;

// Where a profile keeps its key: the pre-shared key and the WEP key slots.
constexpr const char* kKeyValues[] = {"Save3", "Save4"};

// The key of the profile of that name in the driver's list, or empty.
std::string ProfileKey(const deviceadmin::Session& session, const RegistryKeys& keys, const std::string& name) {
    for (const auto& [path, values] : keys) {
        const auto configName = values.find("ConfigName");
        if (configName == values.end() || path.rfind(deviceadmin::kProfileListKey, 0) != 0) continue;
        const auto& data = configName->second.data;
        std::u16string stored;
        for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
            const char16_t unit = char16_t(data[i] | data[i + 1] << 8);
            if (unit == 0) break;
            stored.push_back(unit);
        }
        if (FromStoredWide(session, stored) == name) return path;
    }
    return {};
}

bool KeyChanged(const KeyValues& before, const KeyValues& after) {
    for (const char* name : kKeyValues) {
        const auto was = before.find(name), is = after.find(name);
        if ((was == before.end()) != (is == after.end())) return true;
        if (was != before.end() && was->second != is->second) return true;
    }
    return false;
}

// Makes the profile active, switching the radio off and on when the driver needs that to
// take it (between a profile and the ThirdPartyConfig settings), as connect does.
int32_t ActivateAgain(const deviceadmin::Session& session, const std::string& profile) {
    const std::u16string name = Wide(profile);
    int32_t result = ZNAPIWLAN_ActiveConfig(name.c_str());
    if (result == RADIO_POWER_CYCLE_NEEDED && session.radioSwitchedOn() && ZNAPIWLAN_RadioReconnect() == RADIO_SUCCESS)
        result = ZNAPIWLAN_ActiveConfig(name.c_str());
    return result;
}

}  // namespace

ProfileSnapshot ProfileSnapshot::Take(const deviceadmin::Session& session) {
    ProfileSnapshot snapshot;
    const std::optional<deviceadmin::ProfileKeys> stored = session.readProfileKeys();
    if (!stored) return snapshot;  // the session holds the fault
    snapshot.taken_ = true;
    snapshot.stored_ = *stored;
    snapshot.active_ = ActiveProfileName();
    return snapshot;
}

std::vector<std::string> ProfileSnapshot::restore(deviceadmin::Session& session, const std::string& changedProfile) const {
    // A folder that could not be read before the verb holds no snapshot to go back to: putting
    // back an empty one would delete every profile.
    if (!taken_) return {"the profiles could not be read before " + changedProfile + " was stored, so they were left as they are"};
    const deviceadmin::ProfileKeys now = session.readProfileKeys().value_or(deviceadmin::ProfileKeys{});
    const std::string nowActive = ActiveProfileName();
    std::vector<std::string> done;
    if (now == stored_ && nowActive == active_) return done;
    WaitingFor("the profiles to be put back as they were");

    const RegistryKeys& was = stored_.profiles;
    const std::string before = ProfileKey(session, was, changedProfile),
                      after = ProfileKey(session, now.profiles, changedProfile);
    if (before.empty() && !after.empty()) done.push_back("removed the new profile " + changedProfile);
    else if (!before.empty() && after.empty()) done.push_back("put back the deleted profile " + changedProfile);
    else if (!before.empty() && !after.empty() && KeyChanged(was.at(before), now.profiles.at(after)))
        done.push_back("restored the stored key of " + changedProfile);
    else if (!before.empty() && !after.empty() && was.at(before) != now.profiles.at(after))
        done.push_back("restored the stored settings of " + changedProfile);
    else if (changedProfile.empty() && now.profiles != was)
        done.push_back("put back the stored profiles as they were");

    // The driver takes the profile that was active again only when told: activating it
    // applies it and rebinds the adapter with the TCP/IP settings it had. The profile that
    // changed is put back first, so that the driver gets its stored settings; any other is
    // activated from the list as the library left it, which also holds a name for the
    // ThirdPartyConfig settings that an empty list before did not.
    session.putBackAdapter(stored_.adapter);
    const bool activateFirst = !active_.empty() && active_ != changedProfile;
    if (!activateFirst) session.putBackProfiles(was);
    // A profile added beside the active one leaves the radio as it was: nothing to apply again.
    const bool radioMoved = nowActive != active_ || changedProfile == active_ || changedProfile.empty();
    if (!active_.empty() && radioMoved) {
        const int32_t result = ActivateAgain(session, active_);
        if (result == RADIO_SUCCESS)
            done.push_back(active_ + " is the active profile again");
        else
            done.push_back("making " + active_ + " active again failed: " + ResultLine(result, false));
    }
    // What activating writes into the list (its index, for one) goes back to what it was.
    const deviceadmin::ProfileKeys reactivated = session.readProfileKeys().value_or(deviceadmin::ProfileKeys{});
    if (reactivated.profiles != was) session.putBackProfiles(was);
    if (reactivated.adapter != stored_.adapter) session.putBackAdapter(stored_.adapter);
    return done;
}

}  // namespace znwlan_cli
