// What a person meets at the edges of zn-wlan: an empty device path, a damaged backup file, a
// folder of the user's where a device is to be made, names and texts the device cannot take.
// Each is refused by the tool itself with the status the docs give and one line saying what
// is wrong, and the device (or the user's folder) is left file for file and mode for mode.
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "ZN_WLanAPI.h"
#include "deviceadmin/backup_layout.h"
#include "support/cli_process.h"
#include "support/handheld.h"
#include "support/hosted_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace testsupport;

// Runs the zn-wlan tool on awkward input and checks its exit status, its wording and what it
// leaves on disk. Each Edge row becomes one run: the loop builds a new device, lets setUp bring
// about the case, records the watched folder, runs args with DIR and TEMP expanded, then compares.
// The second half of the code puts control characters into profile names through the library, then
// runs the tool on that one folder and looks for raw control bytes in what it prints. Rows are
// filled by position, so watched must be written out before refused can be.
struct Edge {
    const char* what;
    // Makes the case on the test's device folder (dir) inside its temporary folder (temp).
    std::function<void(const fs::path& dir, const fs::path& temp)> setUp;
    std::vector<std::string> args;  // "DIR" and "TEMP" stand for those folders
    // An empty string here is not the same as no value: std::string() stands for the variable set
    // to nothing, while std::nullopt gives the run no value for it. Writing {} in a row would mean
    // std::nullopt.
    std::optional<std::string> deviceEnv;
    int exit;
    // Matched as a substring. The loop looks for it in standard error when exit is nonzero and in
    // standard output when exit is 0.
    std::string line;        // what standard error must hold
    // Expanded by Put like an argument, so a row can watch "TEMP/notes" when the folder at risk is
    // not the device.
    const char* watched = "DIR";  // the folder that must be left as it was
    // While true, the loop also demands an empty standard output and an unchanged mode and content
    // of the watched folder. It does not follow from exit: the row for result 5 exits nonzero and
    // still sets it to false, because the library did act.
    bool refused = true;          // false: the verb does what it says, and says what came of it
};

// Replaces the word only at the start of an argument and keeps the rest: with temp at /t/case,
// "TEMP/key" becomes "/t/case/key". An argument that merely begins with DIR or TEMP would be
// rewritten too, so rows must not use such names. An empty argument matches neither word and stays
// empty, which the empty path rows depend on.
std::string Put(const std::string& arg, const fs::path& dir, const fs::path& temp) {
    for (const auto& [word, path] : {std::pair<std::string, fs::path>{"DIR", dir}, {"TEMP", temp}})
        if (arg.compare(0, word.size(), word) == 0) return path.string() + arg.substr(word.size());
    return arg;
}

// lstat reads a link's own mode and not its target's. The mask keeps the setuid, setgid and sticky
// bits as well as the permissions. A path that cannot be read gives 0, so a folder absent both
// before and after a run compares as equal.
unsigned Mode(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Sets the file to exactly this many bytes, which can also lengthen it: resize fills the added
// part with zero bytes. The static IP row uses that to turn 7860 bytes into 7861.
void Truncate(const fs::path& file, std::size_t bytes) {
    std::string content = ReadBytes(file);
    content.resize(bytes);
    WriteBytes(file, content);
}

// The backup files as an export of the device writes them.
void Exported(const fs::path& dir, const fs::path& temp) {
    // create_directories accepts a folder that is already there, so the helpers can share this one
    // within a case. It lies beside the device folder, not in it, and so stays out of a snapshot
    // of the device.
    fs::create_directories(temp / "io");
    // A fatal assertion needs a function that returns void, and it leaves only this helper: the
    // setUp that called it carries on with its next line.
    ASSERT_EQ(RunZnWlan({"--device", dir.string(), "export"}, temp / "io").exit, 0);
}

// Each command on the device, in order, and each must succeed.
void RunAll(const fs::path& dir, const fs::path& temp, const std::vector<std::vector<std::string>>& commands,
           const std::string& input = "") {
    fs::create_directories(temp / "io");
    // The arguments are taken by copy because the device option is put in front of them:
    // {"connect", "ZN-Guest"} runs as --device, the folder, connect, ZN-Guest.
    for (std::vector<std::string> args : commands) {
        args.insert(args.begin(), {"--device", dir.string()});
        // Every command of the list gets the same input, so a list that feeds a key this way
        // should hold just the command that reads it.
        const Ran run = RunZnWlan(args, temp / "io", input);
        ASSERT_EQ(run.exit, 0) << Show(run);
    }
}

// Stores the one profile that the rows asking for desk and DESK miss by case alone.
void AddDesk(const fs::path& dir, const fs::path& temp) { RunAll(dir, temp, {{"add", "Desk", "--ssid", "ZN-Office"}}); }

TEST_F(CliTest, EachEdgeIsRefusedWithItsStatusAndLineAndChangesNothing) {
    const Edge cases[] = {
        {"an empty --device", nullptr, {"--device", "", "status"}, std::nullopt, kExitUsage,
         "zn-wlan status: --device: takes a folder, and an empty path names none"},
        {"ZN_WLAN_DEVICE set to nothing", nullptr, {"add", "Desk", "--ssid", "ZN-Office"}, std::string(), kExitUsage,
         "zn-wlan add: ZN_WLAN_DEVICE is set but empty, so it names no device folder"},
        {"backup show of a cut summit file",
         [](const fs::path& dir, const fs::path& temp) {
             // The export has to come first, since Truncate reads the file before it shortens it.
             Exported(dir, temp);
             Truncate(dir / "Nand" / "ZN_summit.cfg", 500);
         },
         {"--device", "DIR", "backup", "show"}, std::nullopt, kExitRefused,
         "ZN_summit.cfg): 500 bytes where an export writes 12890: it is cut short, so the backup is not decoded"},
        {"import of a cut summit file",
         [](const fs::path& dir, const fs::path& temp) {
             Exported(dir, temp);
             Truncate(dir / "Nand" / "ZN_summit.cfg", 500);
         },
         {"--device", "DIR", "import"}, std::nullopt, kExitRefused,
         "/Nand/ZN_summit.cfg): 500 bytes where an export writes 12890: it "
         "is cut short, so the backup is not restored"},
        {"import of a static IP file that is too long",
         [](const fs::path& dir, const fs::path& temp) {
             Exported(dir, temp);
             // One byte over the size an export writes is the smallest excess, so this row pins
             // the upper limit exactly.
             Truncate(dir / "Nand" / "ZN_staticIP.cfg", backuplayout::kStaticBytes + 1);
         },
         {"--device", "DIR", "import"}, std::nullopt, kExitRefused,
         "ZN_staticIP.cfg): 7861 bytes where an export writes 7860: it is longer than a backup file"},
        {"backup show of a summit file that counts 21 profiles",
         [](const fs::path& dir, const fs::path& temp) {
             Exported(dir, temp);
             std::string summit = ReadBytes(dir / "Nand" / "ZN_summit.cfg");
             // Overwrites one byte and leaves the length as exported, so the refusal has to come
             // from the count and not from the size. 21 is the first value past the 20 profiles
             // there is room for.
             summit[backuplayout::kCountAt] = 21;
             WriteBytes(dir / "Nand" / "ZN_summit.cfg", summit);
         },
         {"--device", "DIR", "backup", "show"}, std::nullopt, kExitRefused,
         "its profile count is 21, and the file has room for 20, so the backup is not decoded"},
        {"import with one file missing",
         [](const fs::path& dir, const fs::path& temp) {
             Exported(dir, temp);
             // The summit file stays, which makes this half a backup. The next row has neither
             // file and expects a different message.
             fs::remove(dir / "Nand" / "ZN_staticIP.cfg");
         },
         {"--device", "DIR", "import"}, std::nullopt, kExitRefused,
         "ZN_staticIP.cfg) is missing, so the backup is not whole and is not restored"},
        {"import without backup files", nullptr, {"--device", "DIR", "import"}, std::nullopt, kExitRefused,
         "zn-wlan import: no backup files on \\Nand to restore: zn-wlan export writes them\nRun: zn-wlan export\n"},
        {"an empty key file", [](const fs::path&, const fs::path& temp) { WriteBytes(temp / "key", ""); },
         {"--device", "DIR", "connect", "ZN-Office", "--security", "wpa2-psk", "--key-file", "TEMP/key"}, std::nullopt,
         kExitUsage, "/key: the file is empty; put the key on its first line"},
        {"device init on a folder of the user's notes",
         [](const fs::path&, const fs::path& temp) {
             // The folder gets mode 0755 below because device init makes its folders 0700: had
             // init taken this one over, the mode check would show it even with the files
             // untouched.
             fs::create_directory(temp / "notes");
             WriteBytes(temp / "notes" / "notes.txt", "milk\n");
             ::chmod((temp / "notes").c_str(), 0755);
         },
         {"device", "init", "TEMP/notes"}, std::nullopt, kExitUnwritten,
         "/notes: the folder holds files of its own (notes.txt); device init puts a device only in a new or empty "
         "folder and left this one as it was",
         "TEMP/notes"},
        {"device init of an empty path", nullptr, {"device", "init", ""}, std::nullopt, kExitUsage,
         "zn-wlan device init: DIR: takes a folder, and an empty path names none"},
        {"device init of a link to an empty folder",
         [](const fs::path&, const fs::path& temp) {
             fs::create_directory(temp / "target");
             ::chmod((temp / "target").c_str(), 0755);
             // The first path is the target and the second the new link. The row watches the
             // target, since following the link would put the device there.
             fs::create_directory_symlink(temp / "target", temp / "link");
         },
         {"device", "init", "TEMP/link"}, std::nullopt, kExitUnwritten,
         "/link: a symbolic link; device init does not follow it", "TEMP/target"},
        {"a name of spaces only", nullptr, {"--device", "DIR", "add", "   ", "--ssid", "ZN-Office"}, std::nullopt, kExitUsage,
         "zn-wlan add: NAME: takes a character other than a space; this one has only spaces"},
        {"an SSID of three spaces", nullptr, {"--device", "DIR", "connect", "   "}, std::nullopt, kExitUsage,
         "zn-wlan connect: SSID: takes a character other than a space; this one has only spaces"},
        {"activate of a name the list does not hold", nullptr, {"--device", "DIR", "activate", "NoSuch"}, std::nullopt,
         kExitRefused, "zn-wlan activate: no profile is named NoSuch\nRun: zn-wlan list\n"},
        {"activate of a name in another case", [](const fs::path& dir, const fs::path& temp) { AddDesk(dir, temp); },
         {"--device", "DIR", "activate", "desk"}, std::nullopt, kExitRefused,
         "zn-wlan activate: no profile is named desk; did you mean Desk?\nRun: zn-wlan activate Desk\n"},
        {"show of a name in another case", [](const fs::path& dir, const fs::path& temp) { AddDesk(dir, temp); },
         {"--device", "DIR", "show", "DESK"}, std::nullopt, kExitRefused,
         "zn-wlan show: no profile is named DESK; did you mean Desk?\nRun: zn-wlan show Desk\n"},
        {"world change --key of 1,000 characters", nullptr,
         {"--device", "DIR", "world", "change", "ZN-Office", "--key", std::string(1000, 'k')}, std::nullopt, kExitUsage,
         "zn-wlan world change: --key: fits no access point: a WEP key is 10 or 26 hexadecimal digits"},
        // What the library did is said, and what to run next.
        {"delete of the active profile when Default exists",
         [](const fs::path& dir, const fs::path& temp) {
             // Default is stored first so that the library has it to fall back on. The connect
             // then stores ZN-Guest and makes it the active profile, the one the row deletes.
             RunAll(dir, temp, {{"add", "Default", "--ssid", "ZN-Guest"}, {"connect", "ZN-Guest"}});
         },
         {"--device", "DIR", "delete", "ZN-Guest"}, std::nullopt, 0,
         "deleted profile ZN-Guest\nZN-Guest was the active profile: the library made Default the active one in its "
         "place, without rebinding the network adapter as activate does\nRun: zn-wlan activate Default\n",
         "DIR", false},
        {"import that makes another profile active",
         [](const fs::path& dir, const fs::path& temp) {
             // The order makes the backup differ from the device: the export is taken while Desk
             // is still in the list, then Desk is deleted and Home made active. The import
             // therefore has a profile to bring back and an active one to change.
             RunAll(dir, temp, {{"add", "Desk", "--ssid", "ZN-Guest"}, {"add", "Home", "--ssid", "ZN-Guest"}, {"export"},
                             {"delete", "Desk"}, {"activate", "Home"}});
         },
         {"--device", "DIR", "import"}, std::nullopt, 0, "the active profile is Desk now (it was Home)\n", "DIR", false},
        {"result 5 left to the user",
         [](const fs::path& dir, const fs::path& temp) { RunAll(dir, temp, {{"add", "Desk", "--ssid", "ZN-Guest"}}); },
         {"--device", "DIR", "activate", "Desk", "--no-power-cycle"}, std::nullopt, kExitRefused,
         "the library answered; the radio reports AUTHENTICATED with Desk right after that answer, and the network "
         "adapter was not rebound",
         "DIR", false},
        {"connect of a 21st profile",
         [](const fs::path& dir, const fs::path& temp) {
             std::vector<std::vector<std::string>> adds;
             // Counts from 1 to 20 inclusive, P1 to P20, which fills the list. The connect under
             // test would need a 21st place, and as a refused row it must leave the folder
             // unchanged.
             for (int i = 1; i <= 20; ++i) adds.push_back({"add", "P" + std::to_string(i), "--ssid", "ZN-Guest"});
             RunAll(dir, temp, adds);
         },
         {"--device", "DIR", "connect", "ZN-New"}, std::nullopt, kExitRefused,
         "zn-wlan connect: RADIO_FAIL (1): the list holds 20 profiles, the most the radio keeps"},
        {"add of the radio's own name", nullptr, {"--device", "DIR", "add", "ThirdPartyConfig", "--ssid", "ZN-Guest"},
         std::nullopt, kExitRefused,
         "ThirdPartyConfig is a name the radio keeps for its own settings, so no profile may take it; choose another"},
        {"connect to an access point whose DHCP server does not answer",
         [](const fs::path& dir, const fs::path& temp) { RunAll(dir, temp, {{"world", "change", "ZN-Guest", "--no-dhcp"}}); },
         {"--device", "DIR", "connect", "ZN-Guest"}, std::nullopt, 0,
         "connected to ZN-Guest, but no address: the access point's DHCP server did not answer\n", "DIR", false},
        {"connect without --security of a stored WPA2 profile",
         [](const fs::path& dir, const fs::path& temp) {
             // The dash makes the tool take the key from its input, which is why RunAll is given
             // the key and a newline here.
             RunAll(dir, temp, {{"connect", "ZN-Office", "--security", "wpa2-psk", "--key", "-"}}, kOfficeKey + "\n");
         },
         {"--device", "DIR", "connect", "ZN-Office"}, std::nullopt, 0,
         "ZN-Office is a stored profile: without --security, connect keeps its security (wpa2-psk) and its key\n"
         "connected to ZN-Office\n",
         "DIR", false},
        {"status with the card pulled",
         [](const fs::path& dir, const fs::path& temp) { RunAll(dir, temp, {{"world", "card", "pull"}}); },
         {"--device", "DIR", "status"}, std::nullopt, 0, "    Radio                  : card pulled (its driver is not loaded",
         "DIR", false},
        {"status of a DHCP profile after a static one",
         [](const fs::path& dir, const fs::path& temp) {
             // Activating the static profile sets the adapter, and the later connect to a DHCP
             // profile does not set it back. With the two the other way round, there would be no
             // leftover setting for status to explain.
             RunAll(dir, temp, {{"add", "Desk", "--ssid", "ZN-Guest", "--ip", "10.0.0.50", "--mask", "255.255.255.0",
                              "--gateway", "10.0.0.1", "--dns", "10.0.0.1"},
                             {"activate", "Desk"},
                             {"connect", "ZN-Guest"}});
         },
         {"--device", "DIR", "status"}, std::nullopt, 0,
         "    IPv4 setting           : static, as an earlier profile left the adapter: ZN-Guest's own setting is DHCP, "
         "and the library sets the adapter only for a static profile\n    Subnet mask            : 255.255.255.0 (not "
         "ZN-Guest's)\n",
         "DIR", false},
        {"a security kind that could be either of two", nullptr, {"--device", "DIR", "connect", "ZN-Guest", "--security", "psk"},
         std::nullopt, kExitUsage,
         "zn-wlan connect: --security: takes open, wep, wpa-psk or wpa2-psk; did you mean wpa-psk or wpa2-psk?"},
        {"a security kind by the start of its name, in capitals", nullptr,
         {"--device", "DIR", "world", "add", "ZN-Lab", "--security", "WPA2", "--key", "abcdefghij"}, std::nullopt, 0,
         "added ZN-Lab  wpa2-psk", "DIR", false},
        {"a device folder its owner cannot look into",
         [](const fs::path& dir, const fs::path&) { ::chmod(dir.c_str(), 0600); },
         {"--device", "DIR", "list"}, std::nullopt, kExitUsage,
         ": its mode 0600 keeps its owner from looking into it (a folder needs r and x); a device folder is 0700"},
    };
    for (const Edge& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path caseTemp = temp / "case";
        // Every case starts from nothing, so neither damage nor profiles from one row can reach
        // the next, and rows may be added or moved freely.
        fs::remove_all(dir);
        fs::remove_all(caseTemp);
        fs::create_directory(caseTemp);
        // The library's first start on a fresh handheld writes its table: done before the case.
        ASSERT_EQ(zn({"device", "init", dir.string()}).exit, 0);
        // Without this run, the writes of the first start would fall between the two snapshots of
        // a row that has no setUp, and a proper refusal would look like a change to the folder.
        ASSERT_EQ(on({"list"}).exit, 0);
        // Rows that need no preparation pass nullptr, and calling an empty std::function would
        // throw.
        if (c.setUp) c.setUp(dir, caseTemp);
        const fs::path watched = Put(c.watched, dir, caseTemp);
        // Taken after setUp, so the damage a case does is part of the expected state and only what
        // the tool itself changes counts.
        const auto before = Snapshot(watched);
        const unsigned modeBefore = Mode(watched);
        std::vector<std::string> args;
        for (const std::string& arg : c.args) args.push_back(Put(arg, dir, caseTemp));
        // The rows carry their own --device, or none, because some of them test just that option.
        // The empty string is the standard input.
        const Ran run = zn(args, "", c.deviceEnv);
        EXPECT_EQ(run.exit, c.exit) << Show(run);
        EXPECT_NE((c.exit == 0 ? run.out : run.err).find(c.line), std::string::npos) << Show(run);
        if (c.refused) {
            EXPECT_EQ(run.out, "") << Show(run);
            EXPECT_EQ(Mode(watched), modeBefore) << "the mode of " << watched;
            EXPECT_EQ(Snapshot(watched), before) << "changed " << watched << ": " << Show(run);
        }
        ::chmod(dir.c_str(), 0700);
    }
}

}  // namespace

namespace {

// One run against the device that all these rows share. shows is looked for in both output streams
// joined, so a row does not say which of them carries it.
struct Escaped {
    const char* what;
    std::vector<std::string> args;  // "DIR" and "TEMP" stand for the device folder and the temporary one
    int exit;
    std::string shows;  // what standard output or standard error holds
};

// Whether a control character other than the newline reached the output.
bool HoldsControl(const std::string& text) {
    // The bytes are read as unsigned because a signed char would make UTF-8 bytes such as 0xC3
    // negative, and they would then pass for values below 0x20. Tab and carriage return count as
    // control characters here; only the newline is let through.
    for (unsigned char c : text)
        if ((c < 0x20 && c != '\n') || c == 0x7F) return true;
    // Both bytes of this sequence are above 0x7F, so the loop above lets them pass and they need a
    // search of their own.
    return text.find("\xc2\x9b") != std::string::npos;  // CSI as one C1 character
}

// Works in three stages on one folder: the library stores and exports the names inside this
// process, the tool is then run over them row by row, and monitor and the JSON list come last. The
// folder is not rebuilt between rows, so what one row changes is there for those after it.
TEST(CliEscaping, NoControlCharacterFromOutsideReachesTheTerminal) {
    // A hex escape in a literal swallows every hex digit that follows it. Here '[' and 'M' end it;
    // a name such as "Bell\x07Be" would be read as a different, oversized character.
    const std::string evil = "Evil\x1b[31m", bell = "Bell\x07Me";
    HostedFolder folder;
    ASSERT_TRUE(folder.ready());
    // The braces zero the whole structure, so the SSID copied in without a terminator is still
    // followed by a zero.
    AddConfigInfo info{};
    const std::u16string ssid = u"Red\x1b[0m";
    std::copy(ssid.begin(), ssid.end(), info.SSID);
    info.useDHCP = 1;
    // evil goes in first because a row below expects it as number 1 in the list. Widening char by
    // char is right only for ASCII names, which both of these are.
    for (const std::string& name : {evil, bell})
        ASSERT_EQ(ZNAPIWLAN_AddConfig(std::u16string(name.begin(), name.end()).c_str(), &info), RADIO_SUCCESS) << name;
    // The backup show row reads the files this writes.
    ASSERT_EQ(ZNAPIWLAN_ExportConfig(), RADIO_SUCCESS);
    const fs::path dir = folder.dir();
    // The library's use of the folder ends here, before the tool runs on it. The path was copied
    // just above, and the files are still needed afterwards.
    folder.close();

    TempFolder temp;
    const fs::path io = temp / "io";
    fs::create_directory(io);
    // Unlike Put, this goes on to test for TEMP after DIR was replaced, which does no harm because
    // an absolute path starts with a slash.
    const auto put = [&](std::string arg) {
        for (const auto& [word, path] : {std::pair<std::string, fs::path>{"DIR", dir}, {"TEMP", temp.path()}})
            if (arg.compare(0, word.size(), word) == 0) arg = path.string() + arg.substr(word.size());
        return arg;
    };
    // Order matters: the delete of the Bell profile comes last, after backup show has run, and the
    // JSON check at the end counts on that profile being gone.
    const Escaped cases[] = {
        {"list", {"--device", "DIR", "list"}, 0, "Evil\\e[31m  Red\\e[0m"},
        {"list's note", {"--device", "DIR", "list"}, 0, "control characters in names are shown escaped"},
        {"backup show", {"--device", "DIR", "backup", "show"}, 0, "\n  Bell\\x07Me: SSID Red\\e[0m, open"},
        {"show by the name as list prints it", {"--device", "DIR", "show", "Evil\\e[31m"}, 0, "Evil\\e[31m (1 in the list)"},
        {"a --device path", {"--device", "\x1b[31m/nowhere", "status"}, 2, "\\e[31m/nowhere: no such device folder"},
        {"an unknown verb", {"--device", "DIR", "\x1b[2Jwipe"}, 2, "unknown verb '\\e[2Jwipe'"},
        {"an unknown option", {"--device", "DIR", "status", "--\x1b]0;t\x07"}, 2, "status takes no option --\\e]0;t\\x07"},
        {"a device init path, escaped", {"device", "init", "TEMP/other\x1b[1m"}, 0, "/other\\e[1m"},
        {"delete by the name as list prints it", {"--device", "DIR", "delete", "Bell\\x07Me"}, 0, "deleted profile Bell\\x07Me"},
    };
    for (const Escaped& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args;
        for (const std::string& arg : c.args) args.push_back(put(arg));
        const Ran run = RunZnWlan(args, io);
        EXPECT_EQ(run.exit, c.exit) << Show(run);
        EXPECT_NE((run.out + run.err).find(c.shows), std::string::npos) << Show(run);
        // Both streams are checked on every row, including those that fail, since an error line
        // repeats the user's own argument.
        EXPECT_FALSE(HoldsControl(run.out + run.err)) << Show(run);
    }
    // monitor's lines name the profiles too. Its files are its own: under an emulator the
    // spawn may return before the child has emptied a file another run left.
    {
        const fs::path monitorIo = temp / "monitor";
        fs::create_directory(monitorIo);
        RunningZnWlan monitor({"--device", dir.string(), "monitor"}, monitorIo);
        // Waits until monitor has printed its first line, so that the signal finds it running and
        // not still starting. It looks at most 1000 times, 10 ms apart, about ten seconds; after
        // that the test goes on and the checks below report what is missing.
        for (int look = 0; look < 1000 && monitor.outputSoFar().find("watching ") == std::string::npos; ++look)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        monitor.signal(SIGINT);
        const Ran watched = monitor.finish();
        // An interrupt is the ordinary way to end monitor, so it must exit with 0 and not as a
        // process killed by the signal.
        EXPECT_EQ(watched.exit, 0) << Show(watched);
        EXPECT_NE(watched.out.find("profiles: Evil\\e[31m"), std::string::npos) << Show(watched);
        EXPECT_FALSE(HoldsControl(watched.out + watched.err)) << Show(watched);
    }
    // JSON keeps the names exactly, and the profile deleted by its shown name is gone.
    const nlohmann::json listed = OneObject(RunZnWlan({"--device", dir.string(), "--json", "list"}, io));
    // Fatal, because the lines below index the first element, and doing that on an empty constant
    // array is undefined.
    ASSERT_EQ(listed["profiles"].size(), 1u) << listed.dump();
    // Compared with the raw name, escape byte included: escaping belongs to the text meant for a
    // terminal, and a program reading the JSON must get the stored name back.
    EXPECT_EQ(listed["profiles"][0]["profile"], evil);
    EXPECT_EQ(listed["profiles"][0]["ssid"], "Red\x1b[0m");
}

}  // namespace
