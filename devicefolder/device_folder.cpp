#include "devicefolder/device_folder.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "devicefolder/atomic_file.h"
#include "devicefolder/device_world.h"
#include "devicefolder/reg_file.h"

namespace devicefolder {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRegistryFile = "registry.reg";
constexpr const char* kRuntimeFile = "runtime.json";
constexpr const char* kWorldFile = "device.json";
constexpr const char* kDebugLog = "debug.log";
constexpr const char* kLockFile = "lock";

std::nullptr_t Refuse(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
    return nullptr;
}

bool Failed(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
    return false;
}

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

std::string_view View(const std::vector<uint8_t>& bytes) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

int OpenLockFile(const fs::path& dir) {
    return ::open((dir / kLockFile).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// A folder that was not private was made by an earlier version or by hand: its files, and
// its Nand volume, are brought back to the owner's alone too. Every file the library makes
// itself is 0600 from the start.
void MakeFilesPrivate(const fs::path& dir) {
    std::error_code ignored;
    for (const fs::path& folder : {dir, dir / "Nand"}) {
        for (const auto& entry : fs::directory_iterator(folder, ignored)) {
            if (entry.is_symlink(ignored)) continue;
            const bool isFolder = entry.is_directory(ignored);
            const fs::perms wanted = isFolder ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write;
            if ((entry.status(ignored).permissions() & fs::perms::all) != wanted)
                fs::permissions(entry.path(), wanted, ignored);
        }
    }
}

// ---- Processes that fork -------------------------------------------------------------
// A child shares its parent's hold of a lock file; it must take a hold of its own, or the
// two would not keep each other out.

// Function statics: a folder may be opened while the host library is still being loaded,
// before the globals of this file would have been made.
struct LiveFolders {
    std::mutex mutex;
    std::vector<DeviceFolder*> folders;
};

LiveFolders& Live() {
    static LiveFolders live;
    return live;
}

void RegisterForFork(DeviceFolder* folder) {
    static std::once_flag installed;
    std::call_once(installed, [] {
        ::pthread_atfork([] { Live().mutex.lock(); }, [] { Live().mutex.unlock(); },
                         [] {
                             for (DeviceFolder* live : Live().folders) live->afterFork();
                             Live().mutex.unlock();
                         });
    });
    std::lock_guard<std::mutex> lock(Live().mutex);
    Live().folders.push_back(folder);
}

void UnregisterForFork(DeviceFolder* folder) {
    std::lock_guard<std::mutex> lock(Live().mutex);
    auto& folders = Live().folders;
    folders.erase(std::remove(folders.begin(), folders.end(), folder), folders.end());
}

}  // namespace

struct DeviceFolder::Loaded {
    sim::Registry registry;
    std::string digest;
    DeviceWorld world;
    std::optional<RuntimeState> state;  // none: the device comes up from its registry
    uint64_t clockMs = 0;
    Identities identities;
};

bool DeviceFolder::FileIdentity::operator==(const FileIdentity& other) const {
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

DeviceFolder::DeviceFolder(fs::path dir, int lockFile) : dir_(std::move(dir)), lockFile_(lockFile) {
    RegisterForFork(this);
}

DeviceFolder::~DeviceFolder() {
    UnregisterForFork(this);
    ::close(lockFile_);
}

void DeviceFolder::afterFork() {
    // Runs in the child, alone: no other thread holds the mutex or is inside a span.
    new (&mutex_) std::mutex();
    inside_ = 0;
    const int own = OpenLockFile(dir_);
    if (own >= 0) {
        ::dup2(own, lockFile_);
        ::close(own);
    }
}

bool DeviceFolder::lock(std::string* error) {
    while (::flock(lockFile_, LOCK_EX) != 0) {
        if (errno != EINTR) return Failed(error, (dir_ / kLockFile).string() + ": cannot lock: " + std::strerror(errno));
    }
    return true;
}

void DeviceFolder::unlock() { ::flock(lockFile_, LOCK_UN); }

DeviceFolder::Identities DeviceFolder::identify() const {
    auto identity = [this](const char* name) {
        FileIdentity id;
        struct stat info {};
        if (::lstat((dir_ / name).c_str(), &info) != 0) return id;
        id.exists = true;
        id.device = info.st_dev;
        id.inode = info.st_ino;
        id.size = info.st_size;
        id.modified = info.st_mtim;
        return id;
    };
    return {identity(kRegistryFile), identity(kRuntimeFile), identity(kWorldFile)};
}

// Everything is read and checked before anything of the device changes.
bool DeviceFolder::load(Loaded& loaded, std::string* error) const {
    loaded.identities = identify();
    std::vector<uint8_t> bytes;
    if (loaded.identities.world.exists) {
        std::string why;
        if (!ReadWholeFile(dir_ / kWorldFile, bytes, error)) return false;
        if (!ParseDeviceJson(View(bytes), loaded.world, &why))
            return Failed(error, (dir_ / kWorldFile).string() + ": " + why);
    }
    if (loaded.identities.registry.exists) {
        if (!ReadWholeFile(dir_ / kRegistryFile, bytes, error)) return false;
        std::string why;
        if (!ParseRegFile(View(bytes), loaded.registry, &why))
            return Failed(error, (dir_ / kRegistryFile).string() + ": " + why);
        loaded.digest = RegistryDigest(bytes);
    } else {
        sim::InstallDefaultKeys(loaded.registry);
    }
    if (loaded.identities.runtime.exists) {
        RuntimeFile runtime;
        std::string why;
        if (!ReadWholeFile(dir_ / kRuntimeFile, bytes, error)) return false;
        if (!ParseRuntimeJson(View(bytes), runtime, &why))
            return Failed(error, (dir_ / kRuntimeFile).string() + ": " + why);
        if (const RuntimeState* state = runtime.stateFor(loaded.digest)) loaded.state = *state;
        loaded.clockMs = runtime.state.clockMs;
    }
    return true;
}

void DeviceFolder::apply(Loaded& loaded) {
    sim::Device& device = *device_;
    {
        std::lock_guard<std::mutex> kernel(device.kernel);
        std::swap(device.registry.root(), loaded.registry.root());
        ApplyWorld(loaded.world, device);
        if (loaded.state) {
            ResumeRuntime(*loaded.state, device);
        } else {
            BringUpFromRegistry(device, loaded.clockMs);
        }
    }
    seen_ = loaded.identities;
    savedChanges_ = device.registry.changeCount;
    savedDigest_ = loaded.digest;
    // A state brought up from the registry is new to the folder: the first span saves it.
    savedState_ = loaded.state ? *loaded.state : RuntimeState{};
}

bool DeviceFolder::catchUp(std::string* error) {
    if (identify() == seen_) return true;
    Loaded loaded;
    if (!load(loaded, error)) return false;
    apply(loaded);
    return true;
}

// runtime.json first: it names the registry.reg it goes with and keeps the state of the one
// before, so that a program killed between the two renames leaves a pair that fits.
bool DeviceFolder::save(std::string* error) {
    sim::Device& device = *device_;
    RuntimeFile runtime;
    std::vector<uint8_t> registryFile;
    {
        std::lock_guard<std::mutex> kernel(device.kernel);
        runtime.state = CaptureRuntime(device);
        const bool registryChanged = device.registry.changeCount != savedChanges_;
        if (!registryChanged && runtime.state == savedState_) return true;
        runtime.registry = savedDigest_;
        if (registryChanged) {
            registryFile = FormatRegFile(device.registry);
            runtime.registry = RegistryDigest(registryFile);
            runtime.previous = RuntimeFile::Previous{savedDigest_, savedState_};
        }
    }
    if (!WriteFileAtomically(dir_ / kRuntimeFile, Bytes(FormatRuntimeJson(runtime)), error)) return false;
    if (!registryFile.empty() && !WriteFileAtomically(dir_ / kRegistryFile, registryFile, error)) return false;
    seen_ = identify();
    savedChanges_ = device.registry.changeCount;
    savedDigest_ = runtime.registry;
    savedState_ = runtime.state;
    return true;
}

bool DeviceFolder::enter(std::string* error) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (inside_ > 0) {
        ++inside_;
        return true;
    }
    if (!lock(error)) return false;
    if (!catchUp(error)) {
        unlock();
        return false;
    }
    ++inside_;
    return true;
}

bool DeviceFolder::leave(std::string* error) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (inside_ == 0 || --inside_ > 0) return true;
    const bool saved = save(error);
    unlock();
    return saved;
}

std::unique_ptr<DeviceFolder> DeviceFolder::Open(const fs::path& dir, std::string* error) {
    std::error_code failure;
    if (!fs::exists(dir, failure))
        return Refuse(error, dir.string() + ": no device folder here; make one with: zn-wlan device init " + dir.string());
    if (!fs::is_directory(dir, failure)) return Refuse(error, dir.string() + ": not a folder");
    if (fs::is_empty(dir, failure)) return Init(dir, error);
    bool tightened = false;
    if (!MakePrivateFolder(dir, error, &tightened)) return nullptr;
    const int lockFile = OpenLockFile(dir);
    if (lockFile < 0) return Refuse(error, (dir / kLockFile).string() + ": cannot open: " + std::strerror(errno));
    std::unique_ptr<DeviceFolder> folder(new DeviceFolder(dir, lockFile));
    if (!folder->lock(error)) return nullptr;
    // Under the lock nobody writes: whatever temporary lies here was left by a program killed
    // while it saved.
    RemoveStaleTemporaries(dir);
    if (tightened) MakeFilesPrivate(dir);
    Loaded loaded;
    if (!folder->load(loaded, error)) {
        folder->unlock();
        return nullptr;
    }
    folder->device_ = std::make_unique<sim::Device>(sim::Device::Start::DefaultHandheld, dir);
    folder->apply(loaded);
    folder->device_->debugSink = [log = dir / kDebugLog](const std::string& line) { AppendLine(log, line); };
    folder->unlock();
    return folder;
}

std::unique_ptr<DeviceFolder> DeviceFolder::Init(const fs::path& dir, std::string* error) {
    if (!MakePrivateFolder(dir, error)) return nullptr;
    const int lockFile = OpenLockFile(dir);
    if (lockFile < 0) return Refuse(error, (dir / kLockFile).string() + ": cannot open: " + std::strerror(errno));
    std::unique_ptr<DeviceFolder> folder(new DeviceFolder(dir, lockFile));
    if (!folder->lock(error)) return nullptr;
    for (const char* name : {kRegistryFile, kWorldFile, kRuntimeFile}) {
        if (fs::exists(dir / name)) {
            folder->unlock();
            return Refuse(error, (dir / name).string() + ": the folder already holds a device");
        }
    }
    sim::Registry registry;
    sim::InstallDefaultKeys(registry);
    const bool written = MakePrivateFolder(dir / "Nand", error) &&
                         WriteFileAtomically(dir / kWorldFile, Bytes(FormatDeviceJson(DeviceWorld{})), error) &&
                         WriteFileAtomically(dir / kRegistryFile, FormatRegFile(registry), error);
    CreateFileIfMissing(dir / kDebugLog);
    folder->unlock();
    if (!written) return nullptr;
    // The state the fresh handheld comes up with goes into the folder at once, so that it is
    // complete before any program runs on it.
    auto opened = Open(dir, error);
    if (opened && !(opened->enter(error) && opened->leave(error))) return nullptr;
    return opened;
}

}  // namespace devicefolder
