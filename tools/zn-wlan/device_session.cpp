/*
 * Ties one simulated device to the process. For a device folder, Open installs static hooks that
 * enter the folder before an export and leave it afterwards, and these find their session through
 * a file-level pointer. The destructor undoes all of it, so the session must outlive every export
 * that relies on it.
 */
#include "device_session.h"

namespace znwlan_cli {
namespace {

// Not owning. The hooks use it without a check, so they may run only while a session with a folder
// is open.
DeviceSession* current = nullptr;

}  // namespace

std::unique_ptr<DeviceSession> DeviceSession::Open(const std::filesystem::path& folder, std::string* error,
                                                   devicefolder::FolderFault* fault) {
    std::unique_ptr<DeviceSession> session(new DeviceSession());
    if (folder.empty()) {
        session->builtIn_ = std::make_unique<sim::Device>();
    } else {
        session->folder_ = devicefolder::DeviceFolder::Open(folder, error, fault);
        // The half-made session is destroyed on this return, and its destructor resets the current
        // device and the hooks.
        if (!session->folder_) return nullptr;
        sim::SetExportBrackets(
            {&DeviceSession::StartExport, &DeviceSession::FinishExport, &DeviceSession::BlockingCall});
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

void DeviceSession::keepFault(std::string& fault, const std::string& error, devicefolder::FolderFault kind) {
    // Only the first fault is kept, whether of reading or saving, so busy_ always belongs to the
    // message that is reported.
    if (!readFault_.empty() || !saveFault_.empty()) return;
    fault = error;
    busy_ = kind == devicefolder::FolderFault::Busy;
}

bool DeviceSession::StartExport() {
    std::string error;
    devicefolder::FolderFault fault = devicefolder::FolderFault::None;
    if (current->folder_->enter(&error, &fault)) return true;
    current->keepFault(current->readFault_, error, fault);
    return false;
}

void DeviceSession::FinishExport() {
    std::string error;
    devicefolder::FolderFault fault = devicefolder::FolderFault::None;
    if (!current->folder_->leave(&error, &fault)) current->keepFault(current->saveFault_, error, fault);
}

void DeviceSession::BlockingCall(const std::function<void()>& wait) { current->folder_->blockingCall(wait); }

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
