// Which handheld a verb runs on, and whether it is there, before anything is loaded: only
// `device init` makes a device folder, so a folder that holds no device is refused with
// the command that makes one rather than quietly becoming a fresh handheld.
#pragma once

#include <filesystem>
#include <string>

namespace znwlan_cli {

struct DeviceChoice {
    std::filesystem::path folder;  // empty: the built-in device, made afresh for this command
    bool builtIn() const { return folder.empty(); }
};

// --device, else $ZN_WLAN_DEVICE, else the built-in device.
DeviceChoice ChooseDevice(const std::string& option);

// Why the folder cannot be used as a device (it is not there, or not a folder), with the
// command that makes one; empty when it is a folder.
std::string FolderProblem(const std::filesystem::path& folder);

// The warning for a verb that changes the built-in device.
std::string BuiltInDeviceWarning(const std::string& verb);

}  // namespace znwlan_cli
