// The library's application object: the window class it registers when a process loads
// the library, the line it writes when the process unloads it, and that the exports never
// depend on it.
#include "api/app_shell.h"
#include "support/handheld.h"

namespace {

using testsupport::HandheldTest;

constexpr const char* kExitLine = "----> [ZN_WLANDLL][ExitInstance]\r\n";

// Only its address matters: the test compares it with the procedure that is still registered and
// never calls it.
std::intptr_t OtherProcedure(void*, uint32_t, std::uintptr_t, std::intptr_t) { return 99; }

class AppShellTest : public HandheldTest {};

TEST_F(AppShellTest, StartupRegistersTheClassAndCreatesNoWindow) {
    znwlan::WlanDllAppStartup();

    ASSERT_EQ(device.windowClasses.classes.size(), 1u);
    const sim::RegisteredClass* registered = device.windowClasses.find(u"ZN_WLANDLL");
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->name, u"ZN_WLANDLL");
    EXPECT_EQ(registered->style, 0u);
    EXPECT_EQ(registered->classExtraBytes, 0);
    EXPECT_EQ(registered->windowExtraBytes, 0);
    EXPECT_EQ(registered->instance, nullptr);
    EXPECT_EQ(device.windowClasses.windows, 0u);
    // Starting touches nothing of the radio service.
    EXPECT_TRUE(device.debugLines.empty());
    // No registry change and no driver request: loading the library must not have effects that an
    // application could notice before it calls an export.
    EXPECT_EQ(reg.changeCount, 0u);
    EXPECT_TRUE(device.radio.requests.empty());

    // The procedure hands every message on unchanged and answers what the default one does.
    ASSERT_NE(registered->procedure, nullptr);
    // An unusual value, so a procedure that answers a fixed 0 instead of passing on the default
    // result fails.
    device.windowClasses.defaultProcedureResult = -1234;
    // Its address serves as a window handle that the test can recognise again in the recorded
    // call.
    int window = 0;
    EXPECT_EQ(registered->procedure(&window, 0x0111, 0xBEEF, -77), -1234);
    ASSERT_EQ(device.windowClasses.defaultProcedureCalls.size(), 1u);
    const sim::Message& call = device.windowClasses.defaultProcedureCalls[0];
    EXPECT_EQ(call.window, &window);
    EXPECT_EQ(call.message, 0x0111u);
    EXPECT_EQ(call.wParam, 0xBEEFu);
    EXPECT_EQ(call.lParam, -77);
}

TEST_F(AppShellTest, StartupWithTheClassAlreadyRegisteredChangesNothing) {
    znwlan::WlanDllAppStartup();
    // A copy, not a reference: a second registration could move the elements of the container.
    const sim::RegisteredClass first = device.windowClasses.classes.at(0);
    znwlan::WlanDllAppStartup();
    ASSERT_EQ(device.windowClasses.classes.size(), 1u);
    EXPECT_EQ(device.windowClasses.classes[0].procedure, first.procedure);

    // A class of that name from elsewhere stays exactly as its owner registered it.
    sim::Device other;
    sim::UseDevice useOther(other);
    int instance = 0;
    const std::vector<platform::WideChar> className = testsupport::S("ZN_WLANDLL");
    // Style 3, extra bytes 8 and 16 and a non-null instance all differ from what the library
    // registers (0, 0, 0 and null), so overwriting any of them would show.
    ASSERT_TRUE(other.windowClasses.add({3, &OtherProcedure, 8, 16, &instance, className.data()}));
    znwlan::WlanDllAppStartup();
    ASSERT_EQ(other.windowClasses.classes.size(), 1u);
    const sim::RegisteredClass& kept = other.windowClasses.classes[0];
    EXPECT_EQ(kept.style, 3u);
    EXPECT_EQ(kept.procedure, &OtherProcedure);
    EXPECT_EQ(kept.classExtraBytes, 8);
    EXPECT_EQ(kept.windowExtraBytes, 16);
    EXPECT_EQ(kept.instance, &instance);
    EXPECT_EQ(other.windowClasses.windows, 0u);
}

TEST_F(AppShellTest, ShutdownWritesItsLineExactlyOnce) {
    znwlan::WlanDllAppStartup();
    ASSERT_EQ(ZNAPIWLAN_Init(), 1);
    znwlan::WlanDllAppShutdown();
    // Compares the whole log, so startup and Init must not have written a line either.
    EXPECT_EQ(device.debugLines, std::vector<std::string>{kExitLine});
}

// What an application's session leaves behind on its device.
struct SessionOutcome {
    std::vector<int32_t> results;
    sim::RecentLog<sim::RadioDriver::Request> requests;
    sim::RecentLog<std::vector<std::string>> rebinds;
    sim::RecentLog<std::string> debugLines;
    uint64_t clock = 0;
    std::optional<std::vector<uint8_t>> summit;
    std::optional<std::vector<uint8_t>> staticIp;
};

// Keeps the last element for the terminator: a text of N or more characters is cut to N - 1, and
// the rest of the field is zero.
template <std::size_t N>
void Put(ZNWCHAR (&field)[N], const char16_t* text) {
    std::fill(std::begin(field), std::end(field), ZNWCHAR(0));
    for (std::size_t i = 0; text[i] != 0 && i + 1 < N; ++i) field[i] = text[i];
}

// Loads the library on the device, runs a session of exports and unloads the library.
SessionOutcome RunSession(sim::Device& device) {
    sim::SetCurrent(&device);
    testsupport::ResetLibraryForLoad();
    device.registry.setDword(testsupport::kConfigsKey, "ActiveConfig", 1);
    znwlan::WlanDllAppStartup();

    SessionOutcome outcome;
    // Collects return codes and also the values handed back, such as index, count and power, so
    // that a single comparison covers both.
    auto note = [&outcome](int32_t result) { outcome.results.push_back(result); };
    note(ZNAPIWLAN_Init());
    AddConfigInfo info{};
    Put(info.SSID, u"ZN-Office");
    info.securityType = 2;
    Put(info.securityKey, u"correct horse battery");
    Put(info.IPv4addr, u"10.0.0.17");
    Put(info.SubnetMask, u"255.255.255.0");
    note(ZNAPIWLAN_AddConfig(u"Office", &info));
    note(ZNAPIWLAN_ConnectAP(u"ZN-Guest", nullptr, 0));
    note(ZNAPIWLAN_ActiveConfig(u"Office"));
    int32_t index = -1;
    ZNWCHAR name[33] = {};
    note(ZNAPIWLAN_GetCurrentConfig(&index, name));
    note(index);
    int32_t count = -1;
    ConfigNameList names{};
    note(ZNAPIWLAN_GetAllConfigName(&count, &names));
    note(count);
    CurrentApInfo ap{};
    note(ZNAPIWLAN_GetCurrentAPInfo(&ap));
    note(ZNAPIWLAN_RadioDisable());
    note(ZNAPIWLAN_RadioEnable());
    note(ZNAPIWLAN_ExportConfig());
    note(ZNAPIWLAN_DeleteConfig(u"ZN-Guest"));
    note(ZNAPIWLAN_ImportConfig());
    note(ZNAPIWLAN_SetPower(3));
    uint32_t power = 0;
    note(ZNAPIWLAN_GetPower(&power));
    note(int32_t(power));
    note(ZNAPIWLAN_Close());
    // Comes after Close, so the exit line is the last one in the log; the log is copied below only
    // once that line is in it.
    znwlan::WlanDllAppShutdown();

    outcome.requests = device.radio.requests;
    outcome.rebinds = device.network.rebinds;
    outcome.debugLines = device.debugLines;
    outcome.clock = device.clock.now();
    outcome.summit = device.files.read("\\Nand\\ZN_summit.cfg");
    outcome.staticIp = device.files.read("\\Nand\\ZN_staticIP.cfg");
    return outcome;
}

// Runs the same session on two devices, one of which refuses to register the class, and compares
// all they leave behind: results, driver requests, rebinds, debug lines, clock, files and
// registry.
TEST_F(AppShellTest, ExportsBehaveTheSameWhetherTheClassWasRegisteredOrNot) {
    const SessionOutcome registered = RunSession(device);
    ASSERT_NE(device.windowClasses.find(u"ZN_WLANDLL"), nullptr);

    sim::Device refusing;
    refusing.windowClasses.refuse = true;
    const SessionOutcome refused = RunSession(refusing);
    // RunSession left refusing as the current device. It is destroyed when this test body ends,
    // before the fixture, which must not be left with a pointer to it.
    sim::SetCurrent(&device);
    ASSERT_TRUE(refusing.windowClasses.classes.empty());

    EXPECT_EQ(registered.results, refused.results);
    // Stops the test when the counts differ, because the loop uses one index for both logs.
    ASSERT_EQ(registered.requests.size(), refused.requests.size());
    for (std::size_t i = 0; i < registered.requests.size(); ++i) {
        EXPECT_EQ(registered.requests[i].code, refused.requests[i].code) << i;
        EXPECT_EQ(registered.requests[i].word, refused.requests[i].word) << i;
        EXPECT_EQ(registered.requests[i].payload, refused.requests[i].payload) << i;
    }
    EXPECT_EQ(registered.rebinds, refused.rebinds);
    EXPECT_EQ(registered.debugLines, refused.debugLines);
    EXPECT_EQ(registered.clock, refused.clock);
    EXPECT_EQ(registered.summit, refused.summit);
    EXPECT_EQ(registered.staticIp, refused.staticIp);
    // Compares the two registries directly, since SessionOutcome keeps no copy of them.
    EXPECT_TRUE(device.registry == refusing.registry);
    // The session did real work, so the comparison above says something.
    EXPECT_TRUE(registered.summit.has_value());
    // If no rebind had taken place, two empty logs would have compared equal above.
    EXPECT_FALSE(registered.rebinds.empty());
    EXPECT_EQ(registered.debugLines.back(), kExitLine);
}

}  // namespace
