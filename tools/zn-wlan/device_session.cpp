#include "device_session.h"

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

}  // namespace znwlan_cli
