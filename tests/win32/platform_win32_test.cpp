// What the Windows seam adds to the Win32 calls: the access rights it asks for, the device
// namespace it opens drivers in, the window procedure trampolines, the debug print, the
// replace of a file and the adapter list. In the Windows CE flavour the same tests run over
// the test coredll.dll.
#include <string>
#include <vector>

#include "portable/platform_test.h"
#include "win32/debug_output_capture.h"
#include "win32/library_under_test.h"

#include <iphlpapi.h>

namespace {

class Win32Seam : public portable::PlatformTest {};

// Desktop Windows enforces the access mask of an open, so a key opened for queries refuses
// changes there. Windows CE supports no mask (the library passes 0): such a key takes them.
TEST_F(Win32Seam, KeysOpenedForQueryRefuseChangesOnTheDesktopOnly) {
#ifdef ZNWLAN_WINDOWS_CE
    const long refused = platform::kSuccess;
#else
    const long refused = platform::kAccessDenied;
#endif
    SetDword(u"QARN\\WirelessPower", u"WLANPower", 1);
    const uint8_t word[4] = {2, 0, 0, 0};
    platform::RegKey key = 0;
    ASSERT_EQ(platform::RegOpenKey(L"QARN\\WirelessPower", platform::KeyAccess::Query, &key), platform::kSuccess);
    uint32_t size = 4;
    uint8_t read[4];
    EXPECT_EQ(platform::RegQueryValue(key, L"WLANPower", nullptr, read, &size), platform::kSuccess);
    EXPECT_EQ(platform::RegSetValue(key, L"WLANPower", platform::kRegDword, word, 4), refused);
    EXPECT_EQ(platform::RegDeleteValue(key, L"WLANPower"), refused);
    platform::RegCloseKey(key);
    ASSERT_EQ(platform::RegOpenKey(L"QARN\\WirelessPower", platform::KeyAccess::All, &key), platform::kSuccess);
    EXPECT_EQ(platform::RegSetValue(key, L"WLANPower", platform::kRegDword, word, 4), platform::kSuccess);
    platform::RegCloseKey(key);
    EXPECT_EQ(Dword(u"QARN\\WirelessPower", u"WLANPower"), 2u);
}

TEST_F(Win32Seam, DeletingAnEmptyPathIsRefused) {
    SetDword(u"QARN\\DIPSW", u"Wifi", 0);
    EXPECT_EQ(platform::RegDeleteKey(L""), platform::kAccessDenied);
    EXPECT_EQ(platform::RegDeleteKey(nullptr), platform::kAccessDenied);
    EXPECT_EQ(Dword(u"QARN\\DIPSW", u"Wifi"), 0u);
}

TEST_F(Win32Seam, DriverNamesOpenInTheDeviceNamespaceAndCreateNoFile) {
    // No radio driver here: the opens fail, and no file named after the device appears in
    // the current folder, even for an open that would create one.
    ::SetCurrentDirectoryW(L"C:\\Nand");
    platform::DeviceHandle device = 0;
    EXPECT_FALSE(platform::DeviceOpen(L"SSI1:", platform::DeviceShare::ReadWrite,
                                      platform::DeviceDisposition::OpenExisting, &device));
    EXPECT_FALSE(platform::DeviceOpen(L"NDS0:", platform::DeviceShare::None, platform::DeviceDisposition::OpenAlways,
                                      &device));
    for (const wchar_t* name : {L"SSI1", L"SSI1:", L"NDS0", L"NDS0:"})
        EXPECT_EQ(::GetFileAttributesW(name), INVALID_FILE_ATTRIBUTES) << name;
    ::SetCurrentDirectoryW(L"C:\\");
}

// A file's bytes through the seam; false when the file cannot be written.
bool PutBytes(const wchar_t* path, const std::string& bytes) {
    platform::FileHandle file = 0;
    if (!platform::FileCreate(path, &file)) return false;
    uint32_t written = 0;
    const bool done = platform::FileWrite(file, bytes.data(), uint32_t(bytes.size()), &written);
    return platform::FileClose(file) && done && written == bytes.size();
}

std::string Content(const wchar_t* path) {
    platform::FileHandle file = 0;
    if (!platform::FileOpenRead(path, &file)) return "(none)";
    char bytes[16];
    uint32_t got = 0;
    platform::FileRead(file, bytes, sizeof bytes, &got);
    platform::FileClose(file);
    return std::string(bytes, got);
}

// A replace that cannot take the target's place (another program has it open, unshared)
// fails and leaves both files as they were: on Windows CE, where the replace is a delete and
// a move, the delete is refused before anything changes.
TEST_F(Win32Seam, AReplaceOntoATargetHeldOpenChangesNeitherFile) {
    ASSERT_TRUE(PutBytes(L"\\Nand\\target.cfg", "old\n"));
    ASSERT_TRUE(PutBytes(L"\\Nand\\target.cfg.new", "new\n"));
    platform::FileHandle held = 0;
    ASSERT_TRUE(platform::FileOpenRead(L"\\Nand\\target.cfg", &held));
    EXPECT_FALSE(platform::FileReplace(L"\\Nand\\target.cfg.new", L"\\Nand\\target.cfg"));
    platform::FileClose(held);
    EXPECT_EQ(Content(L"\\Nand\\target.cfg"), "old\n");
    EXPECT_EQ(Content(L"\\Nand\\target.cfg.new"), "new\n");
    EXPECT_TRUE(platform::FileReplace(L"\\Nand\\target.cfg.new", L"\\Nand\\target.cfg"));
    EXPECT_EQ(Content(L"\\Nand\\target.cfg"), "new\n");
}

// A debug text arrives as it was given: never taken as a format ("%" stays), whole, and on
// Windows CE in pieces that the kernel debug print's buffer of fewer than 128 units takes.
TEST_F(Win32Seam, ADebugTextOfAnyLengthArrivesWholeAndUnformatted) {
    std::wstring text = L"100% of %s and %d: ";
    while (text.size() < 300) text += L"0123456789";
    text += L"\r\n";
    std::vector<std::u16string> lines;
    {
        win32test::DebugOutputCapture capture;
        platform::DebugPrint(text.c_str());
        lines = capture.lines();
    }
    std::u16string joined;
    for (const std::u16string& line : lines) {
        joined += line;
#ifdef ZNWLAN_WINDOWS_CE
        EXPECT_LT(line.size(), 128u);
#endif
    }
    EXPECT_EQ(joined, std::u16string(text.begin(), text.end()));
}

struct Recorded {
    void* window = nullptr;
    uint32_t message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    int calls = 0;
};
Recorded recorded;

constexpr uint32_t kProbe = WM_USER + 17;

std::intptr_t RecordingProcedure(void* window, uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (message != kProbe) return platform::DefaultWindowProcedure(window, message, wParam, lParam);
    recorded = {window, message, wParam, lParam, recorded.calls + 1};
    return 4242;
}

TEST_F(Win32Seam, WindowProcedureGetsEveryArgumentAndItsResultGoesBack) {
    const platform::WindowClass windowClass{0, &RecordingProcedure, 0, 0, nullptr, L"ZNWlanTestClass"};
    ASSERT_TRUE(platform::RegisterWindowClass(windowClass));
    EXPECT_FALSE(platform::RegisterWindowClass(windowClass));  // exists already
    const HWND window =
        ::CreateWindowExW(0, L"ZNWlanTestClass", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);

    recorded = {};
    EXPECT_EQ(::SendMessageW(window, kProbe, 7, -9), 4242);
    EXPECT_EQ(recorded.window, window);
    EXPECT_EQ(recorded.wParam, 7u);
    EXPECT_EQ(recorded.lParam, -9);
    EXPECT_EQ(recorded.calls, 1);

    // One posted message: taken, translated and dispatched once; then the queue is empty.
    MSG stale;
    while (::PeekMessageW(&stale, nullptr, 0, 0, PM_REMOVE)) {
    }
    ASSERT_TRUE(::PostMessageW(window, kProbe, 1, 2));
    EXPECT_TRUE(platform::DispatchOnePendingMessage());
    EXPECT_EQ(recorded.calls, 2);
    EXPECT_EQ(recorded.lParam, 2);
    EXPECT_FALSE(platform::DispatchOnePendingMessage());

    ::DestroyWindow(window);
    ::UnregisterClassW(L"ZNWlanTestClass", nullptr);
}

TEST_F(Win32Seam, AdapterListKeepsToTheCallersBuffer) {
    platform::AdapterAddress adapters[8];
    std::size_t count = 99;
    const long none = platform::ListAdapters(0, adapters, 8, &count);
    EXPECT_TRUE(none == platform::kBufferOverflow || none == platform::kNoData) << none;
    EXPECT_EQ(count, 99u);

    ULONG needed = 0;
    if (::GetAdaptersInfo(nullptr, &needed) != ERROR_BUFFER_OVERFLOW) GTEST_SKIP() << "this machine has no adapter";
    ASSERT_EQ(platform::ListAdapters(needed, adapters, 1, &count), platform::kSuccess);
    EXPECT_EQ(count, 1u);
    EXPECT_NE(adapters[0].name[0], 0);
    EXPECT_EQ(adapters[0].name[sizeof adapters[0].name - 1], 0);
    EXPECT_EQ(adapters[0].ipAddress[sizeof adapters[0].ipAddress - 1], 0);
    EXPECT_EQ(platform::ListAdapters(needed - 1, adapters, 8, &count), platform::kBufferOverflow);
}

// The library asks the IP helper for its list in 3000 bytes, as on the handheld, whose 32-bit
// IP helper lays each adapter out in 640 bytes: four adapters fit, a fifth does not. 32-bit
// Windows has the device's entry; 64-bit Windows, with its wider pointers, takes 704 bytes.
TEST_F(Win32Seam, TheDevicesThreeThousandBytesHoldFourAdapterEntries) {
    constexpr std::size_t kDeviceBytes = 3000;
    EXPECT_EQ(sizeof(IP_ADAPTER_INFO), sizeof(void*) == 4 ? 640u : 704u);
    EXPECT_EQ(kDeviceBytes / sizeof(IP_ADAPTER_INFO), 4u);

    // This machine's list, read whole and read into the device's 3000 bytes.
    ULONG needed = 0;
    if (::GetAdaptersInfo(nullptr, &needed) != ERROR_BUFFER_OVERFLOW) GTEST_SKIP() << "this machine has no adapter";
    std::vector<IP_ADAPTER_INFO> whole(needed / sizeof(IP_ADAPTER_INFO) + 1);
    ULONG length = ULONG(whole.size() * sizeof(IP_ADAPTER_INFO));
    ASSERT_EQ(::GetAdaptersInfo(whole.data(), &length), ERROR_SUCCESS);
    std::vector<std::string> names;
    for (const IP_ADAPTER_INFO* adapter = whole.data(); adapter != nullptr; adapter = adapter->Next)
        names.emplace_back(adapter->AdapterName);
    const std::size_t adapters = names.size();
    EXPECT_GE(needed, adapters * sizeof(IP_ADAPTER_INFO));

    platform::AdapterAddress listed[8];
    std::size_t count = 0;
    const long result = platform::ListAdapters(kDeviceBytes, listed, 8, &count);
    if (needed <= kDeviceBytes) {
        EXPECT_EQ(result, platform::kSuccess);
        EXPECT_EQ(count, adapters);
        EXPECT_LE(count, 4u);
        for (std::size_t i = 0; i < count && i < adapters; ++i) EXPECT_EQ(listed[i].name, names[i]);
    } else {
        EXPECT_EQ(result, platform::kBufferOverflow) << adapters << " adapters need " << needed << " bytes";
    }
}


// The profile lock's mutex as the seam waits for it. A holder that ended without releasing it
// hands it on: the next waiter holds it.
unsigned long __stdcall TakeAndEnd(void* name) {
    platform::MutexHandle mutex = 0;
    return platform::MutexOpen(static_cast<const wchar_t*>(name), &mutex) && platform::MutexWait(mutex) ? 0 : 1;
}

TEST(MutexWaits, AMutexWhoseHolderEndedIsTheNextWaiters) {
    const wchar_t* name = L"ZNWlanTest abandoned mutex";
    HANDLE taker = ::CreateThread(NULL, 0, TakeAndEnd, const_cast<wchar_t*>(name), 0, NULL);
    ASSERT_NE(taker, HANDLE(NULL));
    ASSERT_EQ(::WaitForSingleObject(taker, INFINITE), WAIT_OBJECT_0);
    DWORD took = 1;
    ::GetExitCodeThread(taker, &took);
    ::CloseHandle(taker);
    ASSERT_EQ(took, 0u);  // the thread held it when it ended
    platform::MutexHandle abandoned = 0;
    ASSERT_TRUE(platform::MutexOpen(name, &abandoned));
    EXPECT_TRUE(platform::MutexWait(abandoned));
    platform::MutexRelease(abandoned);
}

// One that another thread keeps does not keep a waiter forever: the wait gives up. It waits out
// the 10 s bound, so it runs as a test of its own, in the device's flavour only (the desktop
// flavours wait the same way).
struct Holder {
    HANDLE held, release;
    const wchar_t* name;
};
unsigned long __stdcall HoldUntilReleased(void* argument) {
    Holder& holder = *static_cast<Holder*>(argument);
    platform::MutexHandle mutex = 0;
    if (!platform::MutexOpen(holder.name, &mutex) || !platform::MutexWait(mutex)) return 1;
    ::SetEvent(holder.held);
    ::WaitForSingleObject(holder.release, INFINITE);
    platform::MutexRelease(mutex);
    return 0;
}

TEST(MutexBound, AMutexKeptByAnotherThreadEndsTheWait) {
    Holder holder = {::CreateEventW(NULL, TRUE, FALSE, NULL), ::CreateEventW(NULL, TRUE, FALSE, NULL),
                     L"ZNWlanTest held mutex"};
    HANDLE keeper = ::CreateThread(NULL, 0, HoldUntilReleased, &holder, 0, NULL);
    ASSERT_NE(keeper, HANDLE(NULL));
    ASSERT_EQ(::WaitForSingleObject(holder.held, INFINITE), WAIT_OBJECT_0);
    platform::MutexHandle kept = 0;
    ASSERT_TRUE(platform::MutexOpen(holder.name, &kept));
    EXPECT_FALSE(platform::MutexWait(kept));
    ::SetEvent(holder.release);
    ::WaitForSingleObject(keeper, INFINITE);
    // Released, it is anyone's again.
    EXPECT_TRUE(platform::MutexWait(kept));
    platform::MutexRelease(kept);
    ::CloseHandle(keeper);
    ::CloseHandle(holder.held);
    ::CloseHandle(holder.release);
}

}  // namespace
