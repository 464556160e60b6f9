// The files of a device folder. The folder holds the radio's keys behind a scrambler whose
// constants ship with the library, so it is kept like a key store: the folder 0700, every
// file 0600 whatever the umask, and no file is ever written or read through a link planted
// in its place. A crash or a full disk leaves either the old file or the new one, never a
// half-written one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace devicefolder {

// No handheld's registry or world description comes near this; a bigger file is refused
// before it is read.
constexpr uint64_t kLargestFolderFile = 16u << 20;

// A temporary file in the same folder, made exclusively (never through a link), written,
// flushed to the disk and renamed over file, mode 0600. On failure the temporary is removed,
// file is as it was, and error names the file.
bool WriteFileAtomically(const std::filesystem::path& file, const std::vector<uint8_t>& bytes, std::string* error);

// The whole content of a regular file of at most kLargestFolderFile bytes, not through a link;
// false with error naming the file when it cannot be read.
bool ReadWholeFile(const std::filesystem::path& file, std::vector<uint8_t>& bytes, std::string* error);

// Makes an empty file (0600) when there is none.
void CreateFileIfMissing(const std::filesystem::path& file);

// Appends one line, making the file (0600) when it is missing.
void AppendLine(const std::filesystem::path& file, const std::string& line);

// The temporaries that WriteFileAtomically leaves when its program is killed halfway. Only
// safe while nobody writes in the folder: under the folder's lock.
void RemoveStaleTemporaries(const std::filesystem::path& folder);

// Makes the folder private to its owner (0700), creating it when missing. tightened (when
// given) says whether it was not private before.
bool MakePrivateFolder(const std::filesystem::path& folder, std::string* error, bool* tightened = nullptr);

}  // namespace devicefolder
