// `zn-wlan world ...`: the world around a simulated handheld kept in a device folder, changed
// while programs run on it: its access points (added, changed, removed, out of range and
// back) and the radio card (pulled and inserted). These verbs touch device.json alone, not
// the device through the library, so they run before the library starts.
#pragma once

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "outcome.h"

namespace znwlan_cli {

struct WorldRequest {
    std::string ssid, newSsid, security, key, bssid, ip, lease, cardAction;
    bool dhcp = false, noDhcp = false, showSecrets = false;
};

class WorldVerbs {
public:
    void attach(CLI::App& app);
    bool parsed() const { return world_ != nullptr && world_->parsed(); }
    std::string verb() const;  // "world list", "world card pull" ...
    static std::vector<std::string> names();
    int run(const std::string& deviceOption, const Options& options, const Warnings& warnings) const;

private:
    CLI::App *world_ = nullptr, *list_ = nullptr, *add_ = nullptr, *change_ = nullptr, *remove_ = nullptr,
             *outOfRange_ = nullptr, *inRange_ = nullptr, *card_ = nullptr;
    WorldRequest request_;
};

}  // namespace znwlan_cli
