// A simulated handheld kept in a folder: what a fresh one holds, what the next program
// finds there, and bad files refused without anything in the folder changed.
#include "devicefolder/device_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>

#include "ZN_WLanAPI.h"
#include "platform/platform.h"
#include "devicefolder/device_world.h"
#include "devicefolder/reg_file.h"
#include "support/handheld.h"
#include "support/folder_contents.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::SavedRegistry;
using testsupport::Snapshot;
using testsupport::TempFolder;
using testsupport::WriteBytes;

// Builds a new registry on each call and returns it by value, so a test may change its copy, as
// the one that sets WLANPower does, without disturbing what other tests compare against.
sim::Registry DefaultKeys() {
    sim::Registry reg;
    sim::InstallDefaultKeys(reg);
    return reg;
}

// Checks the same fresh handheld twice, first through the device object that Init returns and then
// through the files it left, so a default that exists only in memory, or only on disk, fails the
// test.
TEST(DeviceFolder, InitWritesAHandheldThatHasNeverRunTheLibrary) {
    TempFolder temp;
    const fs::path dir = temp / "handheld";
    std::string error;
    // The path names a folder inside the temporary one that does not exist yet, so Init has to
    // create it as well as fill it.
    auto folder = devicefolder::DeviceFolder::Init(dir, &error);
    ASSERT_TRUE(folder) << error;
    // Points into the object held by folder, so folder must stay alive for as long as device is
    // used.
    sim::Device* device = &folder->device();

    EXPECT_TRUE(device->registry == DefaultKeys());
    EXPECT_TRUE(device->radio.present);
    ASSERT_EQ(device->air.accessPoints.size(), 2u);
    EXPECT_EQ(device->air.accessPoints[0].ssid, "ZN-Office");
    EXPECT_EQ(device->supplicant.followDelayMs, 800u);
    EXPECT_FALSE(device->clock.realTime);
    EXPECT_EQ(device->files.hostPath(u"\\Nand\\ZN_summit.cfg"), dir / "Nand" / "ZN_summit.cfg");

    // Reads the registry back through the file reader into a separate object, independent of the
    // device still held in memory.
    sim::Registry saved;
    ASSERT_TRUE(devicefolder::LoadRegFile(dir / "registry.reg", saved, &error)) << error;
    EXPECT_TRUE(saved == DefaultKeys());
    // A default-constructed DeviceWorld is the reference: formatting it must give the file byte
    // for byte, so a changed default has to show up in both places alike.
    EXPECT_EQ(ReadBytes(dir / "device.json"), devicefolder::FormatDeviceJson(devicefolder::DeviceWorld{}));
    EXPECT_TRUE(fs::is_directory(dir / "Nand"));
    EXPECT_TRUE(fs::is_regular_file(dir / "debug.log"));

    // Taken after the first Init so that the second one, on the same path, can be shown to fail
    // without touching any file already there.
    const auto before = Snapshot(dir);
    EXPECT_FALSE(devicefolder::DeviceFolder::Init(dir, &error));
    EXPECT_NE(error.find("already holds a device"), std::string::npos) << error;
    EXPECT_EQ(Snapshot(dir), before);
}

TEST(DeviceFolder, OnlyInitMakesAHandheldAnEmptyOrMissingFolderIsRefused) {
    TempFolder temp;
    // The second argument is an existing directory whose attributes the new one copies; the mode
    // is then set explicitly.
    fs::create_directory(temp / "empty", temp.path());
    ::chmod((temp / "empty").c_str(), 0700);
    const auto before = Snapshot(temp / "empty");
    std::string error;
    // Someone else's folder left where a device was must not quietly become one.
    EXPECT_FALSE(devicefolder::DeviceFolder::Open(temp / "empty", &error));
    // Compares the whole message, not a fragment, because the command in it is meant to be usable
    // as printed. The folder's path therefore appears twice, once as the subject and once as the
    // argument.
    EXPECT_EQ(error, (temp / "empty").string() + ": the folder holds no device (no registry.reg); make one with: "
                                                 "zn-wlan device init " + (temp / "empty").string());
    EXPECT_EQ(Snapshot(temp / "empty"), before);

    // A typing slip must not make a device somewhere nobody looks.
    EXPECT_FALSE(devicefolder::DeviceFolder::Open(temp / "missing", &error));
    EXPECT_NE(error.find("zn-wlan device init"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(temp / "missing"));

    // The very folder that Open refused is accepted here, so being empty is no obstacle to Init.
    // It also shows that the refused Open left nothing behind that would count as a device.
    auto folder = devicefolder::DeviceFolder::Init(temp / "empty", &error);
    ASSERT_TRUE(folder) << error;
    EXPECT_TRUE(folder->device().registry == DefaultKeys());
}

// Puts the folder together by hand, without Init, and picks values that differ from the defaults:
// radio absent, one access point instead of two, no follow delay instead of 800, real clock
// instead of virtual. A reader that fell back on the defaults would fail.
TEST(DeviceFolder, OpenFindsTheRegistryTheWorldAndTheNandVolume) {
    TempFolder temp;
    const fs::path dir = temp.path();
    sim::Registry reg = DefaultKeys();
    reg.setDword("QARN\\WirelessPower", "WLANPower", 4);
    std::string error;
    ASSERT_TRUE(devicefolder::SaveRegFile(dir / "registry.reg", reg, &error)) << error;
    WriteBytes(dir / "device.json", R"({
  "radioDriverPresent": false,
  "accessPoints": [
    {"ssid": "Depot", "security": "wep", "key": "1234567890", "mac": "00:17:9A:0b:0c:0d",
     "ip": "172.16.0.1", "leaseAddress": "172.16.0.99"}
  ],
  "supplicant": {"followDelayMs": null},
  "codePage": 1252,
  "clock": "real"
}
)");
    fs::create_directory(dir / "Nand");
    WriteBytes(dir / "Nand" / "ZN_summit.cfg", "backup");

    auto folder = devicefolder::DeviceFolder::Open(dir, &error);
    ASSERT_TRUE(folder) << error;
    sim::Device* device = &folder->device();
    EXPECT_TRUE(device->registry == reg);
    EXPECT_FALSE(device->radio.present);
    ASSERT_EQ(device->air.accessPoints.size(), 1u);
    const sim::AccessPoint& ap = device->air.accessPoints[0];
    EXPECT_EQ(ap.ssid, "Depot");
    EXPECT_EQ(ap.security, sim::Security::Wep);
    EXPECT_EQ(ap.key, "1234567890");
    // The file writes this address in mixed case, 9A beside 0b, and both forms must give the same
    // bytes.
    EXPECT_EQ(ap.mac, (std::array<uint8_t, 6>{0x00, 0x17, 0x9A, 0x0B, 0x0C, 0x0D}));
    EXPECT_EQ(ap.ip, (std::array<uint8_t, 4>{172, 16, 0, 1}));
    EXPECT_EQ(ap.leaseAddress, (std::array<uint8_t, 4>{172, 16, 0, 99}));
    // The delay is an optional value: null in the file leaves it empty, which is distinct from a
    // delay of 0.
    EXPECT_FALSE(device->supplicant.followDelayMs);
    EXPECT_TRUE(device->clock.realTime);
    EXPECT_EQ(device->files.read("\\Nand\\ZN_summit.cfg"), (std::vector<uint8_t>{'b', 'a', 'c', 'k', 'u', 'p'}));

    // The world written back reads as the same world.
    devicefolder::DeviceWorld world, again;
    // Goes from file to world to text to world to text. The two texts are compared, not the file
    // and the first text, because the file's spacing and letter case need not survive formatting.
    ASSERT_TRUE(devicefolder::ParseDeviceJson(ReadBytes(dir / "device.json"), world, &error)) << error;
    const std::string text = devicefolder::FormatDeviceJson(world);
    ASSERT_TRUE(devicefolder::ParseDeviceJson(text, again, &error)) << error;
    EXPECT_EQ(devicefolder::FormatDeviceJson(again), text);
    // Formatting settles on lower case: 00:17:9A:0b:0c:0d in the file comes out as
    // 00:17:9a:0b:0c:0d.
    EXPECT_NE(text.find("\"mac\": \"00:17:9a:0b:0c:0d\""), std::string::npos) << text;
}

TEST(DeviceFolder, MissingDeviceJsonMeansTheDefaultWorld) {
    TempFolder temp;
    std::string error;
    sim::Registry reg = DefaultKeys();
    reg.setDword("QARN\\DIPSW", "Wifi", 2);
    ASSERT_TRUE(devicefolder::SaveRegFile(temp / "registry.reg", reg, &error)) << error;
    auto folder = devicefolder::DeviceFolder::Open(temp.path(), &error);
    ASSERT_TRUE(folder) << error;
    sim::Device* device = &folder->device();
    EXPECT_EQ(device->registry.dword("QARN\\DIPSW", "Wifi"), 2u);
    EXPECT_TRUE(device->radio.present);
    // The sizes must match before element 1 is read on both sides. Expected values come from
    // sim::DefaultAir() instead of literals, so this test follows a change of the defaults.
    ASSERT_EQ(device->air.accessPoints.size(), sim::DefaultAir().accessPoints.size());
    EXPECT_EQ(device->air.accessPoints[1].ssid, sim::DefaultAir().accessPoints[1].ssid);
    EXPECT_EQ(device->supplicant.followDelayMs, sim::SupplicantTiming{}.followDelayMs);
    EXPECT_FALSE(device->clock.realTime);
    EXPECT_FALSE(fs::exists(temp / "device.json"));  // nothing written that was not asked for
}

// One row of the table: the file to replace, its new content, the line the message must name, and
// a fragment the message must contain.
struct BadFile {
    const char* file;
    const char* content;
    int line;
    const char* says;
};

TEST(DeviceFolder, BadFileIsRefusedWithItsNameAndLineAndNothingIsOverwritten) {
    const BadFile cases[] = {
        {"device.json", "{\n  \"clock\": \"virtual\",\n  \"codePage\": 1252,\n}\n", 4, "syntax error"},
        {"device.json",
         "{\n  \"accessPoints\": [\n    {\"ssid\": \"A\"},\n"
         "    {\"ssid\": \"B\",\n     \"security\": \"wpa3\"}\n  ]\n}\n",
         5, "expected \"open\", \"wep\", \"psk\", \"wpa-psk\" or \"wpa2-psk\""},
        {"device.json", "{\n  \"radioDriverPresent\": true,\n  \"colour\": 3\n}\n", 3,
         "unknown member; the members here are radioDriverPresent, accessPoints, supplicant, codePage, clock"},
        {"device.json", "{\n  \"radioDriverPresent\": \"yes\"\n}\n", 2, "expected true or false"},
        {"device.json", "{\"accessPoints\": [\n  {\"ssid\": \"A\",\n   \"mac\": \"00:17:9a:10:20\"}]}\n", 3,
         "expected a MAC address"},
        {"device.json", "{\"accessPoints\": [{\"ssid\": \"A\", \"mac\": \"zz:17:9a:10:20:30\"}]}\n", 1,
         "expected a MAC address"},
        {"device.json", "{\"accessPoints\": [\n  {\"ssid\": \"A\", \"ip\": \"10.0.0.256\"}]}\n", 2,
         "expected an IPv4 address"},
        {"device.json", "{\"accessPoints\": [\n\n  {\"security\": \"open\"}]}\n", 3, "needs an \"ssid\""},
        {"device.json", "{\n\"supplicant\": {\n  \"followDelayMs\": -5}}\n", 3, "expected milliseconds"},
        {"device.json", "{\n\n\"codePage\": 437}\n", 3, "expected an ANSI code page: 874, 932"},
        {"device.json", "{\"clock\":\n \"sundial\"}\n", 2, "expected \"virtual\" or \"real\""},
        {"device.json", "[]\n", 1, "expected an object"},
        {"device.json", "", 1, "syntax error"},
        {"device.json", "{\n\"supplicant\": {\n\n  \"followDelayMs\": 1e999}}\n", 4, "a number too large"},
        {"registry.reg", "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CLASSES_ROOT\\x]\r\n", 3,
         "HKEY_CLASSES_ROOT"},
    };
    for (const auto& c : cases) {
        TempFolder temp;
        std::string error;
        // Starts each case from a complete, valid folder and then replaces a single file, so the
        // refusal can only come from that file.
        ASSERT_TRUE(devicefolder::DeviceFolder::Init(temp.path(), &error)) << error;
        WriteBytes(temp / c.file, c.content);
        // Taken after the bad file is written, so the later comparison covers only what Open does,
        // and the bad file itself must survive too.
        const auto before = Snapshot(temp.path());

        EXPECT_FALSE(devicefolder::DeviceFolder::Open(temp.path(), &error)) << c.says;
        // The JSON readers give the column too.
        const std::string prefix = (temp / c.file).string() + ": line " + std::to_string(c.line) +
                                   (c.file == std::string("device.json") ? ", column " : ": ");
        EXPECT_EQ(error.rfind(prefix, 0), 0u) << "expected " << prefix << c.says << "\n     got " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << "expected " << c.says << "\n     got " << error;
        EXPECT_EQ(Snapshot(temp.path()), before) << c.says;
    }
}

// A damaged file may hold a key anywhere: the message says where, never what.
TEST(DeviceFolder, NoMessageRepeatsWhatADamagedFileHolds) {
    // Puts the same word in different places: as a bare word, in an unclosed string, as a member
    // name, before a stray string, before a broken escape, and after a number too large to hold.
    const std::string damaged[] = {
        "{\"accessPoints\": [{\"ssid\": \"A\", \"key\": s3cret-key}]}\n",
        "{\"accessPoints\": [{\"ssid\": \"A\", \"key\": \"s3cret-key\n",
        "{\"accessPoints\": [{\"ssid\": \"A\", \"s3cret-key\": 1}]}\n",
        "{\"accessPoints\": [{\"ssid\": \"A\", \"key\": \"s3cret-key\" \"more\"}]}\n",
        "{\"accessPoints\": [{\"ssid\": \"A\", \"key\": \"s3cret-key\\u00\"}]}\n",
        "{\"codePage\": 1e99999, \"s3cret-key\": 1}\n",
    };
    for (const std::string& text : damaged) {
        devicefolder::DeviceWorld world;
        std::string error;
        EXPECT_FALSE(devicefolder::ParseDeviceJson(text, world, &error)) << text;
        EXPECT_EQ(error.rfind("line 1, column ", 0), 0u) << error;
        // Looks for the first part of the word only, so a message quoting a shortened piece of the
        // input is caught as well.
        EXPECT_EQ(error.find("s3cret"), std::string::npos) << error;
    }
}

TEST(DeviceFolder, DebugOutputIsAppendedToTheLogAcrossPrograms) {
    TempFolder temp;
    std::string error;
    {
        auto folder = devicefolder::DeviceFolder::Init(temp.path(), &error);
        ASSERT_TRUE(folder) << error;
        // Declared after folder, so it is destroyed first and the device is still there when its
        // use ends. The closing brace below then stands for the end of the first program.
        sim::UseDevice use(folder->device());
        platform::DebugPrint(testsupport::S("----> first\r\n").data());
        EXPECT_EQ(ReadBytes(temp / "debug.log"), "----> first\r\n");  // there as soon as it is printed
    }
    auto folder = devicefolder::DeviceFolder::Open(temp.path(), &error);
    ASSERT_TRUE(folder) << error;
    sim::UseDevice use(folder->device());
    platform::DebugPrint(testsupport::S("second, unterminated").data());
    // Holds only what was printed since this Open: the earlier line stays in the log file and is
    // not loaded back into the device.
    EXPECT_EQ(folder->device().debugLines, std::vector<std::string>{"second, unterminated"});
    // The first text brought its own line ending, which is kept as \r\n; the second had none, so
    // the log adds \n to keep entries on separate lines.
    EXPECT_EQ(ReadBytes(temp / "debug.log"), "----> first\r\nsecond, unterminated\n");
}

TEST(DeviceFolder, SavedRegistryIsWhatTheNextProgramFinds) {
    TempFolder temp;
    std::string error;
    {
        auto folder = devicefolder::DeviceFolder::Init(temp.path(), &error);
        ASSERT_TRUE(folder) << error;
        sim::UseDevice use(folder->device());
        // The library call has to stand between enter and leave, and both can fail. The value set
        // in between is looked for in the folder only after leave has succeeded.
        ASSERT_TRUE(folder->enter(&error)) << error;
        EXPECT_EQ(ZNAPIWLAN_SetPower(6), 1);
        ASSERT_TRUE(folder->leave(&error)) << error;
    }
    // Read once the first program's objects are gone, so the comparison at the end shows that
    // opening the folder again does not rewrite device.json.
    const std::string world = ReadBytes(temp / "device.json");
    auto folder = devicefolder::DeviceFolder::Open(temp.path(), &error);
    ASSERT_TRUE(folder) << error;
    EXPECT_EQ(folder->device().registry.dword("QARN\\WirelessPower", "WLANPower"), 6u);
    EXPECT_EQ(ReadBytes(temp / "device.json"), world);
}

}  // namespace
