// libZN_WLanAPI.so runs the exports on a simulated handheld: the device kept in the folder
// that ZN_WLAN_DEVICE names, which it shares with every other thread and program on that
// folder (each export under the folder's lock, catching up with what others saved, and
// saving what it changed), or without that variable a default handheld of this process's
// own, in memory.
//
// A folder that cannot be used (missing, or a file in it damaged) fails the calls, never the
// caller's process: one line naming the file, the line and the fault goes to standard error
// and to the folder's debug.log, and every export returns its failure result until the
// folder can be used again. Nothing in the folder is written meanwhile. A folder that another
// program holds past the busy timeout (ZN_WLAN_BUSY_TIMEOUT) fails the export likewise, with one
// line naming the holder.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "api/app_shell.h"
#include "devicefolder/atomic_file.h"
#include "devicefolder/device_folder.h"
#include "sim/device.h"

namespace {

namespace fs = std::filesystem;

class HostDevice {
public:
    HostDevice() {
        const char* folder = std::getenv("ZN_WLAN_DEVICE");
        // The folder is opened by the first export, not while the library loads: loading
        // never waits for a folder that another program holds.
        if (folder != nullptr && *folder != '\0') {
            dir_ = folder;
        } else {
            builtIn_ = std::make_unique<sim::Device>();
        }
    }

    // The device the platform calls go to. Between failed exports of an unusable folder,
    // what the process does outside them (its window class at load, the debug line at unload)
    // goes to a stand-in of its own.
    sim::Device& device() {
        if (builtIn_) return *builtIn_;
        if (devicefolder::DeviceFolder* folder = folder_.load()) return folder->device();
        std::call_once(standInMade_, [this] {
            standIn_ = std::make_unique<sim::Device>(sim::Device::Start::Blank);
            standIn_->debugSink = [this](const std::string& line) { appendToLog(line); };
        });
        return *standIn_;
    }

    bool startExport() {
        if (builtIn_) return true;
        devicefolder::DeviceFolder* folder = openFolder();
        if (folder == nullptr) return false;
        std::string error;
        if (folder->enter(&error)) return true;
        report(error);
        return false;
    }

    // A sleep of an export gives the folder up to the other programs on it.
    void blockingCall(const std::function<void()>& wait) {
        devicefolder::DeviceFolder* folder = builtIn_ ? nullptr : folder_.load();
        if (folder == nullptr) wait();
        else folder->blockingCall(wait);
    }

    void finishExport() {
        if (builtIn_) return;
        std::string error;
        // The export's own result stands; the next export finds the change unsaved and tries again.
        if (!folder_.load()->leave(&error)) report(error);
    }

private:
    devicefolder::DeviceFolder* openFolder() {
        if (devicefolder::DeviceFolder* folder = folder_.load()) return folder;
        std::lock_guard<std::mutex> lock(opening_);
        if (!owned_) {
            std::string error;
            owned_ = devicefolder::DeviceFolder::Open(dir_, &error);
            if (!owned_) {
                report(error);
                return nullptr;
            }
            folder_.store(owned_.get());
        }
        return owned_.get();
    }

    // Once for each new fault, so that a program that goes on calling is not flooded.
    void report(const std::string& error) {
        std::lock_guard<std::mutex> lock(reporting_);
        if (error == lastReported_) return;
        lastReported_ = error;
        const std::string line = "libZN_WLanAPI: " + error;
        std::fprintf(stderr, "%s\n", line.c_str());
        appendToLog(line);
    }

    // To the folder's debug.log where there is a device to hold it: nothing is made in a
    // folder that holds none.
    void appendToLog(const std::string& line) const {
        std::error_code ignored;
        if (fs::exists(dir_ / "registry.reg", ignored)) devicefolder::AppendLine(dir_ / "debug.log", line);
    }

    fs::path dir_;
    std::unique_ptr<sim::Device> builtIn_;
    std::mutex opening_;
    std::unique_ptr<devicefolder::DeviceFolder> owned_;
    std::atomic<devicefolder::DeviceFolder*> folder_{nullptr};
    std::once_flag standInMade_;
    std::unique_ptr<sim::Device> standIn_;
    std::mutex reporting_;
    std::string lastReported_;
};

HostDevice& Host() {
    static HostDevice host;
    return host;
}

struct InstallProvider {
    InstallProvider() {
        sim::SetProvider([]() -> sim::Device& { return Host().device(); });
        sim::SetExportBrackets({[] { return Host().startExport(); }, [] { Host().finishExport(); },
                                [](const std::function<void()>& wait) { Host().blockingCall(wait); }});
    }
} installProvider;

// What the platform's library start-up does on the device: the application object starts
// when a process loads the library and stops when it unloads it. After installProvider, so
// that the device is there for it.
struct ApplicationLifetime {
    ApplicationLifetime() { znwlan::WlanDllAppStartup(); }
    ~ApplicationLifetime() { znwlan::WlanDllAppShutdown(); }
} applicationLifetime;

}  // namespace
