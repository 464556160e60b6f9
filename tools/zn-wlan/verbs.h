// One function per thing a person does with the radio; each calls the library's exports on
// the current simulated handheld and says what came of it.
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

// The interface's security code from a code or a name: open, wep, wpa-psk, wpa2-psk.
std::optional<int32_t> SecurityCode(const std::string& text);
std::string SecurityName(int32_t code);

Outcome Connect(const std::string& ssid, int32_t security, const std::optional<std::string>& key);
Outcome Add(const std::string& name, const std::string& ssid, int32_t security, const std::optional<std::string>& key,
            const AddressSetting& address);
Outcome Activate(const std::string& name);
Outcome Current();
Outcome List();
Outcome Delete(const std::string& name);
Outcome Status(sim::Device& device);
Outcome Radio(const std::string& action);
Outcome Power(const std::optional<uint32_t>& value);
Outcome Export();
Outcome Import();
Outcome BackupShow(sim::Device& device, const Options& options);

}  // namespace znwlan_cli
