/*
 * Reads and writes a device folder's files so that a crash leaves either the old or the new
 * content, and refuses what is not a regular file or folder of the effective user. A replacement
 * goes to a private temporary beside the target, is synced, and only then renamed over it. Reading
 * opens first and judges the open descriptor, so the file that was checked is the file that is
 * read. Failures go back as false or -1 with a message in an optional error string, but log lines,
 * file creation and clean-up give up silently.
 */
#include "devicefolder/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace devicefolder {
namespace {

// CreateTemporary puts this mark in each name and RemoveStaleTemporaries searches for it, so both
// must go on using the same text.
constexpr const char* kTemporaryMark = ".tmp-";
constexpr mode_t kPrivateFile = 0600;
constexpr mode_t kPrivateFolder = 0700;

// Gives false in every case so that a caller can return it directly. A code of 0 leaves out the
// system's error text, for refusals that have no errno behind them.
bool Fail(const std::filesystem::path& file, const std::string& what, int code, std::string* error) {
    if (error != nullptr) *error = file.string() + ": " + what + (code != 0 ? std::string(": ") + std::strerror(code) : "");
    return false;
}

// write may take fewer bytes than asked, so the loop goes on from done until all are out. Empty
// input succeeds without a call.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

// A name no other writer uses, made exclusively so that nothing planted under it is followed
// or overwritten; fchmod because a umask may take bits away from the mode asked for.
int CreateTemporary(const std::filesystem::path& file, std::string& temporary) {
    // The process id keeps programs apart and this counter keeps apart the threads and successive
    // writes of one program; for "device.json", process 4242 starts with "device.json.tmp-4242-0".
    static std::atomic<unsigned> sequence{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = file.string() + kTemporaryMark + std::to_string(::getpid()) + "-" + std::to_string(sequence++);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateFile);
        if (fd >= 0) {
            ::fchmod(fd, kPrivateFile);
            return fd;
        }
        // Only a name already taken is worth another number; another error, such as a missing
        // folder, would come back on each attempt.
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// The rename itself is only durable once the folder's entry is on the disk.
void SyncFolder(const std::filesystem::path& file) {
    // A bare file name has an empty parent path, which stands for the current folder.
    std::filesystem::path folder = file.parent_path();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// The temporary lies in the target's own folder because rename replaces atomically only within one
// file system. On failure the target keeps its old content and the temporary is removed.
bool WriteFileAtomically(const std::filesystem::path& file, const std::vector<uint8_t>& bytes, std::string* error) {
    std::string temporary;
    const int fd = CreateTemporary(file, temporary);
    if (fd < 0) return Fail(file, "cannot create a temporary file", errno, error);
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // on a file with incomplete content.
    bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved at once, since close may overwrite errno. A failing close sets the code only when
    // writing had succeeded, so the first error is the one reported.
    int code = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        code = errno;
    }
    if (written && ::rename(temporary.c_str(), file.c_str()) == 0) {
        SyncFolder(file);
        return true;
    }
    // With written still true, it was the rename that failed; its errno is taken before unlink can
    // change it.
    if (written) code = errno;
    ::unlink(temporary.c_str());
    return Fail(file, written ? "cannot replace the file" : "cannot write the file", code, error);
}

// Returns the reason for refusal, or an empty string when the file is acceptable. The link case
// can only arise from lstat-like information, as stat and fstat never report a link.
std::string NotAFileOfTheUser(const struct stat& info) {
    if (S_ISLNK(info.st_mode)) return "a link, not a file of the folder: refused";
    if (S_ISDIR(info.st_mode)) return "a folder where a file should be: refused";
    if (S_ISFIFO(info.st_mode)) return "a fifo (named pipe) where a file should be: refused";
    if (S_ISSOCK(info.st_mode)) return "a socket where a file should be: refused";
    if (!S_ISREG(info.st_mode)) return "a device node where a file should be: refused";
    if (info.st_uid != ::geteuid())
        return "owned by another user (uid " + std::to_string(info.st_uid) + "): refused; a device folder's files are its owner's";
    return {};
}

std::string NotAFolderOfTheUser(const struct stat& info) {
    if (S_ISLNK(info.st_mode)) return "a link where a folder should be: refused, not followed";
    if (S_ISREG(info.st_mode)) return "a file where a folder should be: refused";
    if (!S_ISDIR(info.st_mode)) return "not a folder: refused";
    if (info.st_uid != ::geteuid())
        return "owned by another user (uid " + std::to_string(info.st_uid) + "): refused; a device folder is its owner's alone";
    return {};
}

// On success the caller owns the descriptor and must close it, and size is filled in. On failure
// the result is -1 with errno set: the open's own code, or EINVAL when the file opened but was
// refused. A relative name is looked up from within, while shownAs serves only for messages.
int OpenFileOfTheFolder(int within, const std::filesystem::path& name, const std::filesystem::path& shownAs,
                        uint64_t* size, std::string* error) {
    // O_NONBLOCK: a fifo planted in the file's place opens at once and is refused below.
    const int fd = ::openat(within, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        // O_NOFOLLOW makes open fail with ELOOP when the last part of the name is a link.
        if (code == ELOOP) Fail(shownAs, "a link, not a file of the folder: refused", 0, error);
        else if (code == ENOENT) Fail(shownAs, "missing", 0, error);
        else if (code == EACCES) Fail(shownAs, "permission denied: this user cannot read it", 0, error);
        else Fail(shownAs, "cannot open", code, error);
        // Building the message may have changed errno, which callers can still look at.
        errno = code;
        return -1;
    }
    struct stat info {};
    std::string wrong;
    if (::fstat(fd, &info) != 0) {
        Fail(shownAs, "cannot look at it", errno, error);
    } else if (wrong = NotAFileOfTheUser(info); !wrong.empty()) {
        Fail(shownAs, wrong, 0, error);
    } else if (uint64_t(info.st_size) > kLargestFolderFile) {
        Fail(shownAs,
             std::to_string(info.st_size) + " bytes: larger than the " + std::to_string(kLargestFolderFile >> 20) +
                 " MiB a device folder's file may have",
             0, error);
    } else {
        if (size != nullptr) *size = uint64_t(info.st_size);
        return fd;
    }
    ::close(fd);
    errno = EINVAL;
    return -1;
}

bool ReadWholeFile(const std::filesystem::path& file, std::vector<uint8_t>& bytes, std::string* error) {
    uint64_t size = 0;
    const int fd = OpenFileOfTheFolder(AT_FDCWD, file, file, &size, error);
    if (fd < 0) return false;
    // One read for the whole file as its size says, and one more to see it ends there.
    bytes.assign(std::size_t(size) + 1, 0);
    // A 10-byte file gets an 11-byte buffer: the first read brings 10, the second brings 0 and
    // ends the loop, and the buffer is cut to 10.
    std::size_t done = 0;
    for (;;) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int code = errno;
            ::close(fd);
            return Fail(file, "cannot read", code, error);
        }
        if (n == 0) break;
        done += std::size_t(n);
        if (done < bytes.size()) continue;
        // A file that grows while it is read is still held to the limit.
        if (bytes.size() > kLargestFolderFile) {
            ::close(fd);
            return Fail(file, "larger than a device folder's file may be", 0, error);
        }
        // Reached only when the file outgrew the size seen at opening and filled the buffer; 11
        // bytes become 22 and reading goes on behind what is there.
        bytes.resize(bytes.size() * 2);
    }
    ::close(fd);
    bytes.resize(done);
    return true;
}

// Without O_TRUNC an existing file keeps its content.
void CreateFileIfMissing(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kPrivateFile);
    if (fd >= 0) ::close(fd);
}

void AppendLine(const std::filesystem::path& file, const std::string& line) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kPrivateFile);
    if (fd < 0) return;
    // The size is taken before the write, so the check for moving the log to ".1" adds the new
    // bytes to it.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !NotAFileOfTheUser(info).empty()) {
        ::close(fd);
        return;
    }
    std::vector<uint8_t> bytes(line.begin(), line.end());
    // Each call ends in exactly one added or existing newline; an empty line is written as a
    // newline alone.
    if (line.empty() || line.back() != '\n') bytes.push_back('\n');
    WriteAll(fd, bytes);
    ::close(fd);
    // A program that runs for days keeps at most about twice the limit of it.
    if (uint64_t(info.st_size) + bytes.size() > kLargestDebugLog) ::rename(file.c_str(), (file.string() + ".1").c_str());
}

// Looks only at the folder itself, not below it. It does not ask whether a temporary's writer is
// still running, and removing one in use makes that writer's rename fail, so call it only while
// nobody else is writing there.
void RemoveStaleTemporaries(const std::filesystem::path& folder) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.find(kTemporaryMark) != std::string::npos && entry.is_regular_file(ignored))
            std::filesystem::remove(entry.path(), ignored);
    }
}

// Walks up to the nearest existing ancestor, then creates downwards. With only "/a" present,
// "/a/b/c" collects c and b and makes b first. Folders that already existed keep their mode and
// are not checked here.
bool MakePrivateFolders(const std::filesystem::path& folder, std::string* error) {
    std::vector<std::filesystem::path> missing;
    for (std::filesystem::path at = folder; !at.empty(); at = at.parent_path()) {
        struct stat info {};
        if (::lstat(at.c_str(), &info) == 0) break;
        missing.push_back(at);
        // The root is its own parent, so without this stop the walk would never end.
        if (at == at.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // EEXIST is accepted because another program may have made the folder since the walk.
        if (::mkdir(it->c_str(), kPrivateFolder) != 0 && errno != EEXIST)
            return Fail(*it, "cannot make the folder", errno, error);
        // The umask may have taken the owner's bits; no other's bits were ever given.
        ::chmod(it->c_str(), kPrivateFolder);
    }
    return true;
}

// Write bits for others refuse the folder, as its content may not be the owner's; mere read or
// search bits are taken away instead. Thus 0775 is refused, while 0755 becomes 0700 and sets
// *tightened to true.
bool CheckPrivateFolder(const std::filesystem::path& folder, bool followLink, std::string* error, bool* tightened) {
    struct stat info {};
    // Without followLink, lstat describes the link itself, which NotAFolderOfTheUser then refuses.
    if ((followLink ? ::stat(folder.c_str(), &info) : ::lstat(folder.c_str(), &info)) != 0) {
        const int code = errno;
        if (code == ENOENT) return Fail(folder, "missing", 0, error);
        if (code == EACCES) return Fail(folder, "permission denied: this user cannot look into it", 0, error);
        return Fail(folder, "cannot look at the folder", code, error);
    }
    if (const std::string wrong = NotAFolderOfTheUser(info); !wrong.empty()) return Fail(folder, wrong, 0, error);
    // Drops the file type and keeps the permission, set-id and sticky bits, at most four octal
    // digits.
    const mode_t mode = info.st_mode & 07777;
    if ((mode & (S_IWGRP | S_IWOTH)) != 0) {
        char octal[8];
        std::snprintf(octal, sizeof octal, "%04o", unsigned(mode));
        return Fail(folder,
                    std::string("writable by group or others (mode ") + octal +
                        "): refused, another user could have put files in it; if the folder is yours and you trust "
                        "what it holds, chmod 700 it",
                    0, error);
    }
    const bool loose = (mode & 077) != 0;
    if (loose) ::chmod(folder.c_str(), mode & ~mode_t(077));
    if (tightened != nullptr) *tightened = loose;
    return true;
}

}  // namespace devicefolder
