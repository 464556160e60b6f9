// Window classes whose procedure is a plain function of the library. Windows calls a
// WNDPROC; one trampoline stands for all of them and finds the library's procedure by the
// class atom of the window it is called for.
#include "platform/platform.h"
#include "platform/win32/windows_api.h"

namespace platform {
namespace {

struct ClassProcedure {
    ATOM atom;
    WindowProcedure procedure;
};

// The library registers one class; a few slots leave room and need no allocation.
constexpr int kClassSlots = 4;
ClassProcedure classProcedures[kClassSlots];

LRESULT CALLBACK Trampoline(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const ATOM atom = ATOM(::GetClassLongPtrW(window, GCW_ATOM));
    for (const ClassProcedure& slot : classProcedures) {
        if (slot.atom != 0 && slot.atom == atom && slot.procedure != nullptr)
            return slot.procedure(window, message, wParam, lParam);
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

bool RegisterWindowClass(const WindowClass& windowClass) {
    WNDCLASSW attributes{};
    attributes.style = windowClass.style;
    attributes.lpfnWndProc = &Trampoline;
    attributes.cbClsExtra = windowClass.classExtraBytes;
    attributes.cbWndExtra = windowClass.windowExtraBytes;
    attributes.hInstance = static_cast<HINSTANCE>(windowClass.instance);
    attributes.lpszClassName = win32::Wide(windowClass.className);
    const ATOM atom = ::RegisterClassW(&attributes);
    if (atom == 0) return false;
    // The atom of a class unregistered since may come back for this one: its slot is taken
    // over, so that the old procedure is never called for the new class.
    ClassProcedure* slot = nullptr;
    for (ClassProcedure& candidate : classProcedures)
        if (candidate.atom == atom) slot = &candidate;
    for (ClassProcedure& candidate : classProcedures)
        if (slot == nullptr && candidate.atom == 0) slot = &candidate;
    if (slot == nullptr) {
        ::UnregisterClassW(attributes.lpszClassName, attributes.hInstance);
        return false;
    }
    slot->procedure = windowClass.procedure;
    slot->atom = atom;
    return true;
}

std::intptr_t DefaultWindowProcedure(void* window, uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    return ::DefWindowProcW(static_cast<HWND>(window), message, wParam, lParam);
}

}  // namespace platform
