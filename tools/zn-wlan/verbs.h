// One function per thing a person does with the radio; each calls the library's exports on
// the simulated handheld of this process and says what came of it, reading what the exports
// do not tell from the session on that handheld. Their arguments have been checked.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "deviceadmin/device_admin.h"
#include "outcome.h"

namespace znwlan_cli {

struct AddressSetting {
    bool dhcp = true;
    std::string ip, mask, gateway;
    std::vector<std::string> dns, wins;
};

struct ConnectRequest {
    std::string ssid;
    std::string security = "open";
    // False when no --security was given: the library then reuses a stored profile of the
    // SSID as it is, security and key included.
    bool securityGiven = true;
    std::optional<std::string> key;
    // The first profile after the ThirdPartyConfig settings needs the radio switched off and
    // on; connect does that itself unless told not to.
    bool completePowerCycle = true;
    // When the radio does not connect: keep the profile as the library stored it, active,
    // instead of putting the profiles back as they were.
    bool keep = false;
};

Outcome Connect(deviceadmin::Session& session, const ConnectRequest& request, const WaitSetting& wait);
Outcome Add(const std::string& name, const std::string& ssid, const std::string& security,
            const std::optional<std::string>& key, const AddressSetting& address);
struct ActivateRequest {
    std::string name;
    // As for connect: the power cycle the first profile after the ThirdPartyConfig settings needs.
    bool completePowerCycle = true;
    // When the radio does not connect: leave the profile active instead of making the one
    // that was active before active again.
    bool keep = false;
};

Outcome Activate(deviceadmin::Session& session, const ActivateRequest& request, const WaitSetting& wait);
Outcome Current();
Outcome List(const deviceadmin::Session& session);
Outcome Show(const deviceadmin::Session& session, const std::string& name, bool showSecrets);
Outcome Delete(const std::string& name);
Outcome Status(const deviceadmin::Session& session);
Outcome Radio(deviceadmin::Session& session, const std::string& action, const WaitSetting& wait);
// Leaves the access point by switching the radio off, the library's way.
Outcome Disconnect(deviceadmin::Session& session);
Outcome Power(const std::optional<uint32_t>& value);
Outcome Export();
Outcome Import(const deviceadmin::Session& session);
Outcome BackupShow(const deviceadmin::Session& session, bool showSecrets);

// A word as a shell takes it: quoted when it holds anything but plain characters.
std::string ShellWord(const std::string& text);

}  // namespace znwlan_cli
