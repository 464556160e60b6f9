#include "device_session.h"

#include <chrono>
#include <cstdio>
#include <iostream>

#include "report.h"
#include "devicefolder/device_folder.h"

namespace znwlan_cli {

std::unique_ptr<DeviceSession> DeviceSession::Open(const std::filesystem::path& folder, std::string* error) {
    std::unique_ptr<DeviceSession> session(new DeviceSession());
    session->folder_ = folder;
    if (folder.empty()) session->device_ = std::make_unique<sim::Device>();
    else session->device_ = devicefolder::OpenDeviceFolder(folder, error);
    if (!session->device_) return nullptr;
    session->loadedChanges_ = session->device_->registry.changeCount;
    sim::SetCurrent(session->device_.get());
    return session;
}

DeviceSession::~DeviceSession() { sim::SetCurrent(nullptr); }

bool DeviceSession::save(std::string* error) {
    if (folder_.empty() || device_->registry.changeCount == loadedChanges_) return true;
    if (!devicefolder::SaveDeviceFolderRegistry(folder_, *device_, error)) return false;
    loadedChanges_ = device_->registry.changeCount;
    return true;
}

int InitFolderVerb(const std::filesystem::path& folder, const Options& options) {
    std::string error;
    // The device is made and written; nothing runs on it, so no device time passes.
    if (!devicefolder::InitDeviceFolder(folder, &error)) return ReportRefusal("device init", error, options);
    if (options.json)
        std::cout << nlohmann::json{{"verb", "device init"}, {"ok", true}, {"device", folder.string()}, {"deviceTimeMs", 0}}.dump()
                  << std::endl;
    else
        std::cout << "made a fresh handheld in " << folder.string() << "\n(device init took 0.000 s of device time)" << std::endl;
    return 0;
}

ProgressLine::ProgressLine(sim::Device& device, bool enabled) {
    if (!enabled) return;
    thread_ = std::thread([this, &device] {
        const uint64_t started = device.clock.now();
        const auto wallStart = std::chrono::steady_clock::now();
        while (!done_.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (std::chrono::steady_clock::now() - wallStart < std::chrono::milliseconds(300)) continue;
            std::fprintf(stderr, "\r  waiting for the radio: %.1f s of device time", double(device.clock.now() - started) / 1000.0);
            shown_ = true;
        }
    });
}

ProgressLine::~ProgressLine() {
    done_.store(true);
    if (thread_.joinable()) thread_.join();
    if (shown_) std::fprintf(stderr, "\r%60s\r", "");
}

}  // namespace znwlan_cli
