#include "devicefolder/program_mutexes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "devicefolder/holder_record.h"
#include "sim/device.h"

namespace devicefolder {
namespace {

// Each name has a record of its own past the folder's holder record at the start of the file:
// its holder locks the record whole and writes into it who holds the name and since when. Two
// names of one record would be one lock; the library has one name.
constexpr off_t kFirstNameRecord = 4096;
constexpr uint32_t kNameRecords = 1024;
constexpr std::chrono::milliseconds kLongestPause{4};

off_t NameRecord(const std::u16string& name) {
    uint32_t hash = 2166136261u;  // FNV-1a over the name's units
    for (char16_t unit : name) {
        hash = (hash ^ (unit & 0xFF)) * 16777619u;
        hash = (hash ^ (unit >> 8)) * 16777619u;
    }
    return kFirstNameRecord + off_t(hash % kNameRecords) * kHolderRecordBytes;
}

struct flock NameLock(const std::u16string& name, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = NameRecord(name);
    lock.l_len = kHolderRecordBytes;
    return lock;
}

}  // namespace

ProgramMutexes::ProgramMutexes(std::filesystem::path lockFile, std::chrono::milliseconds busyTimeout)
    : lockFile_(std::move(lockFile)), busyTimeout_(busyTimeout) {
    sim::RenewInForkedChild(this, [this] { renewInChild(); });
}

ProgramMutexes::~ProgramMutexes() {
    sim::StopRenewing(this);
    for (auto& held : held_) ::close(held.second);
}

// Each hold has a descriptor of its own, so that the lock is this hold's alone: a fork's child
// shares none it did not take, and a close anywhere else in the program drops nothing.
bool ProgramMutexes::take(const std::u16string& name, std::chrono::milliseconds patience, bool tellWhenBusy) {
    const int fd = ::open(lockFile_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const auto started = std::chrono::steady_clock::now();
    std::chrono::milliseconds pause{1};
    for (;;) {
        struct flock lock = NameLock(name, F_WRLCK);
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) break;
        const bool busy = errno == EAGAIN || errno == EACCES || errno == EINTR;
        const auto waited = std::chrono::steady_clock::now() - started;
        if (!busy || waited >= patience) {
            if (busy && tellWhenBusy)
                sim::Refused(BusyLine(lockFile_.parent_path().string(),
                                      "the device's lock \"" + sim::Utf16ToUtf8(name) + "\"", fd, NameRecord(name), 0,
                                      waited),
                             true);
            ::close(fd);
            return false;
        }
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, patience - waited));
        pause = std::min(pause * 2, kLongestPause);
    }
    WriteHolderRecord(fd, NameRecord(name));
    std::lock_guard<sim::ForkFreshMutex> guard(guard_);
    held_[name] = fd;
    return true;
}

void ProgramMutexes::release(const std::u16string& name) {
    int fd = -1;
    {
        std::lock_guard<sim::ForkFreshMutex> guard(guard_);
        auto held = held_.find(name);
        if (held == held_.end()) return;
        fd = held->second;
        held_.erase(held);
    }
    struct flock lock = NameLock(name, F_UNLCK);
    ::fcntl(fd, F_OFD_SETLK, &lock);
    ::close(fd);
}

void ProgramMutexes::renewInChild() {
    for (auto& held : held_) ::close(held.second);
    held_.clear();
}

}  // namespace devicefolder
