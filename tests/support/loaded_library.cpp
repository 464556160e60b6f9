/*
 * Loads the shared library with its exports bound to typed pointers, and runs test bodies in
 * forked children. AsProgram joins StartProgram and EndedWell; a child's failed checks reach the
 * parent only through its exit status.
 */
#include "support/loaded_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace testsupport {
namespace {

template <class Function>
void Bind(void* handle, const char* name, Function& function) {
    // dlsym returns an untyped address: the cast trusts that the field's signature in
    // LoadedLibrary matches the export.
    void* entry = ::dlsym(handle, name);
    if (entry == nullptr) {
        std::fprintf(stderr, "libZN_WLanAPI.so offers no %s\n", name);
        std::abort();
    }
    function = reinterpret_cast<Function>(entry);
}

}  // namespace

LoadedLibrary LoadLibrary() {
    LoadedLibrary library;
    // RTLD_NOW makes unresolved symbols fail here rather than at a first call; RTLD_LOCAL keeps
    // the library's symbols from resolving those of libraries loaded later.
    library.handle = ::dlopen(ZNWLAN_SHARED_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (library.handle == nullptr) {
        std::fprintf(stderr, "%s\n", ::dlerror());
        std::abort();
    }
    void* h = library.handle;
    Bind(h, "ZNAPIWLAN_ActiveConfig", library.ActiveConfig);
    Bind(h, "ZNAPIWLAN_AddConfig", library.AddConfig);
    Bind(h, "ZNAPIWLAN_Close", library.Close);
    Bind(h, "ZNAPIWLAN_ConnectAP", library.ConnectAP);
    Bind(h, "ZNAPIWLAN_DeleteConfig", library.DeleteConfig);
    Bind(h, "ZNAPIWLAN_ExportConfig", library.ExportConfig);
    Bind(h, "ZNAPIWLAN_GetAllConfigName", library.GetAllConfigName);
    Bind(h, "ZNAPIWLAN_GetCurrentAPInfo", library.GetCurrentAPInfo);
    Bind(h, "ZNAPIWLAN_GetCurrentConfig", library.GetCurrentConfig);
    Bind(h, "ZNAPIWLAN_GetPower", library.GetPower);
    Bind(h, "ZNAPIWLAN_ImportConfig", library.ImportConfig);
    Bind(h, "ZNAPIWLAN_Init", library.Init);
    Bind(h, "ZNAPIWLAN_RadioDisable", library.RadioDisable);
    Bind(h, "ZNAPIWLAN_RadioEnable", library.RadioEnable);
    Bind(h, "ZNAPIWLAN_RadioReconnect", library.RadioReconnect);
    Bind(h, "ZNAPIWLAN_SetPower", library.SetPower);
    return library;
}

pid_t StartProgram(const std::function<void()>& body) {
    // Emptied before the fork, or the child would inherit buffered output and print it a second
    // time.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        // _exit skips the exit handlers copied from the parent and flushes no streams, so the
        // child's messages are flushed here.
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    return child;
}

bool EndedWell(pid_t child) {
    int status = 0;
    // A child killed by a signal fails WIFEXITED, so a crash counts as a failure too.
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void AsProgram(const std::function<void()>& body) {
    const pid_t child = StartProgram(body);
    // A failed fork gives -1, and waitpid would take that as any child.
    ASSERT_GE(child, 0);
    EXPECT_TRUE(EndedWell(child)) << "the program's checks failed (see above)";
}

}  // namespace testsupport
