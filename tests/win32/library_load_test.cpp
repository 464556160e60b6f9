// ZN_WLanAPI.dll's start and stop as Windows drives them: DllMain's process attach starts the
// application object, which registers the window class "ZN_WLANDLL"; the detach stops it,
// which writes its one debug line.
#include <algorithm>

#include "portable/platform_test.h"
#include "win32/debug_output_capture.h"
#include "win32/library_under_test.h"

namespace {

constexpr wchar_t kClassName[] = L"ZN_WLANDLL";

class LibraryLoad : public portable::PlatformTest {
protected:
    // The class belongs to no module of the library's choosing: look for it the way any
    // code of the process would.
    static bool ClassRegistered() {
        WNDCLASSEXW attributes{};
        attributes.cbSize = sizeof attributes;
        return ::GetClassInfoExW(::GetModuleHandleW(nullptr), kClassName, &attributes) ||
               ::GetClassInfoExW(win32test::LibraryUnderTest(), kClassName, &attributes) ||
               ::GetClassInfoExW(nullptr, kClassName, &attributes);
    }
    static void ForgetClass() {
        ::UnregisterClassW(kClassName, ::GetModuleHandleW(nullptr));
        ::UnregisterClassW(kClassName, nullptr);
    }
};

TEST_F(LibraryLoad, LoadingRegistersTheWindowClassAndCreatesNoWindow) {
    win32test::UnloadLibraryUnderTest();
    ForgetClass();
    ASSERT_FALSE(ClassRegistered());
    ASSERT_TRUE(win32test::LoadLibraryUnderTest());
    EXPECT_TRUE(ClassRegistered());
    EXPECT_EQ(::FindWindowExW(HWND_MESSAGE, nullptr, kClassName, nullptr), nullptr);
    EXPECT_EQ(::FindWindowW(kClassName, nullptr), nullptr);
}

TEST_F(LibraryLoad, TheClassProcedureIsTheDefaultOne) {
    ASSERT_TRUE(ClassRegistered());
    const HWND window = ::CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // WM_SETTEXT and WM_GETTEXT are the default procedure's own work.
    EXPECT_TRUE(::SetWindowTextW(window, L"probe"));
    wchar_t text[16] = {};
    EXPECT_EQ(::GetWindowTextW(window, text, 16), 5);
    EXPECT_STREQ(text, L"probe");
    ::DestroyWindow(window);
}

TEST_F(LibraryLoad, UnloadingWritesTheExitLineOnce) {
    std::vector<std::u16string> lines;
    {
        win32test::DebugOutputCapture capture;
        win32test::UnloadLibraryUnderTest();
        lines = capture.lines();
    }
    EXPECT_EQ(std::count(lines.begin(), lines.end(), u"----> [ZN_WLANDLL][ExitInstance]\r\n"), 1);
}

TEST_F(LibraryLoad, ExportsWorkWhenTheClassExistsAlready) {
    // A second load finds the class registered; the failed registration changes nothing.
    win32test::UnloadLibraryUnderTest();
    ASSERT_TRUE(ClassRegistered());
    ASSERT_TRUE(win32test::LoadLibraryUnderTest());
    SetDword(u"QARN\\WirelessPower", u"WLANPower", 3);
    uint32_t power = 0;
    EXPECT_EQ(ZNAPIWLAN_GetPower(&power), 1);
    EXPECT_EQ(power, 3u);
    EXPECT_EQ(ZNAPIWLAN_Init(), 1);
}

}  // namespace
