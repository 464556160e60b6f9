// One simulated handheld: registry, radio driver, network stack, clock, message queues,
// files, debug output and code page. Tests make a fresh one each; the command-line tool
// and the host library load one from a device folder.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sim/air.h"
#include "sim/clock.h"
#include "sim/code_page.h"
#include "sim/files.h"
#include "sim/fork_fresh.h"
#include "sim/messages.h"
#include "sim/named_mutex.h"
#include "sim/network_stack.h"
#include "sim/radio_driver.h"
#include "sim/radio_world.h"
#include "sim/recent_log.h"
#include "sim/registry.h"

namespace sim {

class Device {
public:
    enum class Start { DefaultHandheld, Blank };

    // Blank: an empty registry, with the driver and network devices present. Default: the
    // keys a handheld has before the library first runs. volumes none: in memory, gone with
    // the device.
    explicit Device(Start start = Start::DefaultHandheld, std::unique_ptr<Volumes> volumes = nullptr);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // The device's kernel makes every platform call one step that no other thread's call
    // interleaves with: each call into the seam holds this lock for its length, and so do
    // the actions that fall due on the clock (the supplicant's changes). Free in a forked
    // child, whose only thread is the one that forked; a fork waits for the step in hand, so
    // that the child has the device whole.
    ForkFreshMutex kernel{ForkFreshMutex::OneStep};

    Registry registry;
    RadioDriver radio;      // "SSI1:"
    NetworkStack network;   // "NDS0:" and the adapter list
    Clock clock;
    MessageQueues messages;
    WindowClasses windowClasses;
    Files files;
    NamedMutexes mutexes;
    Air air;
    SupplicantTiming supplicant;
    RadioWorld world;       // what the driver's requests do: association, status, supplicant
    CodePage codePage = CodePage::Windows1252;
    RecentLog<std::string> debugLines;  // each DebugPrint as UTF-8, in order
    // Also given each line as it comes, when set: a device folder appends it to debug.log.
    std::function<void(const std::string&)> debugSink;
    // Asked, when set, before a registry value of about this many bytes is written: false
    // refuses the write, as a full registry does (a device folder's registry.reg that the next
    // program could not read back).
    std::function<bool(std::size_t)> registryRoom;
    // True: every allocation of working memory fails, as on a handheld whose heap is full.
    bool heapExhausted = false;

    DeviceNode* node(std::u16string_view name);
};

// The registry of a handheld that has never run the library.
void InstallDefaultKeys(Registry& registry);
// Its network stack's adapters: the radio's, with no address yet.
std::vector<NetworkStack::Adapter> DefaultAdapters();

// The host of a process whose handheld lives outside it (a device folder): the device the
// platform calls go to when none is set, and the brackets of every export. startExport brings
// the device up to date and says whether it can be used at all, finishExport keeps what the
// export changed, and blockingCall runs a blocking call of an export (a wait that lasts real
// time) with the device given up to other programs meanwhile. Without a host every export may
// go on, and a blocking call just waits.
class Host {
public:
    virtual Device& device() = 0;
    // The device of an export's calls made before its span begins (its wait for the lock of
    // the profile list): the one its span will have.
    virtual Device& deviceForExport() { return device(); }
    virtual bool startExport() = 0;
    virtual void finishExport() = 0;
    virtual void blockingCall(const std::function<void()>& wait) = 0;
    // A step refused something of the device (a backup file that is not one, a lock of the
    // device that another program kept past the busy timeout): the program is told once.
    virtual void refused(const std::string& why, bool busy) {
        (void)why;
        (void)busy;
    }

protected:
    ~Host() = default;
};

// The device the platform calls go to: the one set (tests set it per test), else the host's.
Device& Current();
// The same for the calls an export makes before its span begins.
Device& CurrentForExport();
// Tells the host what a step refused (Host::refused); without a host the call's own result
// says it.
void Refused(const std::string& why, bool busy);
void SetCurrent(Device* device);
// At most one host at a time; nullptr removes it.
void SetHost(Host* host);
bool StartExport();
void FinishExport();
// Every platform call that blocks goes through here.
void BlockingCall(const std::function<void()>& wait);
// The platform's Sleep on the current device. A virtual clock's sleep takes no real time:
// nobody waits for it, so the export keeps the device (and its folder) through it. On a
// real-time clock it is a blocking call, and other programs run meanwhile.
void Sleep(uint32_t milliseconds);

class UseDevice {
public:
    explicit UseDevice(Device& device) { SetCurrent(&device); }
    ~UseDevice() { SetCurrent(nullptr); }
    UseDevice(const UseDevice&) = delete;
    UseDevice& operator=(const UseDevice&) = delete;
};

}  // namespace sim
