// libZN_WLanAPI.so runs the exports on a simulated handheld of its own, made when the
// first export needs it: the device kept in the folder that ZN_WLAN_DEVICE names, or without
// that variable a default handheld in memory. A folder device's registry.reg is rewritten
// after every export that changed the registry, so that the next program finds it so.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "api/app_shell.h"
#include "sim/device.h"
#include "devicefolder/device_folder.h"

namespace {

struct HostDevice {
    std::filesystem::path folder;  // empty: the embedded default
    std::unique_ptr<sim::Device> device;
    uint64_t savedChanges = 0;
};

HostDevice OpenHostDevice() {
    HostDevice host;
    const char* folder = std::getenv("ZN_WLAN_DEVICE");
    if (folder == nullptr || *folder == '\0') {
        host.device = std::make_unique<sim::Device>();
        return host;
    }
    host.folder = folder;
    std::string error;
    host.device = devicefolder::OpenDeviceFolder(host.folder, &error);
    if (!host.device) {
        // Running on some other device than the one asked for would be worse than stopping.
        std::fprintf(stderr, "libZN_WLanAPI: %s\n", error.c_str());
        std::abort();
    }
    return host;
}

HostDevice& Host() {
    static HostDevice host = OpenHostDevice();
    return host;
}

sim::Device& ProvideDevice() { return *Host().device; }

void SaveChangedRegistry(sim::Device& device) {
    HostDevice& host = Host();
    if (host.folder.empty() || &device != host.device.get() || device.registry.changeCount == host.savedChanges) return;
    std::string error;
    if (devicefolder::SaveDeviceFolderRegistry(host.folder, device, &error)) {
        host.savedChanges = device.registry.changeCount;
    } else {
        // The export's own result stands; the next export that finds the change unsaved tries again.
        std::fprintf(stderr, "libZN_WLanAPI: %s\n", error.c_str());
    }
}

struct InstallProvider {
    InstallProvider() {
        sim::SetProvider(&ProvideDevice);
        sim::SetExportHook(&SaveChangedRegistry);
    }
} installProvider;

// What the platform's library start-up does on the device: the application object starts
// when a process loads the library and stops when it unloads it. After installProvider, so
// that the device is there for it.
struct ApplicationLifetime {
    ApplicationLifetime() { znwlan::WlanDllAppStartup(); }
    ~ApplicationLifetime() { znwlan::WlanDllAppShutdown(); }
} applicationLifetime;

}  // namespace
