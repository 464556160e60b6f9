// One simulated handheld: registry, radio driver, network stack, clock, message queues,
// files, debug output and code page. Tests make a fresh one each; the command-line tool
// and the host library load one from a device folder.
#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "sim/air.h"
#include "sim/clock.h"
#include "sim/code_page.h"
#include "sim/files.h"
#include "sim/messages.h"
#include "sim/named_mutex.h"
#include "sim/network_stack.h"
#include "sim/radio_driver.h"
#include "sim/radio_world.h"
#include "sim/recent_log.h"
#include "sim/registry.h"

namespace sim {

class Device {
    // First, so that it exists before the files member that is rooted in it.
    std::filesystem::path ownedRoot_;

public:
    enum class Start { DefaultHandheld, Blank };

    // Blank: an empty registry, with the driver and network devices present. Default: the
    // keys a handheld has before the library first runs. filesRoot empty: a private
    // temporary folder that goes with the device.
    explicit Device(Start start = Start::DefaultHandheld, std::filesystem::path filesRoot = {});
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // The device's kernel makes every platform call one step that no other thread's call
    // interleaves with: each call into the seam holds this lock for its length, and so do
    // the actions that fall due on the clock (the supplicant's changes).
    std::mutex kernel;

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

    DeviceNode* node(std::u16string_view name);
};

// The registry of a handheld that has never run the library.
void InstallDefaultKeys(Registry& registry);
// Its network stack's adapters: the radio's, with no address yet.
std::vector<NetworkStack::Adapter> DefaultAdapters();

// The device the platform calls go to. Tests set it per test; with none set, the
// provider (when one is installed) supplies one.
Device& Current();
void SetCurrent(Device* device);
using DeviceProvider = Device& (*)();
void SetProvider(DeviceProvider provider);
// A handheld kept outside the process (a device folder) brackets every export: start brings
// it up to date and says whether it can be used at all, finish keeps what the export
// changed, and block runs a blocking call of an export (a sleep) with the device given up to
// other programs meanwhile. Without brackets every export may go on.
struct ExportBrackets {
    bool (*start)() = nullptr;
    void (*finish)() = nullptr;
    void (*block)(const std::function<void()>& wait) = nullptr;
};
void SetExportBrackets(ExportBrackets brackets);
bool StartExport();
void FinishExport();
// Every platform call that blocks goes through here.
void BlockingCall(const std::function<void()>& wait);

class UseDevice {
public:
    explicit UseDevice(Device& device) { SetCurrent(&device); }
    ~UseDevice() { SetCurrent(nullptr); }
    UseDevice(const UseDevice&) = delete;
    UseDevice& operator=(const UseDevice&) = delete;
};

}  // namespace sim
