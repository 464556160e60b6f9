// The device's volumes as folders on the host: "\Nand\ZN_summit.cfg" is the file
// ZN_summit.cfg in the root's Nand folder. A device path is mapped only by that fixed
// rule: a known volume, then one plain file name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sim {

class Files {
public:
    explicit Files(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    // The host path of a device path, or nothing when the path is not "\Volume\name" on a
    // known volume with a plain name.
    std::optional<std::filesystem::path> hostPath(std::u16string_view devicePath) const;

    std::optional<std::vector<uint8_t>> read(const std::string& devicePath) const;   // for tests
    void write(const std::string& devicePath, const std::vector<uint8_t>& bytes);    // for tests

    // The platform's file calls.
    bool create(std::u16string_view path, uintptr_t* handle);
    bool openRead(std::u16string_view path, uintptr_t* handle);
    bool write(uintptr_t handle, const void* data, uint32_t size, uint32_t* written);
    bool read(uintptr_t handle, void* data, uint32_t size, uint32_t* got);
    bool close(uintptr_t handle);
    bool replace(std::u16string_view source, std::u16string_view target);
    bool remove(std::u16string_view path);

    // ---- Fault injection, by file name ("ZN_summit.cfg") ----
    std::set<std::string> failCreate;               // the file cannot be created
    std::set<std::string> failOpen;                 // the file cannot be opened for reading
    std::map<std::string, uint64_t> failWriteAfter; // writes fail once this many bytes are written
    std::map<std::string, uint64_t> failReadAfter;  // reads fail once this many bytes are read
    std::set<std::string> failReplace;              // nothing can be put in this file's place
    // A power loss: the file call after this many more fails, and so does every one after it,
    // each doing nothing; what was written before stays, the open files closed as they are.
    // calls counts the file calls made since it was last set to 0.
    std::optional<uint64_t> powerLossAfter;
    bool powerLost = false;
    uint64_t calls = 0;
    void restorePower() {
        powerLossAfter.reset();
        powerLost = false;
    }

    std::vector<std::string> volumes{"Nand"};

private:
    // Counts one file call; true when the power is gone for it.
    bool powerGone();

    struct Open {
        std::string name;
        std::FILE* file;
        uint64_t position = 0;
    };
    std::filesystem::path root_;
    std::map<uintptr_t, Open> open_;
    uintptr_t nextHandle_ = 0x10;
};

}  // namespace sim
