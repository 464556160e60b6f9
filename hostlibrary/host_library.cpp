// libZN_WLanAPI.so runs the exports on a simulated handheld: the device kept in the folder
// that ZN_WLAN_DEVICE names, which it shares with every other thread and program on that
// folder (each export under the folder's lock, catching up with what others saved, and
// saving what it changed), or without that variable a default handheld of this process's
// own, in memory.
//
// A folder that cannot be used (missing, or a file in it damaged) fails the calls, never the
// caller's process: one line naming the file, the line and the fault goes to standard error
// and to the folder's debug.log, and every export returns its failure result until the
// folder can be used again. Nothing in the folder is written meanwhile. A folder that another
// program holds past the busy timeout (ZN_WLAN_BUSY_TIMEOUT) fails the export likewise, with one
// line naming the holder.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "api/app_shell.h"
#include "devicefolder/device_host.h"

namespace {

std::filesystem::path FolderNamed() {
    const char* folder = std::getenv("ZN_WLAN_DEVICE");
    return folder != nullptr ? std::filesystem::path(folder) : std::filesystem::path();
}

// Installed while the library loads, before the application object below starts. Never
// destroyed: a program may exit, or return from main, while its other threads are still
// calling the library, and each of their calls needs the host until the process is gone.
struct Host {
    devicefolder::DeviceHost device{FolderNamed()};
    Host() {
        device.onFault = [this](const std::string& error) {
            const std::string line = "libZN_WLanAPI: " + error;
            std::fprintf(stderr, "%s\n", line.c_str());
            device.appendToLog(line);
        };
        device.install();
    }
};
Host* const host = new Host;

// What the platform's library start-up does on the device: the application object starts
// when a process loads the library and stops when it unloads it. After the host, so that
// the device is there for it. As the program ends, the exports inside the folder finish
// (each saves what it confirmed) and no new one starts.
struct ApplicationLifetime {
    ApplicationLifetime() { znwlan::WlanDllAppStartup(); }
    ~ApplicationLifetime() {
        znwlan::WlanDllAppShutdown();
        host->device.close();
    }
} applicationLifetime;

}  // namespace
