// The portable fixture on the host: a blank simulated handheld made current, and the
// library's process-wide state put back to what a fresh load gives.
#include "portable/platform_test.h"
#include "sim/device.h"
#include "support/handheld.h"

namespace portable {

struct PlatformTest::Fresh {
    sim::Device device{sim::Device::Start::Blank};
    sim::UseDevice use{device};
};

PlatformTest::PlatformTest() : fresh_(std::make_unique<Fresh>()) { testsupport::ResetLibraryForLoad(); }
PlatformTest::~PlatformTest() = default;

}  // namespace portable
