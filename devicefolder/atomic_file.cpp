#include "devicefolder/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace devicefolder {
namespace {

constexpr const char* kTemporaryMark = ".tmp-";
constexpr mode_t kPrivateFile = 0600;
constexpr mode_t kPrivateFolder = 0700;

bool Fail(const std::filesystem::path& file, const std::string& what, int code, std::string* error) {
    if (error != nullptr) *error = file.string() + ": " + what + (code != 0 ? std::string(": ") + std::strerror(code) : "");
    return false;
}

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
    static std::atomic<unsigned> sequence{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = file.string() + kTemporaryMark + std::to_string(::getpid()) + "-" + std::to_string(sequence++);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateFile);
        if (fd >= 0) {
            ::fchmod(fd, kPrivateFile);
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// The rename itself is only durable once the folder's entry is on the disk.
void SyncFolder(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& file, const std::vector<uint8_t>& bytes, std::string* error) {
    std::string temporary;
    const int fd = CreateTemporary(file, temporary);
    if (fd < 0) return Fail(file, "cannot create a temporary file", errno, error);
    bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    int code = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        code = errno;
    }
    if (written && ::rename(temporary.c_str(), file.c_str()) == 0) {
        SyncFolder(file);
        return true;
    }
    if (written) code = errno;
    ::unlink(temporary.c_str());
    return Fail(file, written ? "cannot replace the file" : "cannot write the file", code, error);
}

bool ReadWholeFile(const std::filesystem::path& file, std::vector<uint8_t>& bytes, std::string* error) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        if (code == ELOOP) return Fail(file, "a link, not a file of the folder: refused", 0, error);
        return Fail(file, "cannot open", code, error);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Fail(file, "not a regular file", 0, error);
    }
    if (uint64_t(info.st_size) > kLargestFolderFile) {
        ::close(fd);
        return Fail(file, std::to_string(info.st_size) + " bytes: larger than the " +
                              std::to_string(kLargestFolderFile >> 20) + " MiB a device folder's file may have",
                    0, error);
    }
    // One read for the whole file as its size says, and one more to see it ends there.
    bytes.assign(std::size_t(info.st_size) + 1, 0);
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
        bytes.resize(bytes.size() * 2);
    }
    ::close(fd);
    bytes.resize(done);
    return true;
}

void CreateFileIfMissing(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kPrivateFile);
    if (fd >= 0) ::close(fd);
}

void AppendLine(const std::filesystem::path& file, const std::string& line) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kPrivateFile);
    if (fd < 0) return;
    std::vector<uint8_t> bytes(line.begin(), line.end());
    if (line.empty() || line.back() != '\n') bytes.push_back('\n');
    WriteAll(fd, bytes);
    ::close(fd);
}

void RemoveStaleTemporaries(const std::filesystem::path& folder) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.find(kTemporaryMark) != std::string::npos && entry.is_regular_file(ignored))
            std::filesystem::remove(entry.path(), ignored);
    }
}

bool MakePrivateFolder(const std::filesystem::path& folder, std::string* error, bool* tightened) {
    std::error_code ignored;
    if (folder.has_parent_path()) std::filesystem::create_directories(folder.parent_path(), ignored);
    if (::mkdir(folder.c_str(), kPrivateFolder) != 0 && errno != EEXIST) return Fail(folder, "cannot make the folder", errno, error);
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return Fail(folder, "not a folder", 0, error);
    // Only its owner can tighten it; a folder of someone else's stays as it is.
    const bool loose = (info.st_mode & 07777) != kPrivateFolder && info.st_uid == ::geteuid();
    if (loose) ::chmod(folder.c_str(), kPrivateFolder);
    if (tightened != nullptr) *tightened = loose;
    return true;
}

}  // namespace devicefolder
