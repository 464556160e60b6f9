// The device's volumes kept on the host, each a folder ("Nand") of the device folder, under the
// folder's own rules: a file is read only when it is a regular file of this user's of a bounded
// size, never through a link, and never waited on (a fifo planted in its place is refused, and
// each refusal names the file and what it is); a new file is made exclusively, 0600, in place of
// whatever had its name; what is written is flushed to the disk as the file is closed, and a
// rename or removal is on the disk once the volume's folder is flushed, as registry.reg is.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sim/device.h"
#include "sim/files.h"

namespace devicefolder {

class FolderVolumes final : public sim::Volumes {
public:
    // root: the folder that holds one folder per volume, made (0700) where missing.
    FolderVolumes(std::filesystem::path root, const std::vector<std::string>& volumes);

    std::unique_ptr<OpenFile> create(const std::string& volume, const std::string& name, std::string* why) override;
    std::unique_ptr<OpenFile> openRead(const std::string& volume, const std::string& name, std::string* why) override;
    bool replace(const std::string& volume, const std::string& from, const std::string& to) override;
    bool remove(const std::string& volume, const std::string& name) override;
    std::optional<std::filesystem::path> hostPath(const std::string& volume, const std::string& name) const override;

private:
    // The volume's folder, opened without following a link; -1 with why when it is not a real
    // folder of this user's.
    int openVolume(const std::string& volume, std::string* why) const;

    std::filesystem::path root_;
};

// A file of the device's volumes as the library reads it, with the same checks: none when there
// is no such file or it is refused, and a refusal (naming the file and what it is) is told to
// the program as a fault of its device.
std::optional<std::vector<uint8_t>> ReadVolumeFile(sim::Device& device, const std::string& devicePath);

}  // namespace devicefolder
