/*
 * Keeps the files of the device's volumes in host folders under one root. Each operation on a file
 * first has openVolume open and check the volume's folder, then works on names relative to that
 * descriptor, so a path swapped in the meantime does not redirect it. Files come back as
 * FolderFile objects that own their descriptors, while renames and removals end in Synced, which
 * flushes and closes the folder. An empty why after a failed read means there was simply nothing
 * there.
 */
#include "devicefolder/folder_volumes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "devicefolder/atomic_file.h"

namespace devicefolder {
namespace {

// One write may take only part of the data: if 4 of 10 bytes go, the next call sends 6 from offset
// 4. An interrupted call is repeated, and a result of 0 ends the loop so that it cannot spin. The
// count in written is set on failure too.
bool WriteAll(int fd, const void* data, uint32_t size, uint32_t* written) {
    const auto* from = static_cast<const uint8_t*>(data);
    uint32_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, from + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += uint32_t(n);
    }
    if (written != nullptr) *written = done;
    return done == size;
}

// A file of a volume, open on its own descriptor. One written to is flushed to the disk as it
// is closed; a closing that is cut short (a power loss) leaves it as it is.
class FolderFile final : public sim::Volumes::OpenFile {
public:
    FolderFile(int fd, bool writing) : fd_(fd), writing_(writing) {}
    ~FolderFile() override {
        // Catches a file dropped without close(); nothing is flushed on this path.
        if (fd_ >= 0) ::close(fd_);
    }
    bool write(const void* data, uint32_t size, uint32_t* written) override {
        return WriteAll(fd_, data, size, written);
    }
    bool read(void* data, uint32_t size, uint32_t* got) override {
        ssize_t n = 0;
        // Repeats only an interrupted call. A short read is passed on as it is, and the end of the
        // file is a success with 0 bytes.
        do n = ::read(fd_, data, size);
        while (n < 0 && errno == EINTR);
        if (got != nullptr) *got = n > 0 ? uint32_t(n) : 0;
        return n >= 0;
    }
    bool close() override {
        // The flush has to come before the descriptor is closed. A failed flush still lets the
        // close run, but the result is false.
        const bool synced = !writing_ || ::fsync(fd_) == 0;
        const bool closed = ::close(fd_) == 0;
        // Keeps the destructor from closing the number again, which by then may belong to another
        // file.
        fd_ = -1;
        return synced && closed;
    }

private:
    int fd_;
    const bool writing_;
};

// A change of the volume's entries lasts once the volume's folder is on the disk.
bool Synced(int volume, bool changed) {
    // When the flush fails the result is false, although the entry has already changed. The
    // volume's descriptor is used up here whatever the outcome.
    if (changed && ::fsync(volume) != 0) changed = false;
    ::close(volume);
    return changed;
}

}  // namespace

FolderVolumes::FolderVolumes(std::filesystem::path root, const std::vector<std::string>& volumes)
    : root_(std::move(root)) {
    for (const std::string& volume : volumes) {
        struct stat info {};
        // lstat does not follow links, so a link under the volume's name counts as present and is
        // left for openVolume to refuse.
        if (::lstat((root_ / volume).c_str(), &info) != 0) MakePrivateFolders(root_ / volume, nullptr);
    }
}

int FolderVolumes::openVolume(const std::string& volume, std::string* why) const {
    const std::filesystem::path folder = root_ / volume;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info {};
    // The caller owns the descriptor and must close it. An empty text from NotAFolderOfTheUser
    // means the folder passed.
    if (fd >= 0 && ::fstat(fd, &info) == 0 && NotAFolderOfTheUser(info).empty()) return fd;
    // Saved before later calls can overwrite it. A volume that is merely missing (ENOENT) leaves
    // why untouched.
    const int code = errno;
    if (fd >= 0) {
        if (why != nullptr) *why = folder.string() + ": " + NotAFolderOfTheUser(info);
        ::close(fd);
    } else if (why != nullptr && code != ENOENT && ::lstat(folder.c_str(), &info) == 0) {
        *why = folder.string() + ": " + NotAFolderOfTheUser(info);
    }
    return -1;
}

// Whatever had the name goes first, so that nothing planted under it (a link to some other
// file) is followed or written through. The backup files hold keys in the clear: 0600.
std::unique_ptr<sim::Volumes::OpenFile> FolderVolumes::create(const std::string& volume, const std::string& name,
                                                             std::string* why) {
    const int folder = openVolume(volume, why);
    if (folder < 0) return nullptr;
    ::unlinkat(folder, name.c_str(), 0);
    // O_EXCL makes this fail if the name is taken again after the unlink. The umask can clear bits
    // of the mode given here, so fchmod sets it once more on the open file.
    const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    ::close(folder);
    if (fd < 0) return nullptr;
    ::fchmod(fd, 0600);
    return std::make_unique<FolderFile>(fd, true);
}

std::unique_ptr<sim::Volumes::OpenFile> FolderVolumes::openRead(const std::string& volume, const std::string& name,
                                                               std::string* why) {
    const int folder = openVolume(volume, why);
    if (folder < 0) return nullptr;
    std::string refusal;
    const int fd = OpenFileOfTheFolder(folder, name, root_ / volume / name, nullptr, &refusal);
    // Taken before close, which may change errno; it tells a missing file from a refused one.
    const int code = errno;
    ::close(folder);
    if (fd >= 0) return std::make_unique<FolderFile>(fd, false);
    if (code != ENOENT && why != nullptr) *why = refusal;
    return nullptr;
}

bool FolderVolumes::replace(const std::string& volume, const std::string& from, const std::string& to) {
    const int folder = openVolume(volume, nullptr);
    // The rename is done before Synced is entered, so the flush covers it. An existing file under
    // the new name is replaced in one step.
    return folder >= 0 && Synced(folder, ::renameat(folder, from.c_str(), folder, to.c_str()) == 0);
}

bool FolderVolumes::remove(const std::string& volume, const std::string& name) {
    const int folder = openVolume(volume, nullptr);
    return folder >= 0 && Synced(folder, ::unlinkat(folder, name.c_str(), 0) == 0);
}

std::optional<std::filesystem::path> FolderVolumes::hostPath(const std::string& volume, const std::string& name) const {
    // Only joins the names; it does not check that the file exists or may be used.
    return root_ / volume / name;
}

std::optional<std::vector<uint8_t>> ReadVolumeFile(sim::Device& device, const std::string& devicePath) {
    std::string why;
    std::optional<std::vector<uint8_t>> bytes = device.files.read(devicePath, &why);
    if (!why.empty()) sim::Refused(why, false);
    return bytes;
}

}  // namespace devicefolder
