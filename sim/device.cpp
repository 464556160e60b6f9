/*
 * Joins the parts of one handheld and decides which device a platform call reaches. Requests to
 * the radio driver go on to the radio world, whose media changes go on to the network stack. Two
 * process-wide atomic pointers pick the target: a device set by SetCurrent comes before the
 * installed host's. StartExport and FinishExport bracket each export and keep a nesting depth per
 * thread, which BlockingCall reads to decide whether the host takes part in a wait.
 */
#include "sim/device.h"

#include <atomic>
#include <cstdlib>

namespace sim {
namespace {

std::atomic<Device*> current{nullptr};
std::atomic<Host*> host{nullptr};
thread_local int exportsOfThisThread = 0;  // started and not finished, nested ones included

}  // namespace

Air DefaultAir() {
    Air result;
    AccessPoint wpa2;
    wpa2.ssid = "ZN-Office";
    wpa2.security = Security::Psk;
    wpa2.key = "correct horse battery";
    wpa2.mac = {0x00, 0x17, 0x9A, 0x10, 0x20, 0x30};
    wpa2.ip = {10, 0, 0, 1};
    wpa2.leaseAddress = {10, 0, 0, 17};
    AccessPoint open;
    open.ssid = "ZN-Guest";
    open.mac = {0x00, 0x17, 0x9A, 0x40, 0x50, 0x60};
    open.ip = {192, 168, 8, 1};
    open.leaseAddress = {192, 168, 8, 23};
    result.accessPoints = {wpa2, open};
    return result;
}

void InstallDefaultKeys(Registry& registry) {
    registry.setDword("QARN\\DIPSW", "Wifi", 0);
    registry.setDword("QARN\\WirelessPower", "WLANPower", 1);
    registry.setDword("Comm\\SDCCF10G1\\Parms", "DriverVersion", 0x00030105);
    registry.setDword("Comm\\SDCCF10G1\\Parms\\Configs\\GlobalConfig", "suppRunning", 1);
    registry.setString("SOFTWARE\\SDC\\Supplicant", "Driver", "SDCSD40N1");
    // Both adapter names get keys, though DefaultAdapters lists the first alone.
    for (const char* adapter : {"SDCSD40N1", "SDCSD30AG1"}) {
        std::string key = std::string("Comm\\") + adapter + "\\Parms\\TcpIp";
        registry.setDword(key, "EnableDHCP", 1);
        registry.setString(key, "IpAddress", "0.0.0.0");
        registry.setString(key, "SubnetMask", "0.0.0.0");
        registry.setString(key, "DefaultGateway", "");
    }
}

std::vector<NetworkStack::Adapter> DefaultAdapters() { return {{"SDCSD40N1", "0.0.0.0"}}; }

// Members are built in the header's order, so network is handed world before world is constructed:
// its constructor may keep the reference but must not use it.
Device::Device(Start start, std::unique_ptr<Volumes> volumes)
    : network(registry, world),
      files(std::move(volumes)),
      world(registry, air, clock, supplicant) {
    clock.runActionsUnder(&kernel);
    radio.onApplyConfig = [this](int32_t index) { world.applyConfig(index); };
    radio.onSetRadio = [this](uint32_t state) { world.setRadio(state); };
    radio.fillStatus = [this](uint8_t* payload) { world.fillStatus(payload); };
    world.onMediaChange = [this](bool connected) { network.mediaChanged(connected); };
    if (start == Start::DefaultHandheld) {
        InstallDefaultKeys(registry);
        network.adapters = DefaultAdapters();
        air = DefaultAir();
    }
    // Cleared last, so that nothing the setup above counted shows as a change.
    registry.counters = {};
    registry.changeCount = 0;
}

Device::~Device() {
    // A failed exchange overwrites its expected value, hence the local copy. The pointer is
    // cleared when it still names this device; another device set meanwhile stays current.
    Device* self = this;
    current.compare_exchange_strong(self, nullptr);
}

// The match ignores case, and any other name gives null. The node belongs to the device, so
// callers must not delete it.
DeviceNode* Device::node(std::u16string_view name) {
    std::u16string folded = FoldCase(name);
    if (folded == u"SSI1:") return &radio;
    if (folded == u"NDS0:") return &network;
    return nullptr;
}

Device& Current() {
    if (Device* device = current.load()) return *device;
    if (Host* h = host.load()) return h->device();
    std::fputs("simulated handheld: none is in use (no device set, no host installed)\n", stderr);
    std::abort();
}

Device& CurrentForExport() {
    if (Device* device = current.load()) return *device;
    if (Host* h = host.load()) return h->deviceForExport();
    return Current();
}

void Refused(const std::string& why, bool busy) {
    if (Host* h = host.load()) h->refused(why, busy);
}

void SetCurrent(Device* device) { current.store(device); }
void SetHost(Host* h) { host.store(h); }

// A thread outside every export holds nothing of the device (waiting for the lock of the
// profile list before its export begins, say): its blocking calls give nothing up.
void BlockingCall(const std::function<void()>& wait) {
    Host* h = host.load();
    if (h != nullptr && exportsOfThisThread > 0) h->blockingCall(wait);
    else wait();
}

void Sleep(uint32_t milliseconds) {
    Clock& clock = Current().clock;
    if (clock.realTime) BlockingCall([&] { clock.sleep(milliseconds); });
    else clock.sleep(milliseconds);
}

bool StartExport() {
    Host* h = host.load();
    const bool started = h == nullptr || h->startExport();
    // A refused export is not counted and must not be finished, or the depth would go below zero.
    if (started) ++exportsOfThisThread;
    return started;
}

void FinishExport() {
    // Lowered before the host finishes, so a blocking call made during an outermost finishExport
    // simply waits.
    --exportsOfThisThread;
    if (Host* h = host.load()) h->finishExport();
}

}  // namespace sim
