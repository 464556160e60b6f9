// The start-up of ZN_WLanAPI.dll in the Windows CE flavour when GCC builds it (our cross
// builds for the tests under Wine). That DLL links no C or C++ run-time library but what
// coredll.dll exports, so this file does the little that the run-time's DLL start-up would:
// make the static objects before DllMain sees the process attach, and destroy them, in the
// reverse order, after it has seen the detach. Visual C++ builds for the device use their
// own run-time's start-up instead (_DllMainCRTStartup) and leave this file out.
#include <cstddef>

#include "dll_entry/dll_main.h"

typedef void (*StaticFunction)();

// GNU ld's PE linker script gathers the compiler's constructors of static objects between
// these two symbols: a first word that is a count or -1, the constructors, then a null.
extern "C" StaticFunction __CTOR_LIST__[];

namespace {

// The destructors that the static objects registered as they were made (atexit, as GCC
// arranges for every static object with a destructor). The library has a handful.
const int kExitSlots = 32;
StaticFunction exitFunctions[kExitSlots];
int exitCount = 0;

void MakeStaticObjects() {
    std::size_t count = 0;
    while (__CTOR_LIST__[count + 1] != 0) ++count;
    // The list holds the constructors in reverse order of their files.
    for (std::size_t i = count; i >= 1; --i) __CTOR_LIST__[i]();
}

void DestroyStaticObjects() {
    while (exitCount > 0) exitFunctions[--exitCount]();
}

}  // namespace

extern "C" int atexit(StaticFunction function) {
    if (exitCount == kExitSlots) return -1;
    exitFunctions[exitCount++] = function;
    return 0;
}

extern "C" BOOL WINAPI ZnWlanGccDllStartup(DllModule module, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) MakeStaticObjects();
    const BOOL result = DllMain(module, reason, reserved);
    if (reason == DLL_PROCESS_DETACH || (reason == DLL_PROCESS_ATTACH && !result)) DestroyStaticObjects();
    return result;
}
