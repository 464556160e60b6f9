// The handheld a process's exports run on: the device kept in a folder, which the process
// shares with every other thread and program on it (each export under the folder's lock,
// catching up with what others saved and saving what it changed), or without a folder a
// default handheld of the process's own, in memory. The host library and zn-wlan each run one.
//
// A folder that cannot be used (missing, damaged, or held by another program past the busy
// timeout) fails the exports, never the process: the host keeps the first fault for the
// process to show and reports each new one once, and every export fails until the folder can
// be used again. Nothing in the folder is written meanwhile.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "devicefolder/device_folder.h"
#include "sim/device.h"
#include "sim/fork_fresh.h"

namespace devicefolder {

class DeviceHost final : public sim::Host {
public:
    // folder empty: a default handheld in memory. The folder is opened by the first export
    // (or by open), not here: making a host never waits for a folder another program holds.
    explicit DeviceHost(std::filesystem::path folder);
    ~DeviceHost();
    DeviceHost(const DeviceHost&) = delete;
    DeviceHost& operator=(const DeviceHost&) = delete;

    // Makes this the host of the process's exports (sim::SetHost), until it goes.
    void install();

    // Opens the folder now; false with error and fault when it cannot be used.
    bool open(std::string* error, FolderFault* fault = nullptr);

    // The program ends while its threads may still call the library: waits for the exports
    // inside the folder to end (each has saved what it confirmed as it ended), then fails
    // every export that starts, without a word. The device stays for the calls made outside
    // exports.
    void close();

    // Told each new fault as it happens, once, so that a program that goes on calling is not
    // flooded. Set before the first export.
    std::function<void(const std::string& error)> onFault;

    // The first fault that made an export fail (the folder could not be read) or kept its
    // changes from the folder (they could not be saved); empty when there was none.
    std::string readFault() const;
    std::string saveFault() const;
    // Whether that first fault was another program keeping the folder past the busy timeout.
    bool busy() const;

    // Appends a line to the folder's debug.log, where the folder holds a device: nothing is
    // made in a folder that holds none.
    void appendToLog(const std::string& line) const;

    // The device the platform calls go to. Between failed exports of an unusable folder, what
    // the process does outside them (its window class at load, a debug line at unload) goes to
    // a stand-in of its own.
    sim::Device& device() override;
    // The folder's device, opened now when it was not (waiting for it at most the busy
    // timeout); the stand-in when it cannot be used.
    sim::Device& deviceForExport() override;
    bool startExport() override;
    void finishExport() override;
    void blockingCall(const std::function<void()>& wait) override;
    // Told as a fault of the device, with the line every fault has.
    void refused(const std::string& why, bool busy) override;

private:
    DeviceFolder* openFolder(std::string* error, FolderFault* fault);
    void fault(bool reading, const std::string& error, FolderFault kind);

    const std::filesystem::path dir_;
    std::unique_ptr<sim::Device> builtIn_;
    // Free in a forked child, whatever a thread of the parent was doing with them.
    sim::ForkFreshMutex opening_;  // over owned_ and standIn_
    std::unique_ptr<DeviceFolder> owned_;
    std::atomic<DeviceFolder*> folder_{nullptr};
    std::unique_ptr<sim::Device> standIn_;
    std::atomic<sim::Device*> standInMade_{nullptr};
    std::atomic<bool> closed_{false};
    bool installed_ = false;
    mutable sim::ForkFreshMutex faults_;  // guards what follows
    std::string readFault_, saveFault_, lastReported_;
    bool busy_ = false;
};

}  // namespace devicefolder
