/*
 * Reduces a device folder to values a test can compare: Snapshot describes each entry as text, and
 * SavedRegistry loads registry.reg. Snapshot's map is sorted by relative path, so the order in
 * which the folder is walked does not matter.
 */
#include "support/folder_contents.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "devicefolder/reg_file.h"
#include "support/temp_folder.h"

namespace testsupport {

namespace fs = std::filesystem;

std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // lstat describes a link itself, not its target.
        struct stat info {};
        ::lstat(entry.path().c_str(), &info);
        const std::string name = fs::relative(entry.path(), folder).string();
        // The permission bits come out in decimal: 0600 owned by user 0 gives "384 uid 0 ".
        const std::string mode = std::to_string(info.st_mode & 07777) + " uid " + std::to_string(info.st_uid) + " ";
        std::string content;
        if (S_ISLNK(info.st_mode)) content = "<link to " + fs::read_symlink(entry.path()).string() + ">";
        else if (S_ISDIR(info.st_mode)) content = "<folder>";
        else if (S_ISFIFO(info.st_mode)) content = "<fifo>";
        // Who holds the folder changes with every export: that it is there is what counts.
        else if (name == "lock") content = "<holder>";
        else if (S_ISREG(info.st_mode)) content = ReadBytes(entry.path());
        else content = "<other>";
        files[name] = mode + content;
    }
    return files;
}

sim::Registry SavedRegistry(const fs::path& dir) {
    sim::Registry reg;
    std::string error;
    // A failed load fails the test but still returns reg.
    EXPECT_TRUE(devicefolder::LoadRegFile(dir / "registry.reg", reg, &error)) << error;
    return reg;
}

}  // namespace testsupport
