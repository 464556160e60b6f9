// Which handheld a verb runs on, and whether it is there, before anything is loaded: only
// `device init` makes a device folder, so a folder that holds no device is refused with
// the command that makes one rather than quietly becoming a fresh handheld.
#pragma once

#include <filesystem>
#include <string>

namespace znwlan_cli {

struct DeviceChoice {
    std::filesystem::path folder;  // empty: the built-in device, made afresh for this command
    // Why the choice cannot be used: ZN_WLAN_DEVICE set to nothing, which a script's empty
    // variable makes and which must not quietly become the built-in handheld.
    std::string problem;
    bool builtIn() const { return folder.empty(); }
};

// --device, else $ZN_WLAN_DEVICE, else the built-in device. An empty --device is refused by
// the command line's own check (DeviceFolderName).
DeviceChoice ChooseDevice(const std::string& option);

// Why the folder cannot be used as a device (it is not there, not a folder, or its mode keeps
// its owner out), with the command that makes one; empty when it is a folder.
std::string FolderProblem(const std::filesystem::path& folder);

// A folder's permission bits as chmod takes them: "0755".
std::string ModeText(std::filesystem::perms perms);

// The warning for a verb that changes the built-in device.
std::string BuiltInDeviceWarning(const std::string& verb);

}  // namespace znwlan_cli
