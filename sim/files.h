// The device's volumes: "\Nand\ZN_summit.cfg" is the file ZN_summit.cfg of the volume Nand. A
// device path is mapped only by that fixed rule: a known volume, then one plain file name.
// Where the volumes keep their files is the Volumes' business: in memory for a handheld of the
// process's own (nothing of it reaches the disk, so nothing is left behind, however the
// process ends), or in a device folder's Nand, under the folder's rules.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sim {

class Volumes {
public:
    virtual ~Volumes() = default;

    // One open file of a volume.
    class OpenFile {
    public:
        virtual ~OpenFile() = default;
        virtual bool write(const void* data, uint32_t size, uint32_t* written) = 0;
        virtual bool read(void* data, uint32_t size, uint32_t* got) = 0;
        // What was written is complete (on the disk, for a volume on one) when this says so.
        virtual bool close() = 0;
    };

    // volume: one of the device's volumes as listed ("Nand"); name: a plain file name.
    // A new empty file in place of whatever had the name, never written through anything
    // planted there; none when it cannot be made (why names a volume that is not one).
    virtual std::unique_ptr<OpenFile> create(const std::string& volume, const std::string& name, std::string* why) = 0;
    // None when there is no such file, or when it is refused: why then names the file and
    // what it is.
    virtual std::unique_ptr<OpenFile> openRead(const std::string& volume, const std::string& name,
                                               std::string* why) = 0;
    // The file from takes to's place, atomically.
    virtual bool replace(const std::string& volume, const std::string& from, const std::string& to) = 0;
    virtual bool remove(const std::string& volume, const std::string& name) = 0;
    // The file on the host, for volumes kept in a folder of the host.
    virtual std::optional<std::filesystem::path> hostPath(const std::string& volume, const std::string& name) const = 0;
};

// Volumes in memory, gone with the device.
std::unique_ptr<Volumes> VolumesInMemory();

class Files {
public:
    explicit Files(std::unique_ptr<Volumes> volumes);

    // The host path of a device path, where its volume is kept on the host; nothing when the
    // path is not "\Volume\name" on a known volume with a plain name, or the volume is in
    // memory.
    std::optional<std::filesystem::path> hostPath(std::u16string_view devicePath) const;

    // Whole files, as the volumes keep them (for tests and tools). read: none when there is no
    // such file or it is refused; why then says why, or is empty when the file is missing.
    std::optional<std::vector<uint8_t>> read(const std::string& devicePath, std::string* why = nullptr);
    void write(const std::string& devicePath, const std::vector<uint8_t>& bytes);

    // The platform's file calls. why names what the volumes refused.
    bool create(std::u16string_view path, uintptr_t* handle, std::string* why = nullptr);
    bool openRead(std::u16string_view path, uintptr_t* handle, std::string* why = nullptr);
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
    struct Located {
        std::string volume;  // as listed
        std::string name;
    };
    std::optional<Located> locate(std::u16string_view devicePath) const;
    // Counts one file call; true when the power is gone for it.
    bool powerGone();

    struct Open {
        std::string name;
        std::unique_ptr<Volumes::OpenFile> file;
        uint64_t position = 0;
    };
    std::unique_ptr<Volumes> store_;
    std::map<uintptr_t, Open> open_;
    uintptr_t nextHandle_ = 0x10;
};

}  // namespace sim
