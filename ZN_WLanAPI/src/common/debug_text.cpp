#include "common/debug_text.h"

#include <cstddef>
#include <initializer_list>

#include "platform/platform.h"

namespace znwlan {

void DebugPrintParts(const char16_t* first, const char16_t* second, const char16_t* third) {
    char16_t line[256];
    std::size_t at = 0;
    for (const char16_t* part : {first, second, third})
        for (const char16_t* c = part; c != nullptr && *c != 0 && at + 1 < sizeof line / sizeof line[0]; ++c)
            line[at++] = *c;
    line[at] = 0;
    platform::DebugPrint(line);
}

}  // namespace znwlan
