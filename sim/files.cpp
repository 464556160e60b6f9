/*
 * Turns device paths into a volume and a file name and carries out file calls on a store, failing
 * them where the fault settings ask. The calls that use handles or UTF-16 paths, hostPath aside,
 * count themselves in powerGone first, then locate the path or find the handle in open_, then go
 * to the store. The whole-file read and write take UTF-8 paths and pass by both the count and the
 * fault settings. Without a store from the caller, files live in a map of shared byte vectors.
 */
#include "sim/files.h"

#include <algorithm>
#include <cstring>

#include "sim/registry.h"

namespace sim {
namespace {

using Bytes = std::vector<uint8_t>;

// One open of a file, with its own read position over bytes shared with the map and with other
// opens. Writes append at the end whatever the read position is.
class FileInMemory final : public Volumes::OpenFile {
public:
    explicit FileInMemory(std::shared_ptr<Bytes> bytes) : bytes_(std::move(bytes)) {}
    bool write(const void* data, uint32_t size, uint32_t* written) override {
        const auto* from = static_cast<const uint8_t*>(data);
        bytes_->insert(bytes_->end(), from, from + size);
        if (written != nullptr) *written = size;
        return true;
    }
    bool read(void* data, uint32_t size, uint32_t* got) override {
        // The inner minimum keeps the subtraction from wrapping below zero. With 10 bytes,
        // position 8 and size 4 this gives 2; the next read gives 0, which is the end of the file
        // and still a success.
        const std::size_t n = std::min<std::size_t>(size, bytes_->size() - std::min(position_, bytes_->size()));
        // An empty vector's data may be null, which memcpy must not be given even for no bytes.
        if (n > 0) std::memcpy(data, bytes_->data() + position_, n);
        position_ += n;
        if (got != nullptr) *got = uint32_t(n);
        return true;
    }
    bool close() override { return true; }

private:
    std::shared_ptr<Bytes> bytes_;  // a file replaced or removed meanwhile stays whole for its readers
    std::size_t position_ = 0;
};

class VolumesOfMemory final : public Volumes {
public:
    std::unique_ptr<OpenFile> create(const std::string& volume, const std::string& name, std::string*) override {
        auto bytes = std::make_shared<Bytes>();
        // An existing name gets a new vector instead of having its old one emptied.
        files_[{volume, name}] = bytes;
        return std::make_unique<FileInMemory>(bytes);
    }
    std::unique_ptr<OpenFile> openRead(const std::string& volume, const std::string& name, std::string*) override {
        auto found = files_.find({volume, name});
        if (found == files_.end()) return nullptr;
        return std::make_unique<FileInMemory>(found->second);
    }
    bool replace(const std::string& volume, const std::string& from, const std::string& to) override {
        auto found = files_.find({volume, from});
        if (found == files_.end()) return false;
        std::shared_ptr<Bytes> bytes = found->second;
        // Erased before the insert, so that replacing a file by its own name keeps it; the other
        // order would delete it. A file already at the target loses its place in the map.
        files_.erase(found);
        files_[{volume, to}] = std::move(bytes);
        return true;
    }
    bool remove(const std::string& volume, const std::string& name) override {
        return files_.erase({volume, name}) == 1;
    }
    std::optional<std::filesystem::path> hostPath(const std::string&, const std::string&) const override {
        return std::nullopt;
    }

private:
    std::map<std::pair<std::string, std::string>, std::shared_ptr<Bytes>> files_;
};

}  // namespace

std::unique_ptr<Volumes> VolumesInMemory() { return std::make_unique<VolumesOfMemory>(); }

Files::Files(std::unique_ptr<Volumes> volumes) : store_(volumes ? std::move(volumes) : VolumesInMemory()) {}

// Splits a path of the form \volume\name. For "\Flash\a.bin" the second backslash is at 6, so the
// volume is the 5 characters from 1 and the name is "a.bin". The volume is matched without regard
// to case, while the name keeps its case.
std::optional<Files::Located> Files::locate(std::u16string_view devicePath) const {
    if (devicePath.size() < 2 || devicePath[0] != u'\\') return std::nullopt;
    auto slash = devicePath.find(u'\\', 1);
    if (slash == std::u16string_view::npos) return std::nullopt;
    const std::u16string volume = FoldCase(devicePath.substr(1, slash - 1));
    std::string name = Utf16ToUtf8(devicePath.substr(slash + 1));
    // The name has to be a single component: a separator or a dot name could lead to another
    // folder, and a NUL would end the name early as a C string.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("\\/:") != std::string::npos ||
        name.find('\0') != std::string::npos)
        return std::nullopt;
    // The listed spelling is returned, not the caller's, so every spelling of a volume leads to
    // the same files and replace can compare volumes directly.
    for (const auto& known : volumes)
        if (FoldCase(Utf8ToUtf16(known)) == volume) return Located{known, std::move(name)};
    return std::nullopt;
}

std::optional<std::filesystem::path> Files::hostPath(std::u16string_view devicePath) const {
    const auto at = locate(devicePath);
    if (!at) return std::nullopt;
    return store_->hostPath(at->volume, at->name);
}

// An empty file gives an empty vector, and no value means the path was not accepted or the open
// failed. The reason is cleared first, so a path that locate turns down leaves it empty.
std::optional<std::vector<uint8_t>> Files::read(const std::string& devicePath, std::string* why) {
    if (why != nullptr) why->clear();
    const auto at = locate(Utf8ToUtf16(devicePath));
    if (!at) return std::nullopt;
    std::unique_ptr<Volumes::OpenFile> file = store_->openRead(at->volume, at->name, why);
    if (!file) return std::nullopt;
    Bytes bytes;
    uint8_t buffer[4096];
    for (uint32_t n = 0; file->read(buffer, sizeof buffer, &n) && n > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
    file->close();
    return bytes;
}

void Files::write(const std::string& devicePath, const std::vector<uint8_t>& bytes) {
    const auto at = locate(Utf8ToUtf16(devicePath));
    if (!at) return;
    std::unique_ptr<Volumes::OpenFile> file = store_->create(at->volume, at->name, nullptr);
    if (!file) return;
    uint32_t written = 0;
    // Creating the file is enough for empty content, and it also drops what the file held before.
    if (!bytes.empty()) file->write(bytes.data(), uint32_t(bytes.size()), &written);
    file->close();
}

// Counts the call and says whether power is off. With powerLossAfter at 3, calls 1 to 3 go through
// and the fourth sets powerLost, which also fails the calls after it. The open files are dropped
// without their close being called.
bool Files::powerGone() {
    ++calls;
    if (!powerLost && powerLossAfter && calls > *powerLossAfter) {
        powerLost = true;
        open_.clear();
    }
    return powerLost;
}

bool Files::create(std::u16string_view path, uintptr_t* handle, std::string* why) {
    // Comes before every other check, so calls that fail for another reason still count towards
    // the power loss.
    if (powerGone()) return false;
    auto at = locate(path);
    // The fault sets hold bare file names: an entry applies on every volume, and its case must
    // match the path's.
    if (!at || failCreate.count(at->name)) return false;
    std::unique_ptr<Volumes::OpenFile> file = store_->create(at->volume, at->name, why);
    if (!file) return false;
    *handle = nextHandle_++;
    open_[*handle] = Open{at->name, std::move(file)};
    return true;
}

bool Files::openRead(std::u16string_view path, uintptr_t* handle, std::string* why) {
    if (powerGone()) return false;
    auto at = locate(path);
    if (!at || failOpen.count(at->name)) return false;
    std::unique_ptr<Volumes::OpenFile> file = store_->openRead(at->volume, at->name, why);
    if (!file) return false;
    *handle = nextHandle_++;
    open_[*handle] = Open{at->name, std::move(file)};
    return true;
}

// Succeeds only when all bytes were written. With a limit of 100 for the file and the handle at
// 90, a write of 20 stores 10, reports 10 and returns false, as a full disk would.
bool Files::write(uintptr_t handle, const void* data, uint32_t size, uint32_t* written) {
    if (powerGone()) return false;
    auto it = open_.find(handle);
    if (it == open_.end()) return false;
    Open& o = it->second;
    uint32_t allowed = size;
    auto limit = failWriteAfter.find(o.name);
    if (limit != failWriteAfter.end() && o.position + size > limit->second)
        allowed = uint32_t(limit->second > o.position ? limit->second - o.position : 0);
    uint32_t n = 0;
    // A failed store write counts as no bytes, whatever count it left in n.
    if (allowed > 0 && !o.file->write(data, allowed, &n)) n = 0;
    o.position += n;
    if (written) *written = n;
    return n == size;
}

bool Files::read(uintptr_t handle, void* data, uint32_t size, uint32_t* got) {
    if (powerGone()) return false;
    auto it = open_.find(handle);
    if (it == open_.end()) return false;
    Open& o = it->second;
    auto limit = failReadAfter.find(o.name);
    // Unlike a write, a read past the limit moves nothing. The size asked for is what counts, not
    // what the file still holds: with a limit of 100, a first read of 4096 fails even on a file of
    // 95 bytes.
    if (limit != failReadAfter.end() && o.position + size > limit->second) {
        if (got) *got = 0;
        return false;
    }
    uint32_t n = 0;
    const bool read = o.file->read(data, size, &n);
    o.position += n;
    if (got) *got = n;
    return read;
}

bool Files::close(uintptr_t handle) {
    if (powerGone()) return false;
    auto it = open_.find(handle);
    if (it == open_.end()) return false;
    const bool closed = it->second.file->close();
    // The handle is gone even when the store's close reports failure, so a second close finds
    // nothing and returns false.
    open_.erase(it);
    return closed;
}

bool Files::replace(std::u16string_view source, std::u16string_view target) {
    if (powerGone()) return false;
    auto from = locate(source);
    auto to = locate(target);
    // Files are not moved between volumes, and the fault setting goes by the target's name, not
    // the source's.
    if (!from || !to || from->volume != to->volume || failReplace.count(to->name)) return false;
    return store_->replace(from->volume, from->name, to->name);
}

bool Files::remove(std::u16string_view path) {
    if (powerGone()) return false;
    auto at = locate(path);
    // DeleteFileW deletes files only: a folder stays, empty or not.
    return at && store_->remove(at->volume, at->name);
}

}  // namespace sim
