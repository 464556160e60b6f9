// The simulated handheld a command runs on: a device folder, or the built-in default kept in
// memory for the one run. Whether the folder is there is checked before (device_check.h).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "sim/device.h"

namespace znwlan_cli {

class DeviceSession {
public:
    // folder empty: the built-in default device.
    static std::unique_ptr<DeviceSession> Open(const std::filesystem::path& folder, std::string* error);
    ~DeviceSession();

    sim::Device& device() { return *device_; }
    // Persists the registry of a folder device when the command changed it.
    bool save(std::string* error);

private:
    DeviceSession() = default;
    std::filesystem::path folder_;
    std::unique_ptr<sim::Device> device_;
    uint64_t loadedChanges_ = 0;
};

}  // namespace znwlan_cli
