// The library's application object. It carries no part of the radio service: at start-up
// it registers the window class "ZN_WLANDLL", at shutdown it writes one debug line. The
// platform's class library is not on our platforms, so a small base stands in for it.
#include "api/app_shell.h"

#include "common/debug_text.h"
#include "common/wide_name.h"
#include "platform/platform.h"

namespace znwlan {
namespace {

// What the platform's application base gives a library: a start that may refuse loading
// and an end whose result goes back to the platform. Nothing deletes an application object
// through this base, so its destructor is not virtual: a virtual one would put a deleting
// destructor in the table, and with it operator delete, which the device's DLL would have
// to import from a C++ run-time that its list of imports does not have.
class ApplicationObject {
public:
    virtual bool InitInstance() { return true; }
    virtual int ExitInstance() { return 0; }

protected:
    ~ApplicationObject() {}
};

intptr_t WindowProcedure(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return platform::DefaultWindowProcedure(window, message, wParam, lParam);
}

class WlanDllApp : public ApplicationObject {
public:
    virtual bool InitInstance() {
        ApplicationObject::InitInstance();
        const WideName className("ZN_WLANDLL");
        const platform::WindowClass windowClass = {0, &WindowProcedure, 0, 0, NULL, className};
        // A failed registration (the class may exist already) changes nothing.
        platform::RegisterWindowClass(windowClass);
        return true;
    }

    virtual int ExitInstance() {
        DebugPrintLine("----> [ZN_WLANDLL][ExitInstance]\r\n");
        return ApplicationObject::ExitInstance();
    }
};

// The one application object. Made on first use, so that it exists whatever order the
// platform's start-up and the other static objects of the library are built in.
WlanDllApp& TheApp() {
    static WlanDllApp app;
    return app;
}

}  // namespace

void WlanDllAppStartup() { TheApp().InitInstance(); }
void WlanDllAppShutdown() { TheApp().ExitInstance(); }

}  // namespace znwlan
