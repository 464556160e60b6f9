#include "device_session.h"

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
        sim::SetExportBrackets({&DeviceSession::StartExport, &DeviceSession::FinishExport});
    }
    current = session.get();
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
    if (current->readFault_.empty()) current->readFault_ = error;
    return false;
}

void DeviceSession::FinishExport() {
    std::string error;
    if (!current->folder_->leave(&error) && current->saveFault_.empty()) current->saveFault_ = error;
}

void BetweenExports(const std::function<void(sim::Device&)>& step) {
    // The built-in device, and the demo's, which has no session of its own, are this
    // process's alone: nothing to lock or catch up with.
    if (current == nullptr || !current->folder_) {
        step(sim::Current());
        return;
    }
    if (!DeviceSession::StartExport()) return;
    step(current->folder_->device());
    DeviceSession::FinishExport();
}

}  // namespace znwlan_cli
