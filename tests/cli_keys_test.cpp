// Keys: from standard input, a file or (with a warning) the command line; asked for without
// echo on a terminal; shown only with --show-secrets.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "ZN_WLanAPI.h"
#include "driver/default_admin_password.h"
#include "support/cli_process.h"

// POSIX leaves it to the program to declare this variable. It stands outside the unnamed
// namespace, since a declaration inside would name another variable that nothing defines.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace testsupport;
using nlohmann::json;

// Maps a profile's name to its key member as the JSON holds it, object or null. The backup is
// const, so "profiles", and "profile" and "key" in its entries, must be there: the const
// operator[] has no defined result for a missing member. If a name occurs twice, the last key
// stays.
std::map<std::string, json> KeysByProfile(const json& backup) {
    std::map<std::string, json> keys;
    for (const json& p : backup["profiles"]) keys[p["profile"].get<std::string>()] = p["key"];
    return keys;
}

// Gathers what two rounds of verbs print into one string and searches it for the secrets, then
// asks again with --show-secrets, where the stored ones must turn up. The second half shows that
// the first did not pass merely because nothing was stored.
TEST_F(CliTest, KeysAppearOnlyWithShowSecrets) {
    const std::string fromArgs = "Argv-Passphrase-6b1d";
    const std::string fromStdin = "Stdin-Passphrase-93fe";
    const std::string fromConnect = "Connect-Passphrase-27ac";
    const std::string wepKey = "a1b2c3d4e5";  // 40-bit WEP, as hex
    const std::string adminPassword = ZNWLAN_DEFAULT_ADMIN_PASSWORD;
    std::string seen;
    // The suffix gives the JSON round profile names of its own (Stdin, then Stdin-json), as adding
    // a name twice fails. Inside the loop, json is this string and not the nlohmann type.
    for (const char* json : {"", "--json"}) {
        const std::string suffix = json[0] == '\0' ? "" : "-json";
        // The order matters: keys are stored first, export precedes import and backup show, and
        // Argv is deleted last, so that its key is still stored while the lists and the backup are
        // printed.
        const std::vector<std::pair<std::vector<std::string>, std::string>> runs = {
            {{"add", "Argv" + suffix, "--ssid", "ZN-Office", "--security", "wpa-psk", "--key", fromArgs}, ""},
            {{"add", "Stdin" + suffix, "--ssid", "ZN-Office", "--security", "wpa2-psk", "--key", "-"}, fromStdin + "\n"},
            {{"add", "Wep" + suffix, "--ssid", "ZN-Office", "--security", "wep", "--key", "-"}, wepKey + "\n"},
            {{"connect", "ZN-Guest" + suffix, "--security", "wpa2-psk", "--key", "-", "--wait", "1", "--keep"}, fromConnect + "\n"},
            {{"list"}, ""}, {{"current"}, ""}, {{"status"}, ""}, {{"show", "Stdin" + suffix}, ""}, {{"show", "Wep" + suffix}, ""},
            {{"export"}, ""}, {{"import"}, ""}, {{"backup", "show"}, ""}, {{"delete", "Argv" + suffix}, ""},
        };
        for (const auto& [args, input] : runs) {
            std::vector<std::string> withJson = args;
            if (json[0] != '\0') withJson.push_back(json);
            const Ran run = on(withJson, input);
            // A verb may fail here, since error texts must keep the secrets out too.
            EXPECT_TRUE(run.exit <= 1 || run.exit == kExitNotConnected) << Show(run);
            seen += run.out + run.err;
        }
    }
    ASSERT_NE(seen.find("wep (WEPType 1), key slot 1 (40-bit) hidden"), std::string::npos) << seen;  // the WEP key was stored
    for (const std::string& secret : {fromArgs, fromStdin, fromConnect, wepKey, adminPassword})
        EXPECT_EQ(seen.find(secret), std::string::npos) << secret << " shown in\n" << seen;

    // The previous backup was written before Argv-json was deleted. This one holds neither Argv
    // profile, which is why fromArgs is not among the secrets looked for below.
    ASSERT_EQ(on({"export"}).exit, 0);
    const Ran shown = on({"backup", "show", "--show-secrets"});
    const Ran shownJson = on({"--json", "backup", "show", "--show-secrets"});
    for (const Ran* run : {&shown, &shownJson}) {
        EXPECT_EQ(run->exit, 0) << Show(*run);
        for (const std::string& secret : {fromStdin, fromConnect, wepKey, adminPassword})
            EXPECT_NE(run->out.find(secret), std::string::npos) << secret << " missing from\n" << run->out;
    }
    const json backup = OneObject(shownJson);
    ASSERT_TRUE(backup.is_object());
    EXPECT_EQ(backup["globalSettings"]["adminPWD"], json({{"hidden", false}, {"value", adminPassword}}));
    // The whole object is compared, so a value member beside hidden would fail the test.
    EXPECT_EQ(OneObject(on({"--json", "backup", "show"}))["globalSettings"]["adminPWD"], json({{"hidden", true}}));
    std::map<std::string, json> keys = KeysByProfile(backup);
    EXPECT_EQ(keys["Stdin"], json({{"kind", "psk"}, {"hidden", false}, {"value", fromStdin}}));
    EXPECT_EQ(keys["ZN-Guest"]["value"], fromConnect);
    // Ten hex digits are 5 bytes, hence 40 bits. A second slot in the array would fail the
    // comparison.
    EXPECT_EQ(keys["Wep"], json({{"kind", "wep"},
                                 {"slots", {{{"slot", 1}, {"transmit", false}, {"bits", 40}, {"hidden", false}, {"value", wepKey}}}}}));
}

// Each key is stored under a profile of its own and read back from a backup at the end.
// "Typed-Key-Line\r\nnext\n" must come back as the 14 characters before the carriage return.
TEST_F(CliTest, AKeyComesFromTheFirstLineOfStandardInputOrAFileAndOnTheCommandLineWithAWarning) {
    const fs::path keyFile = temp / "office.key";
    WriteBytes(keyFile, "File-Key-Line\r\nsecond line\n");
    const Ran typed = on({"add", "Typed", "--ssid", "ZN-Office", "--security", "wpa2-psk", "--key", "-"}, "Typed-Key-Line\r\nnext\n");
    ASSERT_EQ(typed.exit, 0) << Show(typed);
    EXPECT_EQ(typed.err, "") << "a key from standard input needs no warning";
    const Ran filed = on({"add", "Filed", "--ssid", "ZN-Office", "--security", "wpa2-psk", "--key-file", keyFile.string()});
    ASSERT_EQ(filed.exit, 0) << Show(filed);
    EXPECT_EQ(filed.err, "");
    // Standard input holds another key here, to show that it is ignored when --key carries the key
    // itself.
    const Ran given = on({"add", "Given", "--ssid", "ZN-Office", "--security", "wpa2-psk", "--key", "Given-Key"}, "Not-The-Key\n");
    ASSERT_EQ(given.exit, 0) << Show(given);
    EXPECT_EQ(given.err,
              "zn-wlan: warning: a key given with --key can be read by every user of this machine in the process list; "
              "--key - or --key-file FILE keeps it out\n");
    const json givenJson = onJson({"add", "GivenJson", "--ssid", "ZN-Office", "--security", "wpa2-psk", "--key", "Given-Key"});
    ASSERT_EQ(givenJson["warnings"].size(), 1u) << givenJson.dump();
    EXPECT_NE(givenJson["warnings"][0].get<std::string>().find("process list"), std::string::npos);

    ASSERT_EQ(on({"export"}).exit, 0);
    std::map<std::string, json> keys = KeysByProfile(onJson({"backup", "show", "--show-secrets"}));
    EXPECT_EQ(keys["Typed"]["value"], "Typed-Key-Line");
    EXPECT_EQ(keys["Filed"]["value"], "File-Key-Line");
    EXPECT_EQ(keys["Given"]["value"], "Given-Key");
}

// Reads what the terminal shows until `wanted` appears or the program has long stopped writing.
std::string ReadUntil(int terminal, const std::string& wanted) {
    std::string shown;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The search covers the whole text so far, so a match split over two reads is found. On a
    // timeout the text is returned as it is, and the caller has to check it.
    while (shown.find(wanted) == std::string::npos && std::chrono::steady_clock::now() < giveUp) {
        pollfd ready{terminal, POLLIN, 0};
        // The wait is cut into 100 ms pieces so that the deadline is looked at even when the
        // terminal stays silent.
        if (::poll(&ready, 1, 100) <= 0) continue;
        char buffer[256];
        const ssize_t got = ::read(terminal, buffer, sizeof buffer);
        if (got <= 0) break;
        shown.append(buffer, std::size_t(got));
    }
    return shown;
}

TEST_F(CliTest, AKeyAskedForOnATerminalIsReadWithoutEcho) {
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    // The other side can be opened only after grantpt and unlockpt. ptsname returns a buffer that
    // a later call may overwrite, hence the copy.
    const std::string side = ::ptsname(terminal);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    for (int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&files, fd, side.c_str(), O_RDWR, 0);
    std::vector<std::string> argText{ZNWLAN_CLI, "--device", dir.string(), "add", "Asked", "--ssid", "ZN-Office",
                                     "--security", "wpa2-psk", "--key", "-"};
    // These pointers lead into the strings of argText, which must stay unchanged until the spawn;
    // the null pointer ends the list.
    std::vector<char*> argv;
    for (auto& a : argText) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, ZNWLAN_CLI, &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);

    // The prompt is awaited before typing, because the terminal itself would echo a key that
    // arrived while echo was still on.
    const std::string prompt = ReadUntil(terminal, "Key for ZN-Office: ");
    EXPECT_NE(prompt.find("Key for ZN-Office: "), std::string::npos) << prompt;
    const std::string secret = "Typed-At-The-Terminal";
    ASSERT_EQ(::write(terminal, (secret + "\n").data(), secret.size() + 1), ssize_t(secret.size() + 1));
    const std::string after = ReadUntil(terminal, "added profile Asked");
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(terminal);
    // A program ended by a signal has no exit status and counts as -1.
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << prompt << after;
    EXPECT_NE(after.find("added profile Asked"), std::string::npos) << after;
    EXPECT_EQ((prompt + after).find(secret), std::string::npos) << "echoed: " << prompt << after;

    ASSERT_EQ(on({"export"}).exit, 0);
    EXPECT_EQ(KeysByProfile(onJson({"backup", "show", "--show-secrets"}))["Asked"]["value"], secret);
}

}  // namespace
