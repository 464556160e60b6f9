#include "devicefolder/device_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "devicefolder/atomic_file.h"
#include "devicefolder/device_world.h"
#include "devicefolder/folder_volumes.h"
#include "devicefolder/holder_record.h"
#include "devicefolder/reg_file.h"
#include "sim/fork_fresh.h"

namespace devicefolder {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRegistryFile = "registry.reg";
constexpr const char* kRuntimeFile = "runtime.json";
constexpr const char* kWorldFile = "device.json";
constexpr const char* kDebugLog = "debug.log";
constexpr const char* kLockFile = "lock";

std::unique_ptr<DeviceFolder> Refuse(std::string* error, std::string message) {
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

constexpr const char* kNandFolder = "Nand";
// Between two looks at a folder another program holds: short, so that a waiting program goes
// on within a few milliseconds of the folder being free.
constexpr std::chrono::milliseconds kLongestPause{4};
constexpr std::chrono::milliseconds kDefaultBusyTimeout{10000};
// The byte of the lock file that a program waiting for the folder holds a read lock on, for
// as long as it waits. Before the program mutexes' bytes (from 4096), past the holder's record.
constexpr off_t kWaitingByte = 2048;

struct flock WaitingByteLock(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = kWaitingByte;
    lock.l_len = 1;
    return lock;
}

// Says, while it lives, that this program waits for the folder.
class WaitingSign {
public:
    explicit WaitingSign(const fs::path& lockFile)
        : fd_(::open(lockFile.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)) {
        struct flock lock = WaitingByteLock(F_RDLCK);
        if (fd_ >= 0) ::fcntl(fd_, F_OFD_SETLK, &lock);
    }
    ~WaitingSign() {
        if (fd_ >= 0) ::close(fd_);
    }
    WaitingSign(const WaitingSign&) = delete;
    WaitingSign& operator=(const WaitingSign&) = delete;

private:
    int fd_;
};

// The file that says who holds the folder. Looked at before it is used: a fifo or a link
// planted in its place is refused.
int OpenHolderFile(const fs::path& dir, std::string* error) {
    const fs::path file = dir / kLockFile;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int code = errno;
        Failed(error, file.string() + (code == ELOOP ? ": a link, not a file of the folder: refused"
                                                     : std::string(": cannot open: ") + std::strerror(code)));
        return -1;
    }
    struct stat info {};
    std::string wrong = ::fstat(fd, &info) == 0 ? NotAFileOfTheUser(info) : "cannot look at it";
    if (!wrong.empty()) {
        ::close(fd);
        Failed(error, file.string() + ": " + wrong);
        return -1;
    }
    return fd;
}

int OpenFolderFile(const fs::path& dir) { return ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

// Each file the folder holds must be a regular file of this user's, Nand a real folder of
// this user's: anything else is refused with its name before anything is opened.
bool CheckEntries(const fs::path& dir, std::string* error) {
    for (const char* name : {kRegistryFile, kRuntimeFile, kWorldFile, kDebugLog, kLockFile}) {
        struct stat info {};
        if (::lstat((dir / name).c_str(), &info) != 0) continue;
        if (std::string wrong = NotAFileOfTheUser(info); !wrong.empty())
            return Failed(error, (dir / name).string() + ": " + wrong);
    }
    struct stat nand {};
    if (::lstat((dir / kNandFolder).c_str(), &nand) != 0 && !MakePrivateFolders(dir / kNandFolder, error)) return false;
    return CheckPrivateFolder(dir / kNandFolder, false, error);
}

// A folder that was not private was made by an earlier version or by hand: its files, and
// its Nand volume, lose what group and others could do with them too. Every file the library
// makes itself is 0600 from the start.
void MakeFilesPrivate(const fs::path& dir) {
    std::error_code ignored;
    for (const fs::path& folder : {dir, dir / kNandFolder}) {
        for (const auto& entry : fs::directory_iterator(folder, ignored)) {
            struct stat info {};
            if (::lstat(entry.path().c_str(), &info) != 0 || S_ISLNK(info.st_mode) || info.st_uid != ::geteuid()) continue;
            if ((info.st_mode & 077) != 0) ::chmod(entry.path().c_str(), info.st_mode & 0700);
        }
    }
}

// No exception leaves the folder's calls: whatever goes wrong inside (memory, the file system)
// is a folder that cannot be used, said in one line.
template <class Call>
auto Guarded(const fs::path& dir, std::string* error, FolderFault* fault, Call call) -> decltype(call()) {
    try {
        return call();
    } catch (const std::bad_alloc&) {
        Failed(error, dir.string() + ": not enough memory to use the device folder");
    } catch (const std::exception& failure) {
        Failed(error, dir.string() + ": the device folder cannot be used: " + failure.what());
    } catch (...) {
        Failed(error, dir.string() + ": the device folder cannot be used");
    }
    if (fault != nullptr) *fault = FolderFault::Unusable;
    return decltype(call())();
}

bool SameBesidesTheClock(RuntimeState now, const RuntimeState& saved) {
    now.clockMs = saved.clockMs;
    return now == saved;
}

}  // namespace

struct DeviceFolder::Loaded {
    sim::Registry registry;
    std::string digest;
    DeviceWorld world;
    std::optional<RuntimeState> state;  // none: the device comes up from its registry
    uint64_t clockMs = 0;
    uint64_t registryBytes = 0;
    Identities identities;
};

std::chrono::milliseconds BusyTimeout() {
    const char* text = std::getenv("ZN_WLAN_BUSY_TIMEOUT");
    if (text == nullptr || *text == '\0' || std::strlen(text) > 9) return kDefaultBusyTimeout;
    for (const char* c = text; *c != '\0'; ++c)
        if (*c < '0' || *c > '9') return kDefaultBusyTimeout;
    return std::chrono::milliseconds(std::atol(text));
}

bool DeviceFolder::FileIdentity::operator==(const FileIdentity& other) const {
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

DeviceFolder::DeviceFolder(fs::path dir, int folderFile, int holderFile)
    : dir_(std::move(dir)),
      registryPath_((dir_ / kRegistryFile).string()),
      runtimePath_((dir_ / kRuntimeFile).string()),
      worldPath_((dir_ / kWorldFile).string()),
      folderFile_(folderFile),
      holderFile_(holderFile),
      busyTimeout_(BusyTimeout()) {
    sim::RenewInForkedChild(this, [this] { renewInChild(); });
}

DeviceFolder::~DeviceFolder() {
    sim::StopRenewing(this);
    ::close(folderFile_);
    ::close(holderFile_);
}

// A child shares its parent's hold of the folder's lock (one open file description); it takes
// a lock of its own, so that the two keep each other out as any two programs do. Whatever a
// thread of the parent was doing with the device, the child reads the folder afresh at its
// first span.
void DeviceFolder::renewInChild() {
    seen_ = Identities{};
    const int own = OpenFolderFile(dir_);
    if (own >= 0) {
        ::dup2(own, folderFile_);
        ::close(own);
    }
}

// The folder itself is locked, not a file in it: a file can be removed while programs hold it,
// and the next program would lock a new one beside them.
bool DeviceFolder::lock(bool stepAside, bool* waited, std::string* error, FolderFault* fault) {
    // The waiting program looks again at least every kLongestPause.
    if (stepAside) std::this_thread::sleep_for(kLongestPause + std::chrono::milliseconds(1));
    const auto started = std::chrono::steady_clock::now();
    std::chrono::milliseconds pause{1};
    std::unique_ptr<WaitingSign> waiting;
    while (::flock(folderFile_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            if (fault != nullptr) *fault = FolderFault::Unusable;
            return Failed(error, dir_.string() + ": cannot lock the device folder: " + std::strerror(errno));
        }
        const auto waited = std::chrono::steady_clock::now() - started;
        if (waited >= busyTimeout_) {
            if (fault != nullptr) *fault = FolderFault::Busy;
            return Failed(error, busyMessage(waited));
        }
        if (!waiting) waiting = std::make_unique<WaitingSign>(dir_ / kLockFile);
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, busyTimeout_ - waited));
        pause = std::min(pause * 2, kLongestPause);
    }
    if (waited != nullptr) *waited = waiting != nullptr;
    return true;
}

// Once the folder is locked, its path must still name the folder that was locked (one moved
// or replaced meanwhile is refused). Looked at whenever its files are not those this process
// last saw: a folder put in its place holds other files.
bool DeviceFolder::stillTheFolder(std::string* error) const {
    struct stat locked {}, named {};
    if (::fstat(folderFile_, &locked) == 0 && ::stat(dir_.c_str(), &named) == 0 && locked.st_dev == named.st_dev &&
        locked.st_ino == named.st_ino)
        return true;
    return Failed(error, dir_.string() + ": the device folder was moved or replaced while this program used it: "
                                         "refused; start the program again on the folder you mean");
}

void DeviceFolder::unlock() { ::flock(folderFile_, LOCK_UN); }

bool DeviceFolder::othersWaiting() const {
    struct flock probe = WaitingByteLock(F_WRLCK);
    return ::fcntl(holderFile_, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

// Who holds the folder, for a program that gives up waiting for it. A lock file removed
// meanwhile is made again.
void DeviceFolder::recordHolder() {
    struct stat info {};
    if (::fstat(holderFile_, &info) == 0 && info.st_nlink == 0) {
        const int fresh = OpenHolderFile(dir_, nullptr);
        if (fresh >= 0) {
            ::dup2(fresh, holderFile_);
            ::close(fresh);
        }
    }
    WriteHolderRecord(holderFile_, 0);
}

std::string DeviceFolder::busyMessage(std::chrono::steady_clock::duration waited) const {
    const int fd = ::open((dir_ / kLockFile).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    const bool file = fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    // The kernel says who holds the folder; the record, written on a change or for a waiting
    // program, since when.
    const std::string line =
        BusyLine(dir_.string(), "the device folder", file ? fd : -1, 0, FlockHolder(folderFile_), waited);
    if (fd >= 0) ::close(fd);
    return line;
}

DeviceFolder::Identities DeviceFolder::identify() const {
    auto identity = [](const std::string& file) {
        FileIdentity id;
        struct stat info {};
        if (::lstat(file.c_str(), &info) != 0) return id;
        id.exists = true;
        id.device = info.st_dev;
        id.inode = info.st_ino;
        id.size = info.st_size;
        id.modified = info.st_mtim;
        return id;
    };
    return {identity(registryPath_), identity(runtimePath_), identity(worldPath_)};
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
    // Only device init makes a handheld: a folder without its registry holds none.
    if (!loaded.identities.registry.exists)
        return Failed(error, (dir_ / kRegistryFile).string() +
                                 ": missing: the folder holds no device; make one with: zn-wlan device init " +
                                 dir_.string());
    if (!ReadWholeFile(dir_ / kRegistryFile, bytes, error)) return false;
    {
        std::string why;
        if (!ParseRegFile(View(bytes), loaded.registry, &why))
            return Failed(error, (dir_ / kRegistryFile).string() + ": " + why);
        loaded.digest = RegistryDigest(bytes);
        loaded.registryBytes = bytes.size();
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
        std::lock_guard<sim::ForkFreshMutex> kernel(device.kernel);
        std::swap(device.registry.root(), loaded.registry.root());
        ApplyWorld(loaded.world, device);
        // The device's clock never goes back, whatever the folder's says.
        loaded.clockMs = std::max(loaded.clockMs, device.clock.now());
        if (loaded.state) loaded.state->clockMs = std::max(loaded.state->clockMs, device.clock.now());
        registryGrowth_ = 0;
        registryFull_ = false;
        if (loaded.state) {
            ResumeRuntime(*loaded.state, device);
        } else {
            BringUpFromRegistry(device, loaded.clockMs);
        }
    }
    seen_ = loaded.identities;
    savedRegistryBytes_ = loaded.registryBytes;
    savedChanges_ = device.registry.changeCount;
    savedDigest_ = loaded.digest;
    // A state brought up from the registry is new to the folder: the first span saves it.
    savedState_ = loaded.state ? *loaded.state : RuntimeState{};
}

// Another program changed the folder: it holds the folder after that program.
bool DeviceFolder::readIfChanged(std::string* error) {
    if (identify() == seen_) return true;
    if (!stillTheFolder(error)) return false;
    Loaded loaded;
    if (!load(loaded, error)) return false;
    apply(loaded);
    recordHolder();
    return true;
}

// runtime.json first: it names the registry.reg it goes with and keeps the state of the one
// before, so that a program killed between the two renames leaves a pair that fits. A clock
// that moved alone (a span giving the folder up for a sleep) is kept when the span ends.
bool DeviceFolder::writeChanges(std::string* error, bool clockCounts) {
    sim::Device& device = *device_;
    RuntimeFile runtime;
    std::vector<uint8_t> registryFile;
    uint64_t changes = 0;  // the registry's change count that registryFile holds
    // What the next program could not read back is not written, and this program forgets it
    // too: the next span reads the folder again.
    auto tooLarge = [&](const std::string& why) {
        seen_ = Identities{};
        return Failed(error, (dir_ / kRegistryFile).string() + ": " + why + ", more than the " +
                                 std::to_string(kLargestFolderFile >> 20) +
                                 " MiB a device folder's file may have: the change is not kept");
    };
    {
        std::lock_guard<sim::ForkFreshMutex> kernel(device.kernel);
        // Kept until the folder is read again: no later save of this span may keep the rest.
        if (registryFull_) return tooLarge("no room for the change: it would make the file larger");
        runtime.state = CaptureRuntime(device);
        // Read with the state it counts: a clock action of another thread may change the
        // registry as soon as the kernel lock goes, and that change is not in this save.
        changes = device.registry.changeCount;
        const bool registryChanged = changes != savedChanges_;
        if (!registryChanged &&
            (runtime.state == savedState_ || (!clockCounts && SameBesidesTheClock(runtime.state, savedState_))))
            return true;
        runtime.registry = savedDigest_;
        if (registryChanged) {
            registryFile = FormatRegFile(device.registry);
            runtime.registry = RegistryDigest(registryFile);
            runtime.previous = RuntimeFile::Previous{savedDigest_, savedState_};
        }
    }
    if (registryFile.size() > kLargestFolderFile)
        return tooLarge("the registry would be " + std::to_string(registryFile.size()) + " bytes");
    if (!WriteFileAtomically(dir_ / kRuntimeFile, Bytes(FormatRuntimeJson(runtime)), error)) return false;
    if (!registryFile.empty() && !WriteFileAtomically(dir_ / kRegistryFile, registryFile, error)) return false;
    seen_ = identify();
    recordHolder();
    savedChanges_ = changes;
    savedDigest_ = runtime.registry;
    savedState_ = runtime.state;
    if (!registryFile.empty()) {
        std::lock_guard<sim::ForkFreshMutex> kernel(device.kernel);
        savedRegistryBytes_ = registryFile.size();
        registryGrowth_ = 0;
    }
    return true;
}

// Who holds the folder is written only when somebody may ask: as it is taken after a wait or
// while another program waits, and as it changes (readIfChanged, writeChanges).
bool DeviceFolder::take(bool stepAside, std::string* error, FolderFault* fault) {
    return Guarded(dir_, error, fault, [&] {
        bool waited = false;
        if (!lock(stepAside, &waited, error, fault)) return false;
        if (waited || stepAside) recordHolder();
        return true;
    });
}

bool DeviceFolder::catchUp(std::string* error, FolderFault* fault) {
    const bool caughtUp = Guarded(dir_, error, fault, [&] { return readIfChanged(error); });
    if (!caughtUp && fault != nullptr) *fault = FolderFault::Unusable;
    return caughtUp;
}

bool DeviceFolder::save(bool clockCounts, std::string* error, FolderFault* fault) {
    bool thrown = true;
    const bool saved = Guarded(dir_, error, fault, [&] {
        const bool written = writeChanges(error, clockCounts);
        thrown = false;
        return written;
    });
    // Whatever a save cut short by an exception left, the folder is read again at the next span.
    if (thrown) seen_ = Identities{};
    return saved;
}

bool DeviceFolder::enter(std::string* error, FolderFault* fault) { return hold_.enter(error, fault); }
bool DeviceFolder::leave(std::string* error, FolderFault* fault) { return hold_.leave(error, fault); }
void DeviceFolder::blockingCall(const std::function<void()>& wait) { hold_.blockingCall(wait); }
void DeviceFolder::close() { hold_.close(); }

std::unique_ptr<DeviceFolder> DeviceFolder::Locked(const fs::path& dir, std::string* error, FolderFault* fault) {
    if (!CheckEntries(dir, error)) return nullptr;
    const int folderFile = OpenFolderFile(dir);
    if (folderFile < 0) return Refuse(error, dir.string() + ": cannot open the folder: " + std::strerror(errno));
    const int holderFile = OpenHolderFile(dir, error);
    if (holderFile < 0) {
        ::close(folderFile);
        return nullptr;
    }
    std::unique_ptr<DeviceFolder> folder(new DeviceFolder(dir, folderFile, holderFile));
    if (!folder->lock(false, nullptr, error, fault)) return nullptr;
    if (!folder->stillTheFolder(error)) {
        folder->unlock();
        return nullptr;
    }
    folder->recordHolder();
    return folder;
}

bool DeviceFolder::makeRoom(std::size_t bytes) {
    if (savedRegistryBytes_ + registryGrowth_ + bytes > kLargestFolderFile) {
        registryFull_ = true;
        return false;
    }
    registryGrowth_ += bytes;
    return true;
}

std::unique_ptr<DeviceFolder> DeviceFolder::Open(const fs::path& dir, std::string* error, FolderFault* fault) {
    if (fault != nullptr) *fault = FolderFault::Unusable;
    return Guarded(dir, error, fault, [&]() -> std::unique_ptr<DeviceFolder> {
        struct stat info {};
        if (::stat(dir.c_str(), &info) != 0 && errno == ENOENT)
            return Refuse(error, dir.string() + ": no device folder here; make one with: zn-wlan device init " + dir.string());
        bool tightened = false;
        if (!CheckPrivateFolder(dir, true, error, &tightened)) return nullptr;
        if (::lstat((dir / kRegistryFile).c_str(), &info) != 0 && errno == ENOENT)
            return Refuse(error, dir.string() + ": the folder holds no device (no registry.reg); make one with: zn-wlan device init " +
                                     dir.string());
        std::unique_ptr<DeviceFolder> folder = Locked(dir, error, fault);
        if (!folder) return nullptr;
        // Under the lock nobody writes: whatever temporary lies here was left by a program killed
        // while it saved.
        RemoveStaleTemporaries(dir);
        if (tightened) MakeFilesPrivate(dir);
        Loaded loaded;
        if (!folder->load(loaded, error)) {
            folder->unlock();
            return nullptr;
        }
        folder->device_ = std::make_unique<sim::Device>(
            sim::Device::Start::DefaultHandheld, std::make_unique<FolderVolumes>(dir, std::vector<std::string>{kNandFolder}));
        folder->apply(loaded);
        folder->device_->debugSink = [log = dir / kDebugLog](const std::string& line) { AppendLine(log, line); };
        // A change the next program could not read back is refused as the registry refuses it.
        folder->device_->registryRoom = [self = folder.get()](std::size_t bytes) { return self->makeRoom(bytes); };
        // The handheld's named mutexes are every program's on it.
        folder->programMutexes_ = std::make_unique<ProgramMutexes>(dir / kLockFile, folder->busyTimeout_);
        ProgramMutexes* shared = folder->programMutexes_.get();
        folder->device_->mutexes.acrossPrograms = {[shared](const std::u16string& name) { return shared->take(name); },
                                                   [shared](const std::u16string& name) { return shared->tryTake(name); },
                                                   [shared](const std::u16string& name) { shared->release(name); }};
        folder->unlock();
        if (fault != nullptr) *fault = FolderFault::None;
        return folder;
    });
}

std::unique_ptr<DeviceFolder> DeviceFolder::Init(const fs::path& dir, std::string* error, FolderFault* fault,
                                                 sim::CodePage codePage) {
    if (fault != nullptr) *fault = FolderFault::Unusable;
    return Guarded(dir, error, fault, [&]() -> std::unique_ptr<DeviceFolder> {
        if (!MakePrivateFolders(dir, error) || !CheckPrivateFolder(dir, true, error)) return nullptr;
        for (const char* name : {kRegistryFile, kWorldFile, kRuntimeFile}) {
            struct stat info {};
            if (::lstat((dir / name).c_str(), &info) == 0)
                return Refuse(error, (dir / name).string() + ": the folder already holds a device");
        }
        std::unique_ptr<DeviceFolder> folder = Locked(dir, error, fault);
        if (!folder) return nullptr;
        sim::Registry registry;
        sim::InstallDefaultKeys(registry);
        DeviceWorld world;
        world.codePage = codePage;
        const bool written = WriteFileAtomically(dir / kWorldFile, Bytes(FormatDeviceJson(world)), error) &&
                             WriteFileAtomically(dir / kRegistryFile, FormatRegFile(registry), error);
        CreateFileIfMissing(dir / kDebugLog);
        folder->unlock();
        if (!written) return nullptr;
        // The state the fresh handheld comes up with goes into the folder at once, so that it is
        // complete before any program runs on it.
        auto opened = Open(dir, error, fault);
        if (opened && !(opened->enter(error, fault) && opened->leave(error, fault))) return nullptr;
        return opened;
    });
}

}  // namespace devicefolder
