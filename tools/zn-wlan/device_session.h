// The simulated handheld a command runs on: a device folder, shared with every other
// program on it (each export takes the folder's lock, catches up with what others saved and
// saves what it changed), or the built-in default kept in memory for the one run. Whether the
// folder is there is checked before (device_check.h).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "devicefolder/device_folder.h"
#include "sim/device.h"

namespace znwlan_cli {

class DeviceSession {
public:
    // folder empty: the built-in default device. One session at a time in a process.
    static std::unique_ptr<DeviceSession> Open(const std::filesystem::path& folder, std::string* error,
                                               devicefolder::FolderFault* fault = nullptr);
    ~DeviceSession();

    sim::Device& device() { return folder_ ? folder_->device() : *builtIn_; }

    // The folder's first fault that made an export fail (it could not be read) or kept its
    // changes from the folder (it could not be saved); empty when there was none.
    const std::string& readFault() const { return readFault_; }
    const std::string& saveFault() const { return saveFault_; }
    // Whether the first fault was another program keeping the folder past the busy timeout.
    bool busy() const { return busy_; }

private:
    friend void BetweenExports(const std::function<void(sim::Device&)>& step);
    DeviceSession() = default;
    static bool StartExport();
    static void FinishExport();
    static void BlockingCall(const std::function<void()>& wait);
    void keepFault(std::string& fault, const std::string& error, devicefolder::FolderFault kind);

    std::unique_ptr<devicefolder::DeviceFolder> folder_;
    std::unique_ptr<sim::Device> builtIn_;
    std::string readFault_, saveFault_;
    bool busy_ = false;
};

// Runs step on the device as it stands now, under the folder's lock as an export runs: for
// what a verb reads, or waits for, on the device between exports. A folder that cannot be
// read is a fault of the session, and step does not run.
void BetweenExports(const std::function<void(sim::Device&)>& step);

}  // namespace znwlan_cli
