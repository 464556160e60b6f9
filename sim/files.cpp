#include "sim/files.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sim/registry.h"

namespace sim {

Files::Files(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::filesystem::path> Files::hostPath(std::u16string_view devicePath) const {
    if (devicePath.size() < 2 || devicePath[0] != u'\\') return std::nullopt;
    auto slash = devicePath.find(u'\\', 1);
    if (slash == std::u16string_view::npos) return std::nullopt;
    std::string volume = Utf16ToUtf8(devicePath.substr(1, slash - 1));
    std::string name = Utf16ToUtf8(devicePath.substr(slash + 1));
    bool known = false;
    for (const auto& v : volumes) known = known || FoldCase(Utf8ToUtf16(v)) == FoldCase(Utf8ToUtf16(volume));
    if (!known || name.empty() || name == "." || name == ".." ||
        name.find_first_of("\\/:") != std::string::npos || name.find('\0') != std::string::npos)
        return std::nullopt;
    return root_ / volume / name;
}

std::optional<std::vector<uint8_t>> Files::read(const std::string& devicePath) const {
    auto host = hostPath(Utf8ToUtf16(devicePath));
    if (!host) return std::nullopt;
    std::FILE* f = std::fopen(host->c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return bytes;
}

void Files::write(const std::string& devicePath, const std::vector<uint8_t>& bytes) {
    auto host = hostPath(Utf8ToUtf16(devicePath));
    if (!host) return;
    std::filesystem::create_directories(host->parent_path());
    std::FILE* f = std::fopen(host->c_str(), "wb");
    if (!f) return;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

bool Files::powerGone() {
    ++calls;
    if (!powerLost && powerLossAfter && calls > *powerLossAfter) {
        powerLost = true;
        for (auto& open : open_) std::fclose(open.second.file);
        open_.clear();
    }
    return powerLost;
}

bool Files::create(std::u16string_view path, uintptr_t* handle) {
    if (powerGone()) return false;
    auto host = hostPath(path);
    if (!host) return false;
    std::string name = host->filename().string();
    if (failCreate.count(name)) return false;
    // The backup files hold keys in the clear: readable by their owner only. A new file in
    // place of whatever was there, so that nothing planted under the name (a link to some
    // other file) is followed or written through.
    ::unlink(host->c_str());
    int fd = ::open(host->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::fchmod(fd, 0600);
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        ::close(fd);
        return false;
    }
    *handle = nextHandle_++;
    open_[*handle] = Open{name, f};
    return true;
}

bool Files::openRead(std::u16string_view path, uintptr_t* handle) {
    if (powerGone()) return false;
    auto host = hostPath(path);
    if (!host) return false;
    std::string name = host->filename().string();
    if (failOpen.count(name)) return false;
    // Looked at before it is read: a fifo planted in the backup's place would never answer.
    const int fd = ::open(host->c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(fd);
        return false;
    }
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        ::close(fd);
        return false;
    }
    *handle = nextHandle_++;
    open_[*handle] = Open{name, f};
    return true;
}

bool Files::write(uintptr_t handle, const void* data, uint32_t size, uint32_t* written) {
    if (powerGone()) return false;
    auto it = open_.find(handle);
    if (it == open_.end()) return false;
    Open& o = it->second;
    uint32_t allowed = size;
    auto limit = failWriteAfter.find(o.name);
    if (limit != failWriteAfter.end() && o.position + size > limit->second)
        allowed = uint32_t(limit->second > o.position ? limit->second - o.position : 0);
    std::size_t n = allowed ? std::fwrite(data, 1, allowed, o.file) : 0;
    o.position += n;
    if (written) *written = uint32_t(n);
    return n == size;
}

bool Files::read(uintptr_t handle, void* data, uint32_t size, uint32_t* got) {
    if (powerGone()) return false;
    auto it = open_.find(handle);
    if (it == open_.end()) return false;
    Open& o = it->second;
    auto limit = failReadAfter.find(o.name);
    if (limit != failReadAfter.end() && o.position + size > limit->second) {
        if (got) *got = 0;
        return false;
    }
    std::size_t n = std::fread(data, 1, size, o.file);
    o.position += n;
    if (got) *got = uint32_t(n);
    return !std::ferror(o.file);
}

bool Files::close(uintptr_t handle) {
    if (powerGone()) return false;
    auto it = open_.find(handle);
    if (it == open_.end()) return false;
    bool ok = std::fclose(it->second.file) == 0;
    open_.erase(it);
    return ok;
}

bool Files::replace(std::u16string_view source, std::u16string_view target) {
    if (powerGone()) return false;
    auto from = hostPath(source);
    auto to = hostPath(target);
    if (!from || !to || failReplace.count(to->filename().string())) return false;
    std::error_code error;
    std::filesystem::rename(*from, *to, error);
    return !error;
}

bool Files::remove(std::u16string_view path) {
    if (powerGone()) return false;
    auto host = hostPath(path);
    if (!host) return false;
    // DeleteFileW deletes files only: a folder stays, empty or not.
    return ::unlink(host->c_str()) == 0;
}

}  // namespace sim
