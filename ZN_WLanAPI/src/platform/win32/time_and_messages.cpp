// Waiting, and the calling thread's window messages while it waits.
#include "platform/platform.h"
#include "platform/win32/windows_api.h"

namespace platform {

void Sleep(uint32_t milliseconds) { ::Sleep(milliseconds); }

bool DispatchOnePendingMessage() {
    MSG message;
    if (!::PeekMessageW(&message, NULL, 0, 0, PM_REMOVE)) return false;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
    return true;
}

}  // namespace platform
