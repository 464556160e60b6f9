// A simulated handheld kept in a folder: one device for every thread and program that opens
// it, as the handheld is one system for all its programs.
//   registry.reg  the whole HKEY_LOCAL_MACHINE, in the regedit 5.00 format
//   runtime.json  what the radio, the supplicant, the network stack and the clock hold at
//                 run time (devicefolder/runtime_state.h)
//   device.json   the world around it that the registry does not hold (device_world.h)
//   Nand/         the device's "\Nand" volume
//   debug.log     the library's debug output, appended line by line
//   lock          held by each export for its span; the kernel lets it go when its holder dies
// The folder is private to its owner (0700, its files 0600), like a key store.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "devicefolder/runtime_state.h"
#include "sim/device.h"

namespace devicefolder {

class DeviceFolder {
public:
    // A handheld as it comes before the library first runs, written into dir (made when
    // missing). Refused when dir already holds a device.
    static std::unique_ptr<DeviceFolder> Init(const std::filesystem::path& dir, std::string* error);
    // The handheld kept in dir; an empty folder gets a fresh one. Refused with error naming the
    // file, the line and the fault when dir is missing or a file in it is damaged; nothing in
    // the folder is touched then.
    static std::unique_ptr<DeviceFolder> Open(const std::filesystem::path& dir, std::string* error);
    ~DeviceFolder();
    DeviceFolder(const DeviceFolder&) = delete;
    DeviceFolder& operator=(const DeviceFolder&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    sim::Device& device() { return *device_; }

    // The span of one export: the folder's lock is taken and the device catches up with what
    // other programs saved since this one last read the folder; as the span ends the changes
    // are saved and the lock goes. Spans of one process that nest (a window procedure calling
    // the library during a reconnect) or overlap (several threads) share one hold of the lock.
    // enter false: the folder cannot be used now (error says why); the span is not entered.
    // leave false: the changes could not be saved (error says why); the next span tries again.
    bool enter(std::string* error);
    bool leave(std::string* error);

    // For a process that forks: the child takes its own hold of the lock file.
    void afterFork();

private:
    struct FileIdentity {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        bool operator==(const FileIdentity& other) const;
    };
    struct Identities {
        FileIdentity registry, runtime, world;
        bool operator==(const Identities& other) const {
            return registry == other.registry && runtime == other.runtime && world == other.world;
        }
    };
    struct Loaded;

    DeviceFolder(std::filesystem::path dir, int lockFile);
    bool lock(std::string* error);
    void unlock();
    bool load(Loaded& loaded, std::string* error) const;
    void apply(Loaded& loaded);
    bool catchUp(std::string* error);
    bool save(std::string* error);
    Identities identify() const;

    std::filesystem::path dir_;
    std::unique_ptr<sim::Device> device_;
    int lockFile_;
    std::mutex mutex_;  // guards what follows, and the lock's hold
    int inside_ = 0;
    Identities seen_;             // the files as this process last read or wrote them
    uint64_t savedChanges_ = 0;   // the registry's change count when it last matched the folder
    std::string savedDigest_;     // of that registry.reg
    RuntimeState savedState_;     // the run-time state the folder holds
};

}  // namespace devicefolder
