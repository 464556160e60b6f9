// Files on the device's volumes ("\Nand\..."), unshared while they are open.
#include <cstring>

#include "platform/platform.h"
#include "platform/win32/windows_api.h"

namespace platform {
namespace {

HANDLE Handle(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

bool Opened(HANDLE handle, FileHandle* file) {
    if (handle == INVALID_HANDLE_VALUE) return false;
    *file = reinterpret_cast<FileHandle>(handle);
    return true;
}

#ifdef _WIN32_WCE

// Windows CE keeps no access lists on files: a new file gets no security attributes.
class OwnerOnly {
public:
    SECURITY_ATTRIBUTES* attributes() { return NULL; }
};

#else

// A new file's access list: the user the process runs as alone may use it, whatever the
// folder would pass on. Without a token to tell the user, the folder's list applies.
class OwnerOnly {
public:
    OwnerOnly() : ready_(false) {
        std::memset(&user_, 0, sizeof user_);
        std::memset(&acl_, 0, sizeof acl_);
        std::memset(&descriptor_, 0, sizeof descriptor_);
        std::memset(&attributes_, 0, sizeof attributes_);
        HANDLE token = NULL;
        if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return;
        DWORD length = 0;
        const BOOL known = ::GetTokenInformation(token, TokenUser, user_.bytes, sizeof user_.bytes, &length);
        ::CloseHandle(token);
        if (!known) return;
        const PSID sid = user_.user.User.Sid;
        if (!::InitializeAcl(&acl_.list, sizeof acl_.bytes, ACL_REVISION) ||
            !::AddAccessAllowedAce(&acl_.list, ACL_REVISION, FILE_ALL_ACCESS, sid) ||
            !::InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) ||
            !::SetSecurityDescriptorDacl(&descriptor_, TRUE, &acl_.list, FALSE) ||
            !::SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
            return;
        attributes_.nLength = sizeof attributes_;
        attributes_.lpSecurityDescriptor = &descriptor_;
        attributes_.bInheritHandle = FALSE;
        ready_ = true;
    }

    SECURITY_ATTRIBUTES* attributes() { return ready_ ? &attributes_ : NULL; }

private:
    // The descriptor points into the object itself.
    OwnerOnly(const OwnerOnly&);
    OwnerOnly& operator=(const OwnerOnly&);

    union {
        TOKEN_USER user;
        BYTE bytes[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    } user_;
    union {
        ACL list;
        BYTE bytes[sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + SECURITY_MAX_SID_SIZE];
    } acl_;
    SECURITY_DESCRIPTOR descriptor_;
    SECURITY_ATTRIBUTES attributes_;
    bool ready_;
};

#endif

}  // namespace

bool FileCreate(const WideChar* path, FileHandle* file) {
    OwnerOnly security;
    return Opened(::CreateFileW(path, GENERIC_WRITE, 0, security.attributes(), CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                NULL),
                  file);
}

bool FileOpenRead(const WideChar* path, FileHandle* file) {
    return Opened(::CreateFileW(path, GENERIC_READ, 0, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL), file);
}

bool FileWrite(FileHandle file, const void* data, uint32_t size, uint32_t* written) {
    DWORD bytes = 0;
    const BOOL done = ::WriteFile(Handle(file), data, size, &bytes, NULL);
    if (written != NULL) *written = bytes;
    return done != FALSE;
}

bool FileRead(FileHandle file, void* data, uint32_t size, uint32_t* read) {
    DWORD bytes = 0;
    const BOOL done = ::ReadFile(Handle(file), data, size, &bytes, NULL);
    if (read != NULL) *read = bytes;
    return done != FALSE;
}

bool FileClose(FileHandle file) {
    // A read-only handle has nothing to flush and refuses the flush; that is no failure.
    const BOOL flushed = ::FlushFileBuffers(Handle(file)) || ::GetLastError() == ERROR_ACCESS_DENIED;
    const BOOL closed = ::CloseHandle(Handle(file));
    return flushed && closed;
}

#ifdef _WIN32_WCE

// Windows CE has no MoveFileExW, and its MoveFileW refuses an existing target;
// DeleteAndRenameFile, which replaces in one step, works on the RAM object store only, not
// on a flash volume such as "\Nand". So the old target is deleted, then the source takes its
// name. Between the two steps the target's name holds no file and the source, complete and
// closed, still has its own name; a power loss there leaves the new file under the source's
// name alone. A target that cannot be deleted (open in another program) stays as it was,
// and so does the source.
bool FileReplace(const WideChar* source, const WideChar* target) {
    if (!::DeleteFileW(target) && ::GetLastError() != ERROR_FILE_NOT_FOUND) return false;
    return ::MoveFileW(source, target) != FALSE;
}

#else

bool FileReplace(const WideChar* source, const WideChar* target) {
    return ::MoveFileExW(source, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

#endif

bool FileDelete(const WideChar* path) { return ::DeleteFileW(path) != FALSE; }

}  // namespace platform
