// While a verb waits on a real clock, a person at a terminal sees one line that says for how
// long and what for, wiped before the answer; a script that reads the output, or --quiet,
// sees none of it.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "support/cli_process.h"

extern char** environ;

namespace {

using namespace testsupport;

// zn-wlan with its standard output on a terminal of its own (a pseudo-terminal) and its
// standard error in a file: what the terminal got.
std::string OnTerminal(const std::vector<std::string>& args, const std::filesystem::path& io) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return {};
    const std::string terminal = ::ptsname(master);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, terminal.c_str(), O_RDWR | O_NOCTTY, 0);
    posix_spawn_file_actions_addopen(&files, 2, (io / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> argText{ZNWLAN_CLI};
    argText.insert(argText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argText) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, ZNWLAN_CLI, &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    EXPECT_EQ(spawned, 0);
    std::string got;
    // Read while it runs, so that it never waits for room on the terminal; the end of the
    // terminal's last writer reads as an error once everything is read.
    for (bool running = spawned == 0; running;) {
        struct pollfd ready = {master, POLLIN, 0};
        ::poll(&ready, 1, 100);
        char bytes[4096];
        const ssize_t n = (ready.revents & (POLLIN | POLLHUP)) != 0 ? ::read(master, bytes, sizeof bytes) : 0;
        if (n > 0) got.append(bytes, std::size_t(n));
        else if (n < 0 || ::waitpid(pid, nullptr, WNOHANG) == pid) running = false;
    }
    if (spawned == 0) ::waitpid(pid, nullptr, 0);
    ::close(master);
    return got;
}

class CliProgressTest : public CliTest {
protected:
    // Joined to ZN-Guest; then a real clock, so that a wait takes the time a person waits.
    void SetUp() override {
        CliTest::SetUp();
        ASSERT_EQ(on({"connect", "ZN-Guest"}).exit, 0);
        MakeClockReal();
    }
};

TEST_F(CliProgressTest, AWaitShowsOneLineOnATerminalAndNothingElsewhere) {
    const std::vector<std::string> waits = {"--device", dir.string(), "connect", "ZN-Nowhere", "--wait", "1"};
    const std::string waitingFor = " s: waiting for ZN-Nowhere to associate (now NOT_ASSOCIATED)\033[K";

    const std::string terminal = OnTerminal(waits, io);
    EXPECT_EQ(terminal.rfind("\r  ", 0), 0u) << terminal;
    EXPECT_NE(terminal.find(waitingFor), std::string::npos) << terminal;
    // The line is wiped before the answer (a failed connect's, on standard error).
    EXPECT_EQ(terminal.substr(terminal.size() - 4), "\r\033[K") << terminal;
    EXPECT_EQ(terminal.find('\n'), std::string::npos) << terminal;
    EXPECT_NE(ReadBytes(io / "stderr").find("no access point answered for SSID ZN-Nowhere"), std::string::npos);

    std::vector<std::string> json = waits;
    json.push_back("--json");
    const std::string object = OnTerminal(json, io);
    EXPECT_EQ(object.find("waiting for"), std::string::npos) << object;
    EXPECT_EQ(object.rfind("{", 0), 0u) << object;

    std::vector<std::string> quiet = waits;
    quiet.push_back("--quiet");
    EXPECT_EQ(OnTerminal(quiet, io), "");
    EXPECT_NE(ReadBytes(io / "stderr").find("no access point answered for SSID ZN-Nowhere"), std::string::npos);

    const Ran toFile = zn(waits);
    EXPECT_EQ(toFile.exit, kExitNotConnected) << Show(toFile);
    EXPECT_EQ(toFile.out.find("waiting for"), std::string::npos) << Show(toFile);
    EXPECT_EQ(toFile.out.find('\r'), std::string::npos) << Show(toFile);
}

}  // namespace
