// `zn-wlan device init DIR`: the one verb that makes a device folder.
#pragma once

#include <filesystem>

#include "deviceadmin/device_admin.h"
#include "outcome.h"

namespace znwlan_cli {

int InitFolderVerb(const std::filesystem::path& folder, deviceadmin::CodePage codePage, const Options& options,
                   const Warnings& warnings);

}  // namespace znwlan_cli
