// Window classes whose procedure is a plain function of the library. Windows calls a
// WNDPROC; each class gets a trampoline of its own that calls the library's procedure. The
// trampoline knows its procedure by its slot, so no class lookup is needed (Windows CE has
// no GetClassLongPtrW).
#include "platform/platform.h"
#include "platform/win32/windows_api.h"

namespace platform {
namespace {

struct ClassProcedure {
    ATOM atom;
    WindowProcedure procedure;
};

// The library registers one class; a few slots leave room and need no allocation.
const int kClassSlots = 4;
ClassProcedure classProcedures[kClassSlots];

template <int Slot>
LRESULT CALLBACK Trampoline(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const WindowProcedure procedure = classProcedures[Slot].procedure;
    if (procedure == NULL) return ::DefWindowProcW(window, message, wParam, lParam);
    return procedure(window, message, wParam, lParam);
}

const WNDPROC trampolines[kClassSlots] = {&Trampoline<0>, &Trampoline<1>, &Trampoline<2>, &Trampoline<3>};

int FreeSlot() {
    for (int slot = 0; slot < kClassSlots; ++slot)
        if (classProcedures[slot].atom == 0) return slot;
    return -1;
}

}  // namespace

bool RegisterWindowClass(const WindowClass& windowClass) {
    const int slot = FreeSlot();
    if (slot < 0) return false;
    WNDCLASSW attributes;
    attributes.style = windowClass.style;
    attributes.lpfnWndProc = trampolines[slot];
    attributes.cbClsExtra = windowClass.classExtraBytes;
    attributes.cbWndExtra = windowClass.windowExtraBytes;
    attributes.hInstance = static_cast<HINSTANCE>(windowClass.instance);
    attributes.hIcon = NULL;
    attributes.hCursor = NULL;
    attributes.hbrBackground = NULL;
    attributes.lpszMenuName = NULL;
    attributes.lpszClassName = windowClass.className;
    // The procedure is in place before the class exists, so that no window of it meets an
    // empty slot.
    classProcedures[slot].procedure = windowClass.procedure;
    const ATOM atom = ::RegisterClassW(&attributes);
    if (atom == 0) {
        classProcedures[slot].procedure = NULL;
        return false;
    }
    // Atoms are unique among the classes that exist: a slot that holds this atom belongs to a
    // class unregistered since, and is free again.
    for (int other = 0; other < kClassSlots; ++other) {
        if (other != slot && classProcedures[other].atom == atom) {
            classProcedures[other].atom = 0;
            classProcedures[other].procedure = NULL;
        }
    }
    classProcedures[slot].atom = atom;
    return true;
}

intptr_t DefaultWindowProcedure(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return ::DefWindowProcW(static_cast<HWND>(window), message, wParam, lParam);
}

}  // namespace platform
