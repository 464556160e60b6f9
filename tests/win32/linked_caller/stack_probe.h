// What a caller in the Windows API's convention relies on, made visible. Such a caller (the
// header's __stdcall declarations, a .NET DllImport with its default convention) pushes the
// arguments right to left and leaves it to the callee to remove them on return; a callee that
// does not (__cdecl) leaves the caller's stack pointer off by the arguments' bytes, and the
// caller reads its locals and its return address from the wrong place from then on.
#pragma once

#include <cstdint>

#if defined(__i386__)

namespace win32test {

// Pushes count 32-bit arguments right to left and calls entry, as such a caller does; returns
// the callee's result and stores how many bytes of the stack the callee removed.
extern "C" int32_t ZnCallPushingArguments(const void* entry, const uint32_t* arguments, uint32_t count,
                                          uint32_t* bytesRemoved);

}  // namespace win32test

#endif
