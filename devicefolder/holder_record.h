// Who holds a lock of a device folder, written where the lock is: in the folder's lock file,
// the process id of the holder and when it took the lock, so that a program that gives up
// waiting can say whom it waited for and how long that program has held it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

namespace devicefolder {

// The bytes of one record, at its offset in the lock file.
constexpr off_t kHolderRecordBytes = 32;

// This process holds the lock from now on.
void WriteHolderRecord(int lockFile, off_t at);

// The process whose flock holds the file that fd is open on, as the kernel lists its locks
// (/proc/locks); 0 when it does not say.
pid_t FlockHolder(int fd);

// The line of a program that gave up after waiting `waited` for what (of dir) another program
// holds: "DIR: busy: process 4242 has held WHAT for 12.3 s; gave up after waiting 10.0 s (...)".
// holder: the holder's process id when the kernel says it, 0 when it does not; the record names
// it otherwise, and says since when if it is that holder's (else the line says "for at least"
// the wait).
std::string BusyLine(const std::string& dir, const std::string& what, int lockFile, off_t at, pid_t holder,
                     std::chrono::steady_clock::duration waited);

}  // namespace devicefolder
