#include "device_check.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace znwlan_cli {

namespace fs = std::filesystem;

std::string ModeText(fs::perms perms) {
    char octal[8];
    std::snprintf(octal, sizeof octal, "%04o", unsigned(perms) & 07777u);
    return octal;
}

DeviceChoice ChooseDevice(const std::string& option) {
    DeviceChoice choice;
    if (!option.empty()) {
        choice.folder = option;
    } else if (const char* env = std::getenv("ZN_WLAN_DEVICE"); env != nullptr) {
        if (*env == '\0')
            choice.problem = "ZN_WLAN_DEVICE is set but empty, so it names no device folder; set it to a folder made by "
                             "zn-wlan device init DIR, or unset it for the built-in handheld";
        choice.folder = env;
    }
    return choice;
}

std::string FolderProblem(const fs::path& folder) {
    const std::string make = "; make one with: zn-wlan device init " + folder.string();
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (!fs::exists(status)) return folder.string() + ": no such device folder" + make;
    if (!fs::is_directory(status)) return folder.string() + ": not a folder";
    // Without read and search permission its owner cannot look into the folder at all, and the
    // device folder's own checks would only meet the first file they cannot open or make.
    const fs::perms look = fs::perms::owner_read | fs::perms::owner_exec;
    if ((status.permissions() & look) != look)
        return folder.string() + ": its mode " + ModeText(status.permissions()) +
               " keeps its owner from looking into it (a folder needs r and x); a device folder is 0700: chmod 700 it";
    // What the folder holds, and whose it is, the device folder itself says when it opens.
    return {};
}

std::string BuiltInDeviceWarning(const std::string& verb) {
    return "no device folder given (--device DIR or ZN_WLAN_DEVICE): " + verb +
           " changes a built-in handheld that lasts only for this command; make one that lasts with: "
           "zn-wlan device init DIR";
}

}  // namespace znwlan_cli
