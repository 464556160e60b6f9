// One function per thing a person does with the radio; each calls the library's exports on
// the current simulated handheld and says what came of it. Their arguments have been checked.
#pragma once

#include <optional>
#include <string>
#include <vector>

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
    std::optional<std::string> key;
    // The first profile after the ThirdPartyConfig settings needs the radio switched off and
    // on; connect does that itself unless told not to.
    bool completePowerCycle = true;
    // When the radio does not connect: keep the profile as the library stored it, active,
    // instead of putting the profiles back as they were.
    bool keep = false;
};

Outcome Connect(const ConnectRequest& request, const WaitSetting& wait);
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

Outcome Activate(const ActivateRequest& request, const WaitSetting& wait);
Outcome Current();
Outcome List();
Outcome Show(const std::string& name, bool showSecrets);
Outcome Delete(const std::string& name);
Outcome Status();
Outcome Radio(const std::string& action, const WaitSetting& wait);
Outcome Power(const std::optional<uint32_t>& value);
Outcome Export();
Outcome Import();
Outcome BackupShow(bool showSecrets);

// A word as a shell takes it: quoted when it holds anything but plain characters.
std::string ShellWord(const std::string& text);

}  // namespace znwlan_cli
