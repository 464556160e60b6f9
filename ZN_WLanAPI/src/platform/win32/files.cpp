// Files on the device's volumes ("\Nand\..."), unshared while they are open.
#include "platform/platform.h"
#include "platform/win32/windows_api.h"

#include <sddl.h>

namespace platform {
namespace {

using win32::Wide;

HANDLE Handle(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

bool Opened(HANDLE handle, FileHandle* file) {
    if (handle == INVALID_HANDLE_VALUE) return false;
    *file = reinterpret_cast<FileHandle>(handle);
    return true;
}

// A new file's access list: its owner alone may use it, whatever the folder would pass on.
class OwnerOnly {
public:
    OwnerOnly() {
        if (::ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;FA;;;OW)", SDDL_REVISION_1, &descriptor_,
                                                                   nullptr)) {
            attributes_.nLength = sizeof attributes_;
            attributes_.lpSecurityDescriptor = descriptor_;
            attributes_.bInheritHandle = FALSE;
        }
    }
    ~OwnerOnly() {
        if (descriptor_ != nullptr) ::LocalFree(descriptor_);
    }
    OwnerOnly(const OwnerOnly&) = delete;
    OwnerOnly& operator=(const OwnerOnly&) = delete;

    SECURITY_ATTRIBUTES* attributes() { return descriptor_ != nullptr ? &attributes_ : nullptr; }

private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    SECURITY_ATTRIBUTES attributes_{};
};

}  // namespace

bool FileCreate(const char16_t* path, FileHandle* file) {
    OwnerOnly security;
    return Opened(::CreateFileW(Wide(path), GENERIC_WRITE, 0, security.attributes(), CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr),
                  file);
}

bool FileOpenRead(const char16_t* path, FileHandle* file) {
    return Opened(::CreateFileW(Wide(path), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr),
                  file);
}

bool FileWrite(FileHandle file, const void* data, uint32_t size, uint32_t* written) {
    DWORD bytes = 0;
    const BOOL done = ::WriteFile(Handle(file), data, size, &bytes, nullptr);
    if (written != nullptr) *written = bytes;
    return done != FALSE;
}

bool FileRead(FileHandle file, void* data, uint32_t size, uint32_t* read) {
    DWORD bytes = 0;
    const BOOL done = ::ReadFile(Handle(file), data, size, &bytes, nullptr);
    if (read != nullptr) *read = bytes;
    return done != FALSE;
}

bool FileClose(FileHandle file) {
    // A read-only handle has nothing to flush and refuses the flush; that is no failure.
    const BOOL flushed = ::FlushFileBuffers(Handle(file)) || ::GetLastError() == ERROR_ACCESS_DENIED;
    const BOOL closed = ::CloseHandle(Handle(file));
    return flushed && closed;
}

bool FileReplace(const char16_t* source, const char16_t* target) {
    return ::MoveFileExW(Wide(source), Wide(target), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

bool FileDelete(const char16_t* path) { return ::DeleteFileW(Wide(path)) != FALSE; }

}  // namespace platform
