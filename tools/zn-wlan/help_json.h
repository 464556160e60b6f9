// The verb table as one JSON object (zn-wlan --help-json): every verb with its arguments,
// their help, checks and completions, the exit statuses and the notes of --help. The manual
// page and the bash completion are made from it (packaging/zn-wlan/).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace znwlan_cli {

nlohmann::json HelpJson();

// The exit-status block of --help, wrapped to the width of a terminal.
std::string ExitStatusHelp();
// The lines after it: where the device comes from, keys, JSON.
inline constexpr const char* kHelpNotes[] = {
    "The device: --device DIR, else $ZN_WLAN_DEVICE, else a built-in handheld that lasts for one command.",
    "Keys appear in no output unless --show-secrets is given. JSON shapes: docs/zn-wlan.md.",
};

}  // namespace znwlan_cli
