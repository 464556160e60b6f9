#include "devicefolder/device_folder.h"

#include <cstdio>
#include <utility>

#include "devicefolder/atomic_file.h"
#include "devicefolder/device_world.h"
#include "devicefolder/reg_file.h"

namespace devicefolder {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRegistryFile = "registry.reg";
constexpr const char* kWorldFile = "device.json";
constexpr const char* kDebugLog = "debug.log";

std::nullptr_t Refuse(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
    return nullptr;
}

// Each line goes to the disk as it comes, so that the log of a program that dies is complete.
void AppendToLog(const fs::path& log, const std::string& line) {
    std::FILE* file = std::fopen(log.c_str(), "ab");
    if (file == nullptr) return;
    std::fputs(line.c_str(), file);
    if (line.empty() || line.back() != '\n') std::fputc('\n', file);
    std::fclose(file);
}

std::unique_ptr<Device> MakeDevice(const fs::path& dir, Registry& registry, const DeviceWorld& world) {
    auto device = std::make_unique<Device>(Device::Start::DefaultHandheld, dir);
    std::swap(device->registry.root(), registry.root());
    ApplyWorld(world, *device);
    device->debugSink = [log = dir / kDebugLog](const std::string& line) { AppendToLog(log, line); };
    return device;
}

std::unique_ptr<Device> Open(const fs::path& dir, std::string* error) {
    if (fs::exists(dir) && !fs::is_directory(dir)) return Refuse(error, dir.string() + ": not a folder");
    if (!fs::exists(dir) || fs::is_empty(dir)) return InitDeviceFolder(dir, error);
    DeviceWorld world;
    const fs::path worldFile = dir / kWorldFile;
    if (fs::exists(worldFile)) {
        std::vector<uint8_t> bytes;
        std::string why;
        if (!ReadWholeFile(worldFile, bytes, error)) return nullptr;
        if (!ParseDeviceJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), world, &why))
            return Refuse(error, worldFile.string() + ": " + why);
    }
    Registry registry;
    const fs::path registryFile = dir / kRegistryFile;
    if (!fs::exists(registryFile)) {
        InstallDefaultKeys(registry);
    } else if (!LoadRegFile(registryFile, registry, error)) {
        return nullptr;
    }
    return MakeDevice(dir, registry, world);
}

std::unique_ptr<Device> Init(const fs::path& dir, std::string* error) {
    for (const char* name : {kRegistryFile, kWorldFile}) {
        if (fs::exists(dir / name)) return Refuse(error, (dir / name).string() + ": the folder already holds a device");
    }
    fs::create_directories(dir / "Nand");
    const DeviceWorld world;
    const std::string json = FormatDeviceJson(world);
    Registry registry;
    InstallDefaultKeys(registry);
    if (!WriteFileAtomically(dir / kWorldFile, std::vector<uint8_t>(json.begin(), json.end()), error)) return nullptr;
    if (std::FILE* log = std::fopen((dir / kDebugLog).c_str(), "ab")) std::fclose(log);
    if (!SaveRegFile(dir / kRegistryFile, registry, error)) return nullptr;
    return MakeDevice(dir, registry, world);
}

}  // namespace

std::unique_ptr<Device> InitDeviceFolder(const fs::path& dir, std::string* error) {
    try {
        return Init(dir, error);
    } catch (const std::exception& failure) {
        return Refuse(error, dir.string() + ": " + failure.what());
    }
}

std::unique_ptr<Device> OpenDeviceFolder(const fs::path& dir, std::string* error) {
    try {
        return Open(dir, error);
    } catch (const std::exception& failure) {
        return Refuse(error, dir.string() + ": " + failure.what());
    }
}

bool SaveDeviceFolderRegistry(const fs::path& dir, const Device& device, std::string* error) {
    return SaveRegFile(dir / kRegistryFile, device.registry, error);
}

}  // namespace devicefolder
