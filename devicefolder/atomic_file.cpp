#include "devicefolder/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace devicefolder {
namespace {

bool Fail(const std::filesystem::path& file, const char* what, int code, std::string* error) {
    if (error != nullptr) *error = file.string() + ": " + what + ": " + std::strerror(code);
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

// A name no other writer uses; created exclusively, with the permissions the umask gives
// any new file (mkstemp would make it private to the owner).
int CreateTemporary(const std::filesystem::path& file, std::string& temporary) {
    static std::atomic<unsigned> sequence{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = file.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(sequence++);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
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
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Fail(file, "cannot open", errno, error);
    bytes.clear();
    uint8_t chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int code = errno;
            ::close(fd);
            return Fail(file, "cannot read", code, error);
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    return true;
}

}  // namespace devicefolder
