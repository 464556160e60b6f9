#include "verbs_device.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "device_check.h"
#include "deviceadmin/device_admin.h"
#include "report.h"
#include "verbs.h"

namespace znwlan_cli {
namespace {

namespace fs = std::filesystem;

struct InitPlace {
    std::string problem;  // why device init will not make the device here
    ExitStatus status = ExitStatus::Unwritten;
    // An empty folder of the user's that becomes the device folder: its mode before.
    std::optional<fs::perms> takenMode;
};

// What lies at the path today. device init makes a folder of its own, or takes an empty one
// of the user's; a folder with anything else in it stays the user's, as it was, mode
// included, and a link is not followed to wherever it points.
InitPlace CheckPlace(const fs::path& folder) {
    InitPlace place;
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) return place;  // missing: made afresh, 0700
    if (S_ISLNK(info.st_mode)) {
        place.problem = folder.string() + ": a symbolic link; device init does not follow it (name the folder itself)";
        return place;
    }
    if (!S_ISDIR(info.st_mode)) {
        place.problem = folder.string() + ": not a folder; device init makes a folder of its own";
        return place;
    }
    std::error_code error;
    std::vector<std::string> held;
    bool device = false;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        device = device || name == "registry.reg" || name == "device.json";
        held.push_back(name);
    }
    if (error) {
        place.problem = folder.string() + ": cannot look into the folder (" + error.message() + ")";
        return place;
    }
    if (device) {
        place.problem = folder.string() + ": the folder already holds a device (" +
                        (std::find(held.begin(), held.end(), "registry.reg") != held.end() ? "registry.reg" : "device.json") +
                        ")";
        place.status = ExitStatus::Usage;
        return place;
    }
    if (!held.empty()) {
        std::sort(held.begin(), held.end());
        std::string names;
        for (std::size_t i = 0; i < held.size() && i < 3; ++i) names += (i == 0 ? "" : ", ") + held[i];
        if (held.size() > 3) names += " and " + std::to_string(held.size() - 3) + " more";
        place.problem = folder.string() + ": the folder holds files of its own (" + names +
                        "); device init puts a device only in a new or empty folder and left this one as it was";
        return place;
    }
    if (info.st_uid != ::geteuid()) {
        place.problem = folder.string() + ": the folder belongs to another user; a device folder is its user's own";
        return place;
    }
    place.takenMode = fs::perms(info.st_mode & 07777);
    return place;
}

}  // namespace

int InitFolderVerb(const fs::path& folder, deviceadmin::CodePage codePage, const Options& options,
                   const Warnings& warnings) {
    const char* verb = "device init";
    const InitPlace place = CheckPlace(folder);
    if (!place.problem.empty()) {
        Refusal refusal;
        refusal.status = place.status;
        refusal.error = place.problem;
        return ReportRefusal(verb, refusal, options, warnings);
    }
    std::string error;
    // The device is made and written; nothing runs on it, so no device time passes.
    if (!deviceadmin::InitFolder(folder, codePage, &error)) {
        Refusal refusal;
        refusal.status = ExitStatus::Unwritten;
        refusal.error = error;
        return ReportRefusal(verb, refusal, options, warnings);
    }
    Outcome made;
    const std::string word = ShellWord(folder.string());
    made.text = "made a fresh handheld in " + folder.string();
    if (place.takenMode) {
        made.text += " (the folder was empty and is now the device's, mode 0700";
        if (*place.takenMode != fs::perms::owner_all) made.text += "; it was " + ModeText(*place.takenMode);
        made.text += ")";
        made.data["tookEmptyFolder"] = true;
    }
    made.text += "\nuse it with: zn-wlan --device " + word + " status   (or: export ZN_WLAN_DEVICE=" + word + ")";
    made.data["device"] = folder.string();
    made.data["codePage"] = uint32_t(codePage);
    return Report(verb, made, 0, options, warnings);
}

}  // namespace znwlan_cli
