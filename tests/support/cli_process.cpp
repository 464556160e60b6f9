/*
 * Runs the built program with its standard streams on files in the io folder and turns its end
 * into a Ran. StartZnWlan prepares the files, arguments and environment and spawns; FinishZnWlan
 * waits, then reads the output files. RunZnWlan does both in one go, while RunningZnWlan holds the
 * pid between the two steps. Each start truncates the output files, so programs running at the
 * same time need different io folders.
 */
#include "support/cli_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "support/handheld.h"

extern char** environ;

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// The program started on io's files for its standard streams; -1 when it could not be.
pid_t StartZnWlan(const std::vector<std::string>& args, const fs::path& io, const std::string& input,
                  const std::optional<std::string>& deviceEnv) {
    const fs::path in = io / "stdin", out = io / "stdout", err = io / "stderr";
    // Written before the spawn because the child opens it read-only; after these bytes the program
    // meets end of file.
    WriteBytes(in, input);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    std::vector<std::string> argText{ZNWLAN_CLI};
    argText.insert(argText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into argText's strings, so they are taken only once argText has stopped
    // growing.
    for (auto& a : argText) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText;
    // An inherited ZN_WLAN_DEVICE is dropped, so that the caller's environment cannot choose the
    // device.
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string(*e).rfind("ZN_WLAN_DEVICE=", 0) != 0) envText.emplace_back(*e);
    if (deviceEnv) envText.push_back("ZN_WLAN_DEVICE=" + *deviceEnv);
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, ZNWLAN_CLI, &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    EXPECT_EQ(spawned, 0) << ZNWLAN_CLI;
    return spawned == 0 ? pid : -1;
}

Ran FinishZnWlan(pid_t pid, const fs::path& io) {
    Ran run;
    if (pid < 0) return run;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Exit status 3 gives 3; an end by SIGKILL (9) gives 137.
    run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = ReadBytes(io / "stdout");
    run.err = ReadBytes(io / "stderr");
    return run;
}

}  // namespace

Ran RunZnWlan(const std::vector<std::string>& args, const fs::path& io, const std::string& input,
              const std::optional<std::string>& deviceEnv) {
    return FinishZnWlan(StartZnWlan(args, io, input, deviceEnv), io);
}

RunningZnWlan::RunningZnWlan(const std::vector<std::string>& args, const fs::path& io, const std::string& input)
    : io_(io), pid_(StartZnWlan(args, io, input, std::nullopt)) {}

RunningZnWlan::~RunningZnWlan() {
    if (pid_ < 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

void RunningZnWlan::signal(int number) const {
    if (pid_ >= 0) ::kill(pid_, number);
}

std::string RunningZnWlan::outputSoFar() const { return ReadBytes(io_ / "stdout"); }

Ran RunningZnWlan::finish() {
    const Ran run = FinishZnWlan(pid_, io_);
    // The pid is reaped and may be reused: -1 keeps signal() and the destructor off it.
    pid_ = -1;
    return run;
}

std::string Show(const Ran& run) { return "exit " + std::to_string(run.exit) + "\nstdout:\n" + run.out + "stderr:\n" + run.err; }

nlohmann::json OneObject(const Ran& run) {
    // The first newline must be the last byte: "{}\n" passes (2 == 3 - 1), "{}\n{}\n" does not (2
    // against 5).
    if (run.out.empty() || run.out.find('\n') != run.out.size() - 1) return nlohmann::json::value_t::discarded;
    return nlohmann::json::parse(run.out, nullptr, false);
}

// The number has at least two digits: 7 ends in "Config07", 12 in "Config12".
std::string ConfigKey(int n) { return std::string(kConfigsKey) + (n < 10 ? "\\Config0" : "\\Config") + std::to_string(n); }
std::string StaticKey(int n) { return std::string(kStaticIpKey) + "\\Configs" + std::to_string(n); }

}  // namespace testsupport
