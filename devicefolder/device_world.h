// The simulated world around a handheld that its registry does not hold: whether the radio
// driver is loaded, the access points in reach, the supplicant's pace, the code page and the
// kind of clock. A device folder keeps it in device.json.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sim/air.h"
#include "sim/code_page.h"

namespace sim {
class Device;
}

namespace devicefolder {

using sim::Air;
using sim::CodePage;
using sim::DefaultAir;
using sim::Device;
using sim::SupplicantTiming;

struct DeviceWorld {
    bool radioDriverPresent = true;
    Air air = DefaultAir();
    SupplicantTiming supplicant;
    CodePage codePage = CodePage::Windows1252;
    bool realTime = false;
};

// Members left out keep the default world's values. A malformed or unknown member is
// refused with error naming the line ("line 7: ..."), and world is left as it was.
bool ParseDeviceJson(std::string_view text, DeviceWorld& world, std::string* error);
std::string FormatDeviceJson(const DeviceWorld& world);

// A security kind as device.json names it: "open", "wep", "psk" (WPA or WPA2), "wpa-psk",
// "wpa2-psk"; and the reverse, none for a name it does not know.
const char* SecurityName(sim::Security security);
std::optional<sim::Security> SecurityNamed(const std::string& name);

void ApplyWorld(const DeviceWorld& world, Device& device);

}  // namespace devicefolder
