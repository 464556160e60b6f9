#include "devicefolder/device_host.h"

#include "devicefolder/atomic_file.h"

namespace devicefolder {

namespace fs = std::filesystem;

namespace {

// The export starting on this thread found the folder unusable as it waited for a lock before
// its span (deviceForExport): its span fails at once, the fault told once, not waited for twice.
thread_local bool folderRefusedToThisExport = false;

}  // namespace

DeviceHost::DeviceHost(fs::path folder) : dir_(std::move(folder)) {
    if (dir_.empty()) builtIn_ = std::make_unique<sim::Device>();
}

DeviceHost::~DeviceHost() {
    if (installed_) sim::SetHost(nullptr);
}

void DeviceHost::install() {
    installed_ = true;
    sim::SetHost(this);
}

bool DeviceHost::open(std::string* error, FolderFault* fault) {
    return builtIn_ || openFolder(error, fault) != nullptr;
}

// A failed open leaves owned_ null, so the next call tries again.
DeviceFolder* DeviceHost::openFolder(std::string* error, FolderFault* fault) {
    if (DeviceFolder* folder = folder_.load()) return folder;
    std::lock_guard<sim::ForkFreshMutex> lock(opening_);
    if (!owned_) {
        owned_ = DeviceFolder::Open(dir_, error, fault);
        if (!owned_) return nullptr;
        folder_.store(owned_.get());
    }
    return owned_.get();
}

std::string DeviceHost::readFault() const {
    std::lock_guard<sim::ForkFreshMutex> lock(faults_);
    return readFault_;
}

std::string DeviceHost::saveFault() const {
    std::lock_guard<sim::ForkFreshMutex> lock(faults_);
    return saveFault_;
}

bool DeviceHost::busy() const {
    std::lock_guard<sim::ForkFreshMutex> lock(faults_);
    return busy_;
}

// Only the first fault is kept, whichever kind it is: after a read fault, a later save fault is
// still told but saveFault() stays empty. Repeats are judged against the last error alone, so A,
// A, B, A is told as A, B, A.
void DeviceHost::fault(bool reading, const std::string& error, FolderFault kind) {
    std::function<void(const std::string&)> tell;
    {
        std::lock_guard<sim::ForkFreshMutex> lock(faults_);
        if (readFault_.empty() && saveFault_.empty()) {
            (reading ? readFault_ : saveFault_) = error;
            busy_ = kind == FolderFault::Busy;
        }
        if (error == lastReported_) return;
        lastReported_ = error;
        // Copied here and called after the lock is released, so that the callback can itself ask
        // readFault() or busy().
        tell = onFault;
    }
    if (tell) tell(error);
}

void DeviceHost::appendToLog(const std::string& line) const {
    std::error_code ignored;
    if (fs::exists(dir_ / "registry.reg", ignored)) AppendLine(dir_ / "debug.log", line);
}

sim::Device& DeviceHost::device() {
    if (builtIn_) return *builtIn_;
    if (DeviceFolder* folder = folder_.load()) return folder->device();
    if (sim::Device* standIn = standInMade_.load()) return *standIn;
    std::lock_guard<sim::ForkFreshMutex> lock(opening_);
    if (!standIn_) {
        standIn_ = std::make_unique<sim::Device>(sim::Device::Start::Blank);
        standIn_->debugSink = [this](const std::string& line) { appendToLog(line); };
        // Published last, once the sink is set, because other threads take it from here without
        // the lock.
        standInMade_.store(standIn_.get());
    }
    return *standIn_;
}

sim::Device& DeviceHost::deviceForExport() {
    if (builtIn_ || closed_.load()) return device();
    std::string error;
    FolderFault kind = FolderFault::None;
    if (openFolder(&error, &kind) == nullptr) {
        fault(true, error, kind);
        folderRefusedToThisExport = true;
    }
    return device();
}

void DeviceHost::refused(const std::string& why, bool busy) {
    fault(true, why, busy ? FolderFault::Busy : FolderFault::Unusable);
}

void DeviceHost::close() {
    // Set before the wait below, so that exports starting meanwhile are turned away.
    closed_.store(true);
    if (DeviceFolder* folder = folder_.load()) folder->close();
}

bool DeviceHost::startExport() {
    if (closed_.load()) return false;
    if (builtIn_) return true;
    if (folderRefusedToThisExport) {
        folderRefusedToThisExport = false;
        return false;
    }
    std::string error;
    FolderFault kind = FolderFault::None;
    DeviceFolder* folder = openFolder(&error, &kind);
    if (folder != nullptr && folder->enter(&error, &kind)) return true;
    // A close() that came after the first check also makes enter fail; that is an ending, not a
    // fault to tell.
    if (!closed_.load()) fault(true, error, kind);
    return false;
}

void DeviceHost::finishExport() {
    if (builtIn_) return;
    std::string error;
    // Relies on startExport having returned true on the folder path, which means folder_ is set.
    FolderFault kind = FolderFault::None;
    // The export's own result stands; the next export finds the change unsaved and tries again.
    if (!folder_.load()->leave(&error, &kind)) fault(false, error, kind);
}

// A blocking call of an export gives the folder up to the other programs on it.
void DeviceHost::blockingCall(const std::function<void()>& wait) {
    DeviceFolder* folder = builtIn_ ? nullptr : folder_.load();
    if (folder == nullptr) wait();
    else folder->blockingCall(wait);
}

}  // namespace devicefolder
