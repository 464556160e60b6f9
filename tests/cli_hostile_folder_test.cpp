// Folders an administrator may meet that are not what a device folder should be: a fifo or a
// folder where a file should be, Nand swapped for a file or a link, an empty folder planted
// where a device was, someone else's files, a folder its owner made read-only. Each is refused
// (or kept as it is) with one line naming what is wrong, and the folder is left byte for byte
// and mode for mode as it was.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "devicefolder/reg_file.h"
#include "support/cli_process.h"
#include "support/handheld.h"

namespace {

namespace fs = std::filesystem;
using namespace testsupport;

unsigned Mode(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

void Fifo(const fs::path& file) {
    fs::remove_all(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0) << file;
}

struct Planted {
    const char* what;
    const char* file;  // the entry the message names
    std::function<void(const fs::path& dir, const fs::path& elsewhere)> plant;
    std::vector<std::string> verb;
    const char* says;
    const char* lineVerb = nullptr;  // how the line names the verb, when not by its first word
};

TEST_F(CliTest, WhatIsNotAFileOrAFolderOfTheDeviceIsRefusedNotWaitedOnNorFollowed) {
    const fs::path elsewhere = temp / "elsewhere";
    // The backup files of an export, one of them then swapped for what a case plants.
    const auto exportedBut = [this](const fs::path& file) {
        ASSERT_EQ(on({"export"}).exit, 0);
        fs::remove(file);
    };
    const Planted cases[] = {
        {"a fifo for runtime.json", "runtime.json", [](auto& dir, auto&) { Fifo(dir / "runtime.json"); }, {"list"},
         "a fifo (named pipe) where a file should be: refused"},
        {"a fifo for device.json", "device.json", [](auto& dir, auto&) { Fifo(dir / "device.json"); }, {"status"},
         "a fifo (named pipe) where a file should be: refused"},
        {"a fifo for registry.reg", "registry.reg", [](auto& dir, auto&) { Fifo(dir / "registry.reg"); }, {"list"},
         "a fifo (named pipe) where a file should be: refused"},
        {"a fifo for debug.log", "debug.log", [](auto& dir, auto&) { Fifo(dir / "debug.log"); }, {"power", "3"},
         "a fifo (named pipe) where a file should be: refused"},
        {"a folder for registry.reg", "registry.reg",
         [](auto& dir, auto&) {
             fs::remove(dir / "registry.reg");
             fs::create_directory(dir / "registry.reg");
         },
         {"list"}, "a folder where a file should be: refused"},
        {"Nand a file", "Nand",
         [](auto& dir, auto&) {
             fs::remove_all(dir / "Nand");
             WriteBytes(dir / "Nand", "not a volume");
         },
         {"export"}, "a file where a folder should be: refused"},
        {"Nand a dangling link", "Nand",
         [](auto& dir, auto&) {
             fs::remove_all(dir / "Nand");
             fs::create_symlink(dir / "gone", dir / "Nand");
         },
         {"export"}, "a link where a folder should be: refused, not followed"},
        {"Nand a link to another folder", "Nand",
         [](auto& dir, auto& other) {
             fs::remove_all(dir / "Nand");
             fs::create_symlink(other, dir / "Nand");
         },
         {"export"}, "a link where a folder should be: refused, not followed"},
        // The backup files, read by the library and by backup show with the folder's checks.
        {"a backup file a link to /dev/zero", "Nand/ZN_summit.cfg",
         [&](auto& dir, auto&) {
             exportedBut(dir / "Nand" / "ZN_summit.cfg");
             fs::create_symlink("/dev/zero", dir / "Nand" / "ZN_summit.cfg");
         },
         {"backup", "show"},
         "a link, not a file of the folder: refused", "backup show"},
        {"a backup file a fifo", "Nand/ZN_summit.cfg",
         [&](auto& dir, auto&) {
             exportedBut(dir / "Nand" / "ZN_summit.cfg");
             Fifo(dir / "Nand" / "ZN_summit.cfg");
         },
         {"backup", "show"}, "a fifo (named pipe) where a file should be: refused", "backup show"},
        {"a backup file a link to another folder's file", "Nand/ZN_staticIP.cfg",
         [&](auto& dir, auto& other) {
             exportedBut(dir / "Nand" / "ZN_staticIP.cfg");
             fs::create_symlink(other / "notes.txt", dir / "Nand" / "ZN_staticIP.cfg");
         },
         {"backup", "show", "--show-secrets"}, "a link, not a file of the folder: refused", "backup show"},
        {"a backup file larger than any backup", "Nand/ZN_summit.cfg",
         [&](auto& dir, auto&) {
             exportedBut(dir / "Nand" / "ZN_summit.cfg");
             WriteBytes(dir / "Nand" / "ZN_summit.cfg", "");
             fs::resize_file(dir / "Nand" / "ZN_summit.cfg", 17u << 20);
         },
         {"backup", "show"}, "17825792 bytes: larger than the 16 MiB a device folder's file may have", "backup show"},
        {"a backup file a folder", "Nand/ZN_summit.cfg",
         [&](auto& dir, auto&) {
             exportedBut(dir / "Nand" / "ZN_summit.cfg");
             fs::create_directory(dir / "Nand" / "ZN_summit.cfg");
         },
         {"import"},
         "a folder where a file should be: refused"},
    };
    for (const Planted& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        ASSERT_EQ(zn({"device", "init", dir.string()}).exit, 0);
        fs::remove_all(elsewhere);
        fs::create_directory(elsewhere);
        ::chmod(elsewhere.c_str(), 0755);
        WriteBytes(elsewhere / "notes.txt", "another folder's file");
        c.plant(dir, elsewhere);
        const auto before = Snapshot(dir), elsewhereBefore = Snapshot(elsewhere);

        const Ran run = on(c.verb);
        const std::string verb = c.lineVerb != nullptr ? c.lineVerb : c.verb[0];
        EXPECT_EQ(run.exit, kExitUsage) << Show(run);
        EXPECT_EQ(run.err, "zn-wlan " + verb + ": " + (dir / c.file).string() + ": " + c.says + "\n") << Show(run);
        EXPECT_EQ(Snapshot(dir), before);
        EXPECT_EQ(Snapshot(elsewhere), elsewhereBefore);
        EXPECT_EQ(Mode(elsewhere), 0755u);
    }
}

TEST_F(CliTest, AFifoInPlaceOfABackupFileFailsTheImportAndIsLeftAlone) {
    ASSERT_EQ(on({"export"}).exit, 0);
    Fifo(dir / "Nand" / "ZN_summit.cfg");
    const auto before = Snapshot(dir);
    const Ran run = on({"import"});
    // A file of the folder that is not what it should be, named as every such file is.
    EXPECT_EQ(run.exit, kExitUsage) << Show(run);
    EXPECT_EQ(run.err, "zn-wlan import: " + (dir / "Nand" / "ZN_summit.cfg").string() +
                           ": a fifo (named pipe) where a file should be: refused\n")
        << Show(run);
    EXPECT_EQ(Snapshot(dir), before);
}

TEST_F(CliTest, AnEmptyFolderHoldsNoDeviceAndOneOthersCanWriteToIsRefused) {
    // As another user leaves it after moving the device away: empty, and open to everybody.
    const fs::path planted = temp / "planted";
    fs::create_directory(planted);
    ::chmod(planted.c_str(), 0777);
    Ran run = zn({"--device", planted.string(), "add", "Desk", "--ssid", "ZN-Office"});
    EXPECT_EQ(run.exit, kExitUsage) << Show(run);
    EXPECT_EQ(run.err, "zn-wlan add: " + planted.string() +
                           ": writable by group or others (mode 0777): refused, another user could have put files in "
                           "it; if the folder is yours and you trust what it holds, chmod 700 it\n");
    EXPECT_TRUE(fs::is_empty(planted));
    EXPECT_EQ(Mode(planted), 0777u);

    ::chmod(planted.c_str(), 0700);
    run = zn({"--device", planted.string(), "list"});
    EXPECT_EQ(run.exit, kExitUsage) << Show(run);
    EXPECT_EQ(run.err, "zn-wlan list: " + planted.string() +
                           ": the folder holds no device (no registry.reg); make one with: zn-wlan device init " +
                           planted.string() + "\n");
    EXPECT_TRUE(fs::is_empty(planted));
}

TEST_F(CliTest, DeviceInitMakesEveryMissingFolderPrivateWhateverTheUmask) {
    const fs::path deep = temp / "a" / "b" / "dev";
    const mode_t before = ::umask(0);
    const Ran run = zn({"device", "init", deep.string()});
    ::umask(before);
    ASSERT_EQ(run.exit, 0) << Show(run);
    for (const fs::path& folder : {temp / "a", temp / "a" / "b", deep, deep / "Nand"}) EXPECT_EQ(Mode(folder), 0700u) << folder;
    for (const char* file : {"registry.reg", "runtime.json", "device.json", "debug.log", "lock"})
        EXPECT_EQ(Mode(deep / file), 0600u) << file;
}

TEST_F(CliTest, TheLibraryTakesBitsAwayFromGroupAndOthersButNeverGivesTheOwnerAny) {
    // A folder its owner made read-only stays so (root writes in it all the same).
    ::chmod((dir / "Nand").c_str(), 0500);
    ::chmod(dir.c_str(), 0500);
    Ran run = on({"power", "3"});
    EXPECT_EQ(Mode(dir), 0500u);
    EXPECT_EQ(Mode(dir / "Nand"), 0500u);
    ::chmod(dir.c_str(), 0700);
    ::chmod((dir / "Nand").c_str(), 0700);

    // Made readable by others by an earlier version or by hand: only their bits go.
    ::chmod(dir.c_str(), 0755);
    ::chmod((dir / "device.json").c_str(), 0644);
    ::chmod((dir / "Nand").c_str(), 0555);
    run = on({"list"});
    EXPECT_EQ(run.exit, 0) << Show(run);
    EXPECT_EQ(Mode(dir), 0700u);
    EXPECT_EQ(Mode(dir / "device.json"), 0600u);
    EXPECT_EQ(Mode(dir / "Nand"), 0500u);
}

TEST_F(CliTest, FilesAndFoldersOfAnotherUserAreRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "making a file another user's needs root; run the suite as root to check it";
    constexpr uid_t kNobody = 65534;
    const struct {
        const char* entry;  // "" for the folder itself
        const char* says;
    } cases[] = {
        {"", "owned by another user (uid 65534): refused; a device folder is its owner's alone"},
        {"Nand", "owned by another user (uid 65534): refused; a device folder is its owner's alone"},
        {"registry.reg", "owned by another user (uid 65534): refused; a device folder's files are its owner's"},
        {"runtime.json", "owned by another user (uid 65534): refused; a device folder's files are its owner's"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const fs::path entry = std::string(c.entry).empty() ? dir : dir / c.entry;
        ASSERT_EQ(::lchown(entry.c_str(), kNobody, kNobody), 0);
        const auto before = Snapshot(dir);
        const Ran run = on({"add", "Desk", "--ssid", "ZN-Office"});
        EXPECT_EQ(run.exit, kExitUsage) << Show(run);
        EXPECT_EQ(run.err, "zn-wlan add: " + entry.string() + ": " + c.says + "\n") << Show(run);
        EXPECT_EQ(Snapshot(dir), before);
        ASSERT_EQ(::lchown(entry.c_str(), 0, 0), 0);
    }
}

TEST_F(CliTest, AChangeThatWouldMakeTheRegistryTooLargeToReadBackIsRefusedAndNothingIsWritten) {
    // A registry.reg just under the 16 MiB the reader takes: a value of hex data sized to fit.
    sim::Registry reg = SavedRegistry(dir);
    std::size_t padding = 5500000;
    std::string error;
    for (int attempt = 0; attempt < 4; ++attempt) {
        reg.setValue("Software\\Padding", "Data", 3, std::vector<uint8_t>(padding, 0xA5));
        const std::size_t size = devicefolder::FormatRegFile(reg).size();
        const std::size_t wanted = (16u << 20) - 2048;
        padding = std::size_t(uint64_t(padding) * wanted / size);  // in 64 bits on a 32-bit host too
    }
    reg.setValue("Software\\Padding", "Data", 3, std::vector<uint8_t>(padding, 0xA5));
    ASSERT_TRUE(devicefolder::SaveRegFile(dir / "registry.reg", reg, &error)) << error;
    const std::size_t size = fs::file_size(dir / "registry.reg");
    ASSERT_LE(size, 16u << 20);
    ASSERT_GT(size, (16u << 20) - 4096);
    ASSERT_EQ(on({"list"}).exit, 0);  // the device comes up from the edited registry once
    const auto before = Snapshot(dir);

    const Ran run = on({"add", "Desk", "--ssid", "ZN-Office"});
    EXPECT_EQ(run.exit, kExitUnwritten) << Show(run);
    EXPECT_EQ(run.err, "zn-wlan add: " + (dir / "registry.reg").string() +
                           ": no room for the change: it would make the file larger, more than the 16 MiB a device "
                           "folder's file may have: the change is not kept\n");
    EXPECT_EQ(Snapshot(dir), before);
    const Ran list = on({"list"});
    EXPECT_EQ(list.exit, 0) << Show(list);
    EXPECT_EQ(list.out.find("Desk"), std::string::npos) << Show(list);
}

}  // namespace
