// Files on the device's volumes ("\Nand\..."), unshared while they are open.
#include "platform/platform.h"
#include "platform/win32/windows_api.h"

namespace platform {
namespace {

using win32::Wide;

HANDLE Handle(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

bool Opened(HANDLE handle, FileHandle* file) {
    if (handle == INVALID_HANDLE_VALUE) return false;
    *file = reinterpret_cast<FileHandle>(handle);
    return true;
}

// A new file's access list: the user the process runs as alone may use it, whatever the
// folder would pass on. Without a token to tell the user, the folder's list applies.
class OwnerOnly {
public:
    OwnerOnly() {
        HANDLE token = nullptr;
        if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return;
        DWORD length = 0;
        const BOOL known = ::GetTokenInformation(token, TokenUser, user_, sizeof user_, &length);
        ::CloseHandle(token);
        if (!known) return;
        const PSID sid = reinterpret_cast<TOKEN_USER*>(user_)->User.Sid;
        auto* list = reinterpret_cast<ACL*>(acl_);
        if (!::InitializeAcl(list, sizeof acl_, ACL_REVISION) ||
            !::AddAccessAllowedAce(list, ACL_REVISION, FILE_ALL_ACCESS, sid) ||
            !::InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) ||
            !::SetSecurityDescriptorDacl(&descriptor_, TRUE, list, FALSE) ||
            !::SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
            return;
        attributes_.nLength = sizeof attributes_;
        attributes_.lpSecurityDescriptor = &descriptor_;
        attributes_.bInheritHandle = FALSE;
        ready_ = true;
    }
    // The descriptor points into the object itself.
    OwnerOnly(const OwnerOnly&) = delete;
    OwnerOnly& operator=(const OwnerOnly&) = delete;

    SECURITY_ATTRIBUTES* attributes() { return ready_ ? &attributes_ : nullptr; }

private:
    alignas(TOKEN_USER) BYTE user_[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE] = {};
    alignas(ACL) BYTE acl_[sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + SECURITY_MAX_SID_SIZE] = {};
    SECURITY_DESCRIPTOR descriptor_{};
    SECURITY_ATTRIBUTES attributes_{};
    bool ready_ = false;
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
