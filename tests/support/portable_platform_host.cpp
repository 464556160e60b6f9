// The portable fixture on the host: a blank simulated handheld made current, without the
// radio driver and the NDIS device that the Windows tests have no counterpart for, and the
// library's process-wide state put back to what a fresh load gives.
#include "portable/platform_test.h"
#include "devicefolder/folder_volumes.h"
#include "sim/device.h"
#include "support/handheld.h"
#include "support/temp_folder.h"

namespace portable {

struct PlatformTest::Fresh {
    Fresh() {
        device.radio.present = false;
        device.network.present = false;
    }

    // A volume on the host, as the device's is a volume of its own: a test may put a folder
    // where a file should be.
    testsupport::TempFolder volumes;
    sim::Device device{sim::Device::Start::Blank,
                       std::make_unique<devicefolder::FolderVolumes>(volumes.path(), std::vector<std::string>{"Nand"})};
    sim::UseDevice use{device};
};

PlatformTest::PlatformTest() : fresh_(std::make_unique<Fresh>()) { testsupport::ResetLibraryForLoad(); }
PlatformTest::~PlatformTest() = default;

void PlatformTest::PutFolder(const char16_t* path) {
    const auto host = sim::Current().files.hostPath(path);
    ASSERT_TRUE(host);
    std::error_code error;
    std::filesystem::create_directory(*host, error);
    EXPECT_FALSE(error) << error.message();
}

bool PlatformTest::UseAnsiCodePage(uint32_t page) {
    sim::Current().codePage = sim::CodePage(page);
    return true;
}

std::vector<std::u16string> PlatformTest::ValueNames(const char16_t* path) {
    std::vector<std::u16string> names;
    for (const std::string& name : sim::Current().registry.valueNames(sim::Utf16ToUtf8(path)))
        names.push_back(sim::Utf8ToUtf16(name));
    return names;
}

}  // namespace portable
