// The registry of a device folder as a .reg text file in the regedit 5.00 format, the form
// in which registry dumps of real devices are exchanged. Every key is written under
// [HKEY_LOCAL_MACHINE\...].
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "sim/registry.h"

namespace devicefolder {

using sim::Registry;

// Parses the bytes of a .reg file (UTF-16LE with its byte-order mark, as regedit writes,
// or UTF-8) into registry. On a malformed file returns false with error set to a message
// naming the line ("line 12: ..."), and leaves registry as it was.
bool ParseRegFile(std::string_view bytes, Registry& registry, std::string* error);
// The regedit 5.00 text of the whole registry, as UTF-16LE with its byte-order mark.
std::vector<uint8_t> FormatRegFile(const Registry& registry);

// Reads a file; the error names the file and the line.
bool LoadRegFile(const std::filesystem::path& file, Registry& registry, std::string* error);
// Writes atomically: a temporary file in the same folder, then a rename over the old one.
bool SaveRegFile(const std::filesystem::path& file, const Registry& registry, std::string* error);

}  // namespace devicefolder
