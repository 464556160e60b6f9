// libZN_WLanAPI.so as a program loads it, and programs of a test's own to load it in: the
// library keeps its device for the life of the process, so each case runs in a child.
#pragma once

#include <sys/types.h>

#include <functional>

#include "ZN_WLanAPI.h"

namespace testsupport {

// The sixteen exports of one dlopen of the library.
struct LoadedLibrary {
    void* handle = nullptr;
    int32_t (*ActiveConfig)(const ZNWCHAR*);
    int32_t (*AddConfig)(const ZNWCHAR*, const AddConfigInfo*);
    int32_t (*Close)();
    int32_t (*ConnectAP)(const ZNWCHAR*, const ZNWCHAR*, int32_t);
    int32_t (*DeleteConfig)(const ZNWCHAR*);
    int32_t (*ExportConfig)();
    int32_t (*GetAllConfigName)(int32_t*, ConfigNameList*);
    int32_t (*GetCurrentAPInfo)(CurrentApInfo*);
    int32_t (*GetCurrentConfig)(int32_t*, ZNWCHAR*);
    int32_t (*GetPower)(uint32_t*);
    int32_t (*ImportConfig)();
    int32_t (*Init)();
    int32_t (*RadioDisable)();
    int32_t (*RadioEnable)();
    int32_t (*RadioReconnect)();
    int32_t (*SetPower)(uint32_t);
};

// Aborts the program when the library or one of its exports cannot be found.
LoadedLibrary LoadLibrary();

// Runs body in a child process and waits for it; a failed check in the child fails the test.
void AsProgram(const std::function<void()>& body);
// The same without waiting: the child's pid, for a test that waits for it (or kills it) itself.
pid_t StartProgram(const std::function<void()>& body);
// True when the child ended on its own with status 0.
bool EndedWell(pid_t child);

}  // namespace testsupport
