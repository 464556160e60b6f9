// The simulated handheld a command runs on: a device folder, or the built-in default kept in
// memory for the one run.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "outcome.h"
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

// `zn-wlan device init DIR`.
int InitFolderVerb(const std::filesystem::path& folder, const Options& options);

// Shows on a terminal how much device time a long wait has taken so far.
class ProgressLine {
public:
    ProgressLine(sim::Device& device, bool enabled);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

private:
    std::atomic<bool> done_{false};
    bool shown_ = false;
    std::thread thread_;
};

}  // namespace znwlan_cli
