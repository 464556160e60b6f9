#include "device_session.h"

#include <chrono>
#include <cstdio>
#include <iostream>

#include "report.h"

namespace znwlan_cli {

namespace {

DeviceSession* current = nullptr;

}  // namespace

std::unique_ptr<DeviceSession> DeviceSession::Open(const std::filesystem::path& folder, std::string* error) {
    std::unique_ptr<DeviceSession> session(new DeviceSession());
    if (folder.empty()) {
        session->builtIn_ = std::make_unique<sim::Device>();
    } else {
        session->folder_ = devicefolder::DeviceFolder::Open(folder, error);
        if (!session->folder_) return nullptr;
        current = session.get();
        sim::SetExportBrackets({&DeviceSession::StartExport, &DeviceSession::FinishExport});
    }
    sim::SetCurrent(&session->device());
    return session;
}

DeviceSession::~DeviceSession() {
    sim::SetCurrent(nullptr);
    sim::SetExportBrackets({});
    current = nullptr;
}

bool DeviceSession::StartExport() {
    std::string error;
    if (current->folder_->enter(&error)) return true;
    if (current->fault_.empty()) current->fault_ = error;
    return false;
}

void DeviceSession::FinishExport() {
    std::string error;
    if (!current->folder_->leave(&error) && current->fault_.empty()) current->fault_ = error;
}

bool DeviceSession::look(const std::function<void(sim::Device&)>& look, std::string* error) {
    if (!folder_) {
        look(*builtIn_);
        return true;
    }
    devicefolder::DeviceFolder::Span span(*folder_, error);
    if (!span) return false;
    look(folder_->device());
    return true;
}

int InitFolderVerb(const std::filesystem::path& folder, const Options& options) {
    std::string error;
    // The device is made and written; nothing runs on it, so no device time passes.
    if (!devicefolder::DeviceFolder::Init(folder, &error)) return ReportRefusal("device init", error, options);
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
