// The simulated handheld a command runs on: a device folder, shared with every other
// program on it (each export takes the folder's lock, catches up and saves), or the built-in
// default kept in memory for the one run.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "devicefolder/device_folder.h"
#include "outcome.h"
#include "sim/device.h"

namespace znwlan_cli {

class DeviceSession {
public:
    // folder empty: the built-in default device. One session at a time in a process.
    static std::unique_ptr<DeviceSession> Open(const std::filesystem::path& folder, std::string* error);
    ~DeviceSession();

    sim::Device& device() { return folder_ ? folder_->device() : *builtIn_; }
    // Runs look on the device as it stands in the folder now, under the folder's lock: for a
    // verb that reads the device itself between exports.
    bool look(const std::function<void(sim::Device&)>& look, std::string* error);
    // The first fault of the folder that made an export fail, or empty.
    const std::string& fault() const { return fault_; }

private:
    DeviceSession() = default;
    static bool StartExport();
    static void FinishExport();

    std::unique_ptr<devicefolder::DeviceFolder> folder_;
    std::unique_ptr<sim::Device> builtIn_;
    std::string fault_;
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
