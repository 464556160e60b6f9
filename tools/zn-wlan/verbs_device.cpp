#include "verbs_device.h"

#include <iostream>
#include <system_error>

#include "deviceadmin/device_admin.h"
#include "report.h"
#include "verbs.h"

namespace znwlan_cli {

int InitFolderVerb(const std::filesystem::path& folder, deviceadmin::CodePage codePage, const Options& options,
                   const Warnings& warnings) {
    const char* verb = "device init";
    std::error_code ignored;
    for (const char* file : {"registry.reg", "device.json"}) {
        if (std::filesystem::exists(folder / file, ignored)) {
            Refusal refusal;
            refusal.error = folder.string() + ": the folder already holds a device (" + file + ")";
            return ReportRefusal(verb, refusal, options, warnings);
        }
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
    made.text = "made a fresh handheld in " + folder.string() + "\nuse it with: zn-wlan --device " + word +
                " status   (or: export ZN_WLAN_DEVICE=" + word + ")";
    made.data["device"] = folder.string();
    made.data["codePage"] = uint32_t(codePage);
    return Report(verb, made, 0, options, warnings);
}

}  // namespace znwlan_cli
