// A fresh simulated handheld for each test, with the library in the state it has just
// after loading.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ZN_WLanAPI.h"
#include "platform/platform.h"
#include "profiles/static_ip_table.h"
#include "sim/device.h"

namespace testsupport {

// Puts the library's process-wide state back to what a fresh load gives.
void ResetLibraryForLoad();

class HandheldTest : public ::testing::Test {
protected:
    // volumes none: in memory.
    explicit HandheldTest(sim::Device::Start start = sim::Device::Start::DefaultHandheld,
                          std::unique_ptr<sim::Volumes> volumes = nullptr)
        : device(start, std::move(volumes)), use(device) {
        ResetLibraryForLoad();
    }

    sim::Device device;
    sim::UseDevice use;
    sim::Registry& reg = device.registry;
};

// Wide text of the interface from UTF-8 test text.
std::u16string W(const std::string& utf8);
// UTF-8 of a wide buffer, up to its terminator: the exports' char16_t or the core's units.
std::string U(const char16_t* wide);
std::string U(const platform::WideChar* wide);
// The seam's units of UTF-8 test text, with a terminator.
std::vector<platform::WideChar> S(const std::string& utf8);

// The library's static IP table as it stands.
std::vector<znwlan::StaticIpConfig> StaticIpTableNow();

inline constexpr const char* kConfigsKey = "Comm\\SDCCF10G1\\Parms\\Configs";
inline constexpr const char* kStaticIpKey = "QARN\\StaticIP";

}  // namespace testsupport
