// A simulated handheld kept in a folder: one device for every thread and program that opens
// it, as the handheld is one system for all its programs.
//   registry.reg  the whole HKEY_LOCAL_MACHINE, in the regedit 5.00 format
//   runtime.json  what the radio, the supplicant, the network stack and the clock hold at
//                 run time (devicefolder/runtime_state.h)
//   device.json   the world around it that the registry does not hold (device_world.h)
//   Nand/         the device's "\Nand" volume
//   debug.log     the library's debug output, appended line by line
//   lock          who holds the folder: the process id of its holder and since when
// The folder itself is what each export locks (flock) for its span, giving it up in every
// blocking call; the kernel lets it go when its holder dies. The folder is private to its
// owner (0700, its files 0600), like a key store.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "devicefolder/folder_fault.h"
#include "devicefolder/folder_hold.h"
#include "devicefolder/program_mutexes.h"
#include "devicefolder/runtime_state.h"
#include "sim/device.h"

namespace devicefolder {

// How long a program waits for a folder that another program holds: ZN_WLAN_BUSY_TIMEOUT in
// milliseconds, 10 s when unset or not a number; 0 does not wait at all.
std::chrono::milliseconds BusyTimeout();

class DeviceFolder final : private FolderHold::Folder {
public:
    // A handheld as it comes before the library first runs, written into dir (made 0700, with
    // every missing folder above it, when missing). Refused when dir already holds a device.
    static std::unique_ptr<DeviceFolder> Init(const std::filesystem::path& dir, std::string* error,
                                              FolderFault* fault = nullptr,
                                              sim::CodePage codePage = sim::CodePage::Windows1252);
    // The handheld kept in dir. Refused with error naming the file, the line and the fault
    // when dir is missing, holds no device (only Init makes one), is not its user's alone, or
    // a file in it is damaged; nothing in the folder is touched then.
    static std::unique_ptr<DeviceFolder> Open(const std::filesystem::path& dir, std::string* error,
                                              FolderFault* fault = nullptr);
    ~DeviceFolder();
    DeviceFolder(const DeviceFolder&) = delete;
    DeviceFolder& operator=(const DeviceFolder&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    sim::Device& device() { return *device_; }

    // The span of one export: the program's turn and the folder's lock are taken, the device
    // catches up with what other programs saved since this one last read the folder, and as
    // the span ends its changes are saved and both go (devicefolder/folder_hold.h). A span
    // nested in another of its thread's is inside that span's turn.
    // enter false: the folder cannot be used now (error says why); the span is not entered.
    // leave false: the changes could not be saved (error says why); the next span tries again.
    bool enter(std::string* error, FolderFault* fault = nullptr);
    bool leave(std::string* error, FolderFault* fault = nullptr);

    // The folder's lock is the handheld's kernel: a blocking call (a sleep, a wait for a lock of
    // the device's) lets every other thread and program run. So wait runs with the turn and
    // the folder given up, once what changed is saved; what others saved meanwhile is caught
    // up with after. Every blocking call of a span goes through here. When the folder cannot
    // be taken back within the busy timeout, the span goes on without it and its leave fails
    // with the reason; its changes are not kept.
    void blockingCall(const std::function<void()>& wait);

    // The program ends: waits for the spans inside to end; every span after that is refused.
    void close();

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

    DeviceFolder(std::filesystem::path dir, int folderFile, int holderFile);
    // dir's entries checked, its files opened and the folder locked.
    static std::unique_ptr<DeviceFolder> Locked(const std::filesystem::path& dir, std::string* error, FolderFault* fault);
    // Whether registry.reg has room for a value of about this many bytes (under the kernel).
    bool makeRoom(std::size_t bytes);
    // stepAside: let a program that waited as this one let the folder go last take it first.
    // waited: whether another program held it.
    bool lock(bool stepAside, bool* waited, std::string* error, FolderFault* fault);
    bool stillTheFolder(std::string* error) const;
    void unlock();
    // Whether another program waits for the folder now (it says so in the lock file).
    bool othersWaiting() const;
    void recordHolder();
    std::string busyMessage(std::chrono::steady_clock::duration waited) const;
    bool load(Loaded& loaded, std::string* error) const;
    void apply(Loaded& loaded);
    bool readIfChanged(std::string* error);
    bool writeChanges(std::string* error, bool clockCounts);
    Identities identify() const;
    // In a forked child: a lock of its own on the folder, whose files it reads afresh.
    void renewInChild();

    // What the hold asks of the folder.
    bool take(bool stepAside, std::string* error, FolderFault* fault) override;
    void letGo() override { unlock(); }
    bool othersWait() override { return othersWaiting(); }
    bool catchUp(std::string* error, FolderFault* fault) override;
    bool save(bool clockCounts, std::string* error, FolderFault* fault) override;
    void forget() override { seen_ = Identities{}; }

    std::filesystem::path dir_;
    const std::string registryPath_, runtimePath_, worldPath_;  // looked at by every span
    // Before the device, whose mutexes call into it until the device goes.
    std::unique_ptr<ProgramMutexes> programMutexes_;
    std::unique_ptr<sim::Device> device_;
    int folderFile_;  // the folder itself, which is locked
    int holderFile_;  // lock: who holds it
    std::chrono::milliseconds busyTimeout_;
    FolderHold hold_{*this};
    uint64_t savedRegistryBytes_ = 0;  // the size of registry.reg as last read or written
    uint64_t registryGrowth_ = 0;      // at most what the sets since have added to it (under the kernel)
    bool registryFull_ = false;        // a set was refused for want of room (under the kernel)
    Identities seen_;             // the files as this process last read or wrote them
    uint64_t savedChanges_ = 0;   // the registry's change count when it last matched the folder
    std::string savedDigest_;     // of that registry.reg
    RuntimeState savedState_;     // the run-time state the folder holds
};

}  // namespace devicefolder
