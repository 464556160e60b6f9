#include "device_check.h"

#include <cstdlib>
#include <system_error>

namespace znwlan_cli {

namespace fs = std::filesystem;

DeviceChoice ChooseDevice(const std::string& option) {
    DeviceChoice choice;
    if (!option.empty()) choice.folder = option;
    else if (const char* env = std::getenv("ZN_WLAN_DEVICE"); env != nullptr && *env != '\0') choice.folder = env;
    return choice;
}

std::string FolderProblem(const fs::path& folder) {
    const std::string make = "; make one with: zn-wlan device init " + folder.string();
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (!fs::exists(status)) return folder.string() + ": no such device folder" + make;
    if (!fs::is_directory(status)) return folder.string() + ": not a folder";
    // What the folder holds, and whose it is, the device folder itself says when it opens.
    return {};
}

std::string BuiltInDeviceWarning(const std::string& verb) {
    return "no device folder given (--device DIR or ZN_WLAN_DEVICE): " + verb +
           " changes a built-in handheld that lasts only for this command; make one that lasts with: "
           "zn-wlan device init DIR";
}

}  // namespace znwlan_cli
