// A simulated handheld kept in a folder, so that its state lasts from one program to the next:
//   registry.reg  the whole HKEY_LOCAL_MACHINE, in the regedit 5.00 format
//   Nand/         the device's "\Nand" volume
//   device.json   the world around it that the registry does not hold (sim/device_world.h)
//   debug.log     the library's debug output, appended line by line
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "sim/device.h"

namespace devicefolder {

using sim::Device;

// A handheld as it comes before the library first runs, written into dir (created when
// missing). Refused when dir already holds a device.
std::unique_ptr<Device> InitDeviceFolder(const std::filesystem::path& dir, std::string* error);

// The handheld kept in dir; an empty or missing folder gets a fresh one, and a missing
// device.json means the default world. A file with bad content is refused with error naming
// the file and the line, and nothing in the folder is touched.
std::unique_ptr<Device> OpenDeviceFolder(const std::filesystem::path& dir, std::string* error);

// Writes registry.reg atomically.
bool SaveDeviceFolderRegistry(const std::filesystem::path& dir, const Device& device, std::string* error);

}  // namespace devicefolder
