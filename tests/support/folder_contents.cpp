#include "support/folder_contents.h"

#include <gtest/gtest.h>

#include "devicefolder/reg_file.h"
#include "support/temp_folder.h"

namespace testsupport {

namespace fs = std::filesystem;

std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const auto mode = std::to_string(unsigned(entry.status().permissions()));
        files[fs::relative(entry.path(), folder).string()] =
            mode + " " + (entry.is_regular_file() ? ReadBytes(entry.path()) : "<folder>");
    }
    return files;
}

sim::Registry SavedRegistry(const fs::path& dir) {
    sim::Registry reg;
    std::string error;
    EXPECT_TRUE(devicefolder::LoadRegFile(dir / "registry.reg", reg, &error)) << error;
    return reg;
}

}  // namespace testsupport
