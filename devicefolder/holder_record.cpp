/*
 * Finds out who holds a folder's lock and words the message for a program that gave up waiting. A
 * holder leaves its process id and the time through WriteHolderRecord; a waiter asks the kernel
 * through FlockHolder and passes the answer to BusyLine, which sets it against the record. Times
 * in the record are wall-clock milliseconds, so that different processes can compare them.
 */
#include "devicefolder/holder_record.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace devicefolder {
namespace {

uint64_t WallMilliseconds() {
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_nsec) / 1000000;
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

}  // namespace

pid_t FlockHolder(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return 0;
    std::FILE* locks = std::fopen("/proc/locks", "re");
    if (locks == nullptr) return 0;
    pid_t holder = 0;
    // "1: FLOCK  ADVISORY  WRITE 4242 fe:01:1234567 0 EOF"; a waiter's line has "->" after the number.
    char line[256];
    while (holder == 0 && std::fgets(line, sizeof line, locks) != nullptr) {
        char kind[16] = {}, mode[16] = {}, access[16] = {};
        long pid = 0;
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        // Device numbers are hexadecimal in this list and the inode is decimal. On a waiter's line
        // "->" lands in kind and the process id meets a word, so fewer than seven fields are read
        // and the line is passed over.
        if (std::sscanf(line, "%*d: %15s %15s %15s %ld %x:%x:%llu", kind, mode, access, &pid, &major, &minor, &inode) == 7 &&
            std::strcmp(kind, "FLOCK") == 0 && major == ::major(info.st_dev) && minor == ::minor(info.st_dev) &&
            inode == info.st_ino && pid > 0)
            holder = pid_t(pid);
    }
    std::fclose(locks);
    return holder;
}

void WriteHolderRecord(int lockFile, off_t at) {
    char record[kHolderRecordBytes + 1];
    // Widths of 10 and 20 with a space and a newline make exactly 32 bytes, so a new record covers
    // the old one whole.
    const int length = std::snprintf(record, sizeof record, "%10ld %20llu\n", long(::getpid()),
                                     static_cast<unsigned long long>(WallMilliseconds()));
    if (::pwrite(lockFile, record, std::size_t(length), at) != length) return;
}

std::string BusyLine(const std::string& dir, const std::string& what, int lockFile, off_t at, pid_t holder,
                     std::chrono::steady_clock::duration waited) {
    const double waitedSeconds = std::chrono::duration<double>(waited).count();
    // The extra zero byte ends the text for sscanf even when all 32 bytes are read.
    char record[kHolderRecordBytes + 1] = {};
    long recorded = 0;
    unsigned long long since = 0;
    const bool read = lockFile >= 0 && ::pread(lockFile, record, kHolderRecordBytes, at) > 0 &&
                      std::sscanf(record, "%ld %llu", &recorded, &since) == 2 && recorded > 0;
    // The record outlives its writer when a child it forked keeps the lock: a process that has
    // ended is not named as the one who holds it.
    const bool writerAlive = read && (::kill(pid_t(recorded), 0) == 0 || errno == EPERM);
    // The kernel's answer goes first, and the record fills in only when there is none. EPERM above
    // counts as alive: the process exists but belongs to another user.
    if (holder <= 0 && writerAlive) holder = pid_t(recorded);
    // A record of another program's is older than the holder's hold, which lasts at least the
    // wait.
    std::string held = " for at least " + Seconds(waitedSeconds);
    const uint64_t now = WallMilliseconds();
    // A since later than now, as after the clock was set back, would wrap the unsigned
    // subtraction. With since 1000 and now 13300 the text is " for 12.3 s".
    if (read && recorded == long(holder) && since <= now) held = " for " + Seconds(double(now - since) / 1000.0);
    std::string who = holder > 0 ? "process " + std::to_string(holder) : "another program";
    if (holder <= 0 && read && !writerAlive)
        who += " (process " + std::to_string(recorded) + ", which took it, has ended)";
    return dir + ": busy: " + who + " has held " + what + held + "; gave up after waiting " + Seconds(waitedSeconds) +
           " (ZN_WLAN_BUSY_TIMEOUT sets the wait in milliseconds)";
}

}  // namespace devicefolder
