#include "devicefolder/program_mutexes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace devicefolder {
namespace {

// The names' bytes lie past the holder's record at the start of the file.
constexpr off_t kFirstNameByte = 4096;
constexpr std::chrono::milliseconds kLongestPause{4};

off_t NameByte(const std::u16string& name) {
    uint32_t hash = 2166136261u;  // FNV-1a over the name's units
    for (char16_t unit : name) {
        hash = (hash ^ (unit & 0xFF)) * 16777619u;
        hash = (hash ^ (unit >> 8)) * 16777619u;
    }
    return kFirstNameByte + off_t(hash % (1u << 24));
}

struct flock NameLock(const std::u16string& name, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = NameByte(name);
    lock.l_len = 1;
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
bool ProgramMutexes::take(const std::u16string& name, std::chrono::milliseconds patience) {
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
            ::close(fd);
            return false;
        }
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, patience - waited));
        pause = std::min(pause * 2, kLongestPause);
    }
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
