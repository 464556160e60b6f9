// A fresh handheld in a temporary folder with this process's exports hosted on it as a
// program's are (each export a span on the folder), and the library started afresh on it.
#pragma once

#include <filesystem>
#include <optional>

#include "devicefolder/device_host.h"
#include "support/temp_folder.h"

namespace testsupport {

class HostedFolder {
public:
    HostedFolder();

    // False when the folder could not be made or the library not started on it.
    bool ready() const { return ready_; }
    const std::filesystem::path& dir() const { return dir_; }
    sim::Device& device() { return host_->device(); }
    // The hosting ends: the exports go back to the process's own devices.
    void close() { host_.reset(); }

private:
    TempFolder temp_;
    std::filesystem::path dir_;
    std::optional<devicefolder::DeviceHost> host_;
    bool ready_ = false;
};

}  // namespace testsupport
