// The module gate and the start and end of an application's use, through the exports, on
// both platforms: what "QARN\DIPSW" "Wifi" holds decides which modules are served.
#include <cstring>
#include <functional>

#include "portable/platform_test.h"

namespace {

using portable::Z;

constexpr const char16_t* kDipSwitches = u"QARN\\DIPSW";

class GateAndInit : public portable::PlatformTest {
protected:
    // Calls each of the twelve gated exports with arguments that show whether it touched
    // them; true when every one returned 80 and left its arguments alone.
    static bool EveryGatedExportRefuses() {
        int32_t count = -5;
        int32_t index = -5;
        ConfigNameList names;
        std::memset(&names, 0x5A, sizeof names);
        CurrentApInfo info;
        std::memset(&info, 0x5A, sizeof info);
        ZNWCHAR name[33];
        std::memset(name, 0x5A, sizeof name);
        AddConfigInfo add{};
        const std::function<int32_t()> gated[] = {
            [] { return ZNAPIWLAN_ActiveConfig(Z(u"Office")); },
            [&] { return ZNAPIWLAN_AddConfig(Z(u"Office"), &add); },
            [] { return ZNAPIWLAN_ConnectAP(Z(u"Office"), Z(u"secret key"), ZNWLAN_SECURITY_PSK); },
            [] { return ZNAPIWLAN_DeleteConfig(Z(u"Office")); },
            [] { return ZNAPIWLAN_ExportConfig(); },
            [&] { return ZNAPIWLAN_GetAllConfigName(&count, &names); },
            [&] { return ZNAPIWLAN_GetCurrentAPInfo(&info); },
            [&] { return ZNAPIWLAN_GetCurrentConfig(&index, name); },
            [] { return ZNAPIWLAN_ImportConfig(); },
            [] { return ZNAPIWLAN_RadioDisable(); },
            [] { return ZNAPIWLAN_RadioEnable(); },
            [] { return ZNAPIWLAN_RadioReconnect(); },
        };
        bool refused = true;
        for (std::size_t i = 0; i < std::size(gated); ++i) {
            const int32_t result = gated[i]();
            EXPECT_EQ(result, MODULE_NOT_SUPPORTED) << "gated export " << i;
            refused = refused && result == MODULE_NOT_SUPPORTED;
        }
        const auto untouched = [](const void* p, std::size_t n) {
            for (std::size_t i = 0; i < n; ++i)
                if (static_cast<const uint8_t*>(p)[i] != 0x5A) return false;
            return true;
        };
        EXPECT_EQ(count, -5);
        EXPECT_EQ(index, -5);
        EXPECT_TRUE(untouched(&names, sizeof names));
        EXPECT_TRUE(untouched(&info, sizeof info));
        EXPECT_TRUE(untouched(name, sizeof name));
        return refused && count == -5 && index == -5;
    }

    // A gated export that needs nothing but the registry, to see the gate open.
    static bool GateLetsThrough() {
        int32_t count = 0;
        ConfigNameList names{};
        return ZNAPIWLAN_GetAllConfigName(&count, &names) != MODULE_NOT_SUPPORTED;
    }
};

TEST_F(GateAndInit, JustLoadedEveryGatedExportRefuses) {
    SetDword(kDipSwitches, u"Wifi", 0);
    EXPECT_TRUE(EveryGatedExportRefuses());
    EXPECT_EQ(ZNAPIWLAN_Close(), 1);
    EXPECT_TRUE(EveryGatedExportRefuses());
}

TEST_F(GateAndInit, WifiSettingDecidesInit) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        int32_t init;
    };
    const Case cases[] = {
        {"no DIPSW key", [] {}, 1},
        {"no Wifi value", [] { CreateKey(kDipSwitches); }, 1},
        {"kind 0", [] { SetDword(kDipSwitches, u"Wifi", 0); }, 1},
        {"kind 2", [] { SetDword(kDipSwitches, u"Wifi", 2); }, 1},
        {"kind 1", [] { SetDword(kDipSwitches, u"Wifi", 1); }, 0},
        {"kind 3", [] { SetDword(kDipSwitches, u"Wifi", 3); }, 0},
        // One stored byte fills only the low byte of a word preset to 0xFFFFFFFF.
        {"one-byte 2", [] { SetValue(kDipSwitches, u"Wifi", platform::kRegDword, {0x02}); }, 0},
        {"one-byte 0", [] { SetValue(kDipSwitches, u"Wifi", platform::kRegDword, {0x00}); }, 0},
        // The value's type is not looked at.
        {"binary 2", [] { SetValue(kDipSwitches, u"Wifi", platform::kRegBinary, portable::LeBytes(2)); }, 1},
    };
    for (const Case& c : cases) {
        if (KeyExists(u"QARN")) DeleteKey(u"QARN");
        c.setUp();
        EXPECT_EQ(ZNAPIWLAN_Init(), c.init) << c.what;
        EXPECT_EQ(GateLetsThrough(), c.init == 1) << c.what;
    }
}

TEST_F(GateAndInit, CloseKeepsTheGateOpen) {
    SetDword(kDipSwitches, u"Wifi", 2);
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    EXPECT_EQ(ZNAPIWLAN_Close(), 1);
    EXPECT_TRUE(GateLetsThrough());
    EXPECT_EQ(ZNAPIWLAN_Close(), 1);
    EXPECT_EQ(ZNAPIWLAN_Init(), 1);
    EXPECT_EQ(ZNAPIWLAN_Init(), 1);
}

TEST_F(GateAndInit, SecondInitFollowsAChangedSetting) {
    SetDword(kDipSwitches, u"Wifi", 0);
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    SetDword(kDipSwitches, u"Wifi", 1);
    EXPECT_EQ(ZNAPIWLAN_Init(), 0);
    EXPECT_TRUE(EveryGatedExportRefuses());
    SetDword(kDipSwitches, u"Wifi", 2);
    EXPECT_EQ(ZNAPIWLAN_Init(), 1);
    EXPECT_TRUE(GateLetsThrough());
}

}  // namespace
