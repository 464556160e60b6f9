// Writes a device folder's file so that a crash or a full disk leaves either the old file or
// the new one, never a half-written one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace devicefolder {

// A temporary file in the same folder, written and flushed to the disk, then renamed over
// file. On failure the temporary is removed, file is as it was, and error names the file.
bool WriteFileAtomically(const std::filesystem::path& file, const std::vector<uint8_t>& bytes, std::string* error);

// The whole content of a file; false with error naming the file when it cannot be read.
bool ReadWholeFile(const std::filesystem::path& file, std::vector<uint8_t>& bytes, std::string* error);

}  // namespace devicefolder
