// What a device folder holds, for a test to compare before and after: every file with its
// mode and bytes, and the registry its registry.reg loads as.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "sim/registry.h"

namespace testsupport {

// Relative path -> "mode bytes" (or "mode <folder>") for everything under folder.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder);
sim::Registry SavedRegistry(const std::filesystem::path& dir);

}  // namespace testsupport
