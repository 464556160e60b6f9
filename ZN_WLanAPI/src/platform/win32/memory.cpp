// Working memory from the C run-time, which coredll.dll holds on Windows CE.
#include <cstdlib>

#include "platform/platform.h"

namespace platform {

void* MemoryAllocate(std::size_t bytes) { return std::malloc(bytes); }
void MemoryFree(void* block) { std::free(block); }

}  // namespace platform
