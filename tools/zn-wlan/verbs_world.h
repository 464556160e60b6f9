// `zn-wlan world ...`: the world around a simulated handheld kept in a device folder, changed
// while programs run on it: its access points (added, changed, removed, out of range and
// back) and the radio card (pulled and inserted). These verbs touch device.json alone, not
// the device through the library, so they run before the library starts. Each prints its
// report and returns the exit status.
#pragma once

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "verb_table.h"

namespace znwlan_cli {

// The security kinds an access point can have, by the names device.json keeps.
inline const std::vector<std::string> kWorldSecurityNames = {"open", "wep", "psk", "wpa-psk", "wpa2-psk"};
CLI::Validator BssidText();  // six hexadecimal pairs
CLI::Validator SsidText();   // what device.json keeps of an SSID: 1 to 32 bytes

int WorldList(Invocation& run);
int WorldAdd(Invocation& run);
int WorldChange(Invocation& run);
int WorldRemove(Invocation& run);
int WorldOutOfRange(Invocation& run);
int WorldInRange(Invocation& run);
int WorldCardPull(Invocation& run);
int WorldCardInsert(Invocation& run);

}  // namespace znwlan_cli
