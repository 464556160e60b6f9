// The fixture of the portable suites. The test files of this folder build twice: into the
// host's test binary, over a fresh simulated handheld, and into the Windows test program,
// over the real registry and a freshly loaded ZN_WLanAPI.dll, run under Wine. What they
// find must be the same on both.
//
// Each test starts with:
// - an empty HKEY_LOCAL_MACHINE as the library sees it (host: a blank sim::Device made
//   current; Windows: a scratch key under HKEY_LOCAL_MACHINE\Software\ZNWlanTest, deleted
//   before and after, that stands in for HKEY_LOCAL_MACHINE in the whole process);
// - the library as just loaded: module gate closed, counters zero, static IP table empty
//   (host: the library's state reset; Windows: the DLL loaded for this test alone);
// - an empty volume "\Nand" (host: the device's own folder; Windows: C:\Nand, the current
//   drive being C:, which under Wine lies inside the test's Wine prefix);
// - no radio driver "SSI1:" and no NDIS device "NDS0:": Windows has neither, so on the
//   host both are absent too, and every driver request and rebind fails alike.
//
// A test sets up and inspects the registry and the files only with the helpers below, which
// call nothing but platform.h (files through platform::File*) except ValueNames, which each
// platform answers from its own registry; and it calls the sixteen exports of ZN_WLanAPI.h
// as an application does, wide text as Z(u"..."). It includes nothing from sim/ or from
// <windows.h>. What needs the radio driver or the network stack stays in the host's
// suites. To add export tests:
//
//   #include "portable/platform_test.h"
//   class BackupFilesTest : public portable::PlatformTest {};
//   TEST_F(BackupFilesTest, ...) {
//       SetDword(u"QARN\\DIPSW", u"Wifi", 0);
//       ASSERT_EQ(ZNAPIWLAN_Init(), 1);
//       EXPECT_EQ(Dword(u"QARN\\StaticIP", u"NumConfigs"), 0u);
//   }
//
// A new .cpp file in this folder is picked up by both builds.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZN_WLanAPI.h"
#include "platform/platform.h"

namespace portable {

class PlatformTest : public ::testing::Test {
protected:
    PlatformTest();   // per platform: fresh registry, library as just loaded
    ~PlatformTest() override;

    // Writers: create the key (and its parents) as needed; a failure fails the test.
    static void CreateKey(const char16_t* path);
    static void SetValue(const char16_t* path, const char16_t* name, uint32_t type, const std::vector<uint8_t>& data);
    static void SetDword(const char16_t* path, const char16_t* name, uint32_t value);
    static void SetString(const char16_t* path, const char16_t* name, const std::u16string& text);  // REG_SZ with its NUL
    static void DeleteKey(const char16_t* path);

    // Readers: nullopt when the key or value is missing.
    static bool KeyExists(const char16_t* path);
    static std::optional<platform::RegType> Type(const char16_t* path, const char16_t* name);
    static std::optional<std::vector<uint8_t>> Bytes(const char16_t* path, const char16_t* name);
    static std::optional<uint32_t> Dword(const char16_t* path, const char16_t* name);          // 4-byte values only
    static std::optional<std::u16string> String(const char16_t* path, const char16_t* name);   // up to the first NUL
    // The names of the key's values, in no particular order; none for a missing key.
    static std::vector<std::u16string> ValueNames(const char16_t* path);

    // Files on the device's volumes: the whole content, nullopt when it cannot be opened;
    // and a file created (or truncated) with exactly these bytes.
    static std::optional<std::vector<uint8_t>> FileBytes(const char16_t* path);
    static void PutFile(const char16_t* path, const std::vector<uint8_t>& bytes);
    // A folder where a file of that name would go, so that no such file can be created.
    static void PutFolder(const char16_t* path);

    // Makes the device's ANSI code page `page` where the platform can (the host's simulated
    // handheld). Windows takes its code page from the system, under Wine from the locale:
    // there true only when it already is `page`, and a test skips otherwise.
    static bool UseAnsiCodePage(uint32_t page);

private:
    struct Fresh;
    std::unique_ptr<Fresh> fresh_;
};

// Seam text from a u"" literal, for the tests that call platform.h themselves: the same
// UTF-16 units, copied into the seam's WideChar (uint16_t on the host, wchar_t on Windows).
class Seam {
public:
    explicit Seam(const char16_t* text);
    operator const platform::WideChar*() const { return units_.data(); }

private:
    std::vector<platform::WideChar> units_;
};

// Interface text from a u"" literal: ZNWCHAR is char16_t on the host and wchar_t on
// Windows, UTF-16 units both.
inline const ZNWCHAR* Z(const char16_t* text) { return reinterpret_cast<const ZNWCHAR*>(text); }

// The registry's view of a test's byte buffers.
std::vector<uint8_t> LeBytes(uint32_t value);
std::vector<uint8_t> WideBytes(const std::u16string& text, bool withTerminator);

}  // namespace portable
