// The files of a device folder. The folder holds the radio's keys behind a scrambler whose
// constants ship with the library, so it is kept like a key store: the folder 0700, every
// file 0600 whatever the umask, and no file is ever written or read through a link planted
// in its place. A crash or a full disk leaves either the old file or the new one, never a
// half-written one.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace devicefolder {

// No handheld's registry or world description comes near this; a bigger file is refused
// before it is read.
constexpr uint64_t kLargestFolderFile = 16u << 20;

// debug.log moves to debug.log.1 (one old file kept) once it passes this.
constexpr uint64_t kLargestDebugLog = 1u << 20;

// What a folder entry is when it is not what the folder should hold there, for the one line
// that refuses it: empty for a regular file (a folder) of this user's.
std::string NotAFileOfTheUser(const struct stat& info);
std::string NotAFolderOfTheUser(const struct stat& info);

// A temporary file in the same folder, made exclusively (never through a link), written,
// flushed to the disk and renamed over file, mode 0600. On failure the temporary is removed,
// file is as it was, and error names the file.
bool WriteFileAtomically(const std::filesystem::path& file, const std::vector<uint8_t>& bytes, std::string* error);

// A regular file of this user's of at most kLargestFolderFile bytes, opened for reading, not
// through a link, and looked at before it is read (a fifo planted in its place is refused, not
// waited on): its descriptor and size, or -1 with error naming the file (as shownAs) and what
// is wrong with it; errno is ENOENT when there is no such file. within: the folder's
// descriptor that name is relative to, or AT_FDCWD.
int OpenFileOfTheFolder(int within, const std::filesystem::path& name, const std::filesystem::path& shownAs,
                        uint64_t* size, std::string* error);

// The whole content of such a file; false with error naming the file and what is wrong with it.
bool ReadWholeFile(const std::filesystem::path& file, std::vector<uint8_t>& bytes, std::string* error);

// Makes an empty file (0600) when there is none.
void CreateFileIfMissing(const std::filesystem::path& file);

// Appends one line, making the file (0600) when it is missing; nothing is written to anything
// but a regular file of this user's. Past kLargestDebugLog the file moves to FILE.1.
void AppendLine(const std::filesystem::path& file, const std::string& line);

// The temporaries that WriteFileAtomically leaves when its program is killed halfway. Only
// safe while nobody writes in the folder: under the folder's lock.
void RemoveStaleTemporaries(const std::filesystem::path& folder);

// Makes the folder, and each missing folder above it, 0700 whatever the umask.
bool MakePrivateFolders(const std::filesystem::path& folder, std::string* error);

// A folder that may hold a device: a real folder of this user's that nobody else can write to.
// Read and execute bits of group and others are taken away (tightened says whether there were
// any); the owner's bits are never added, so a folder its owner made read-only stays so.
bool CheckPrivateFolder(const std::filesystem::path& folder, bool followLink, std::string* error,
                        bool* tightened = nullptr);

}  // namespace devicefolder
