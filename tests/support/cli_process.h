// zn-wlan as a person or a script runs it: the built program in a process of its own, on a
// device folder, with its answers, its JSON, its exit status and the folder it leaves.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/registry.h"
#include "support/folder_contents.h"
#include "support/temp_folder.h"

namespace testsupport {

struct Ran {
    int exit = -1;
    std::string out, err;
};

// The exit statuses that zn-wlan documents.
inline constexpr int kExitRefused = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitUnwritten = 3;
inline constexpr int kExitNotConnected = 4;

// zn-wlan with args and input on its standard input, ZN_WLAN_DEVICE set only when
// deviceEnv is given (to an empty value when it is empty).
Ran RunZnWlan(const std::vector<std::string>& args, const std::filesystem::path& io, const std::string& input = "",
              const std::optional<std::string>& deviceEnv = std::nullopt);

// zn-wlan started in a process of its own, running while the test does something else: sends
// it signals, watches its output or the folder, then waits for its end.
class RunningZnWlan {
public:
    RunningZnWlan(const std::vector<std::string>& args, const std::filesystem::path& io, const std::string& input = "");
    ~RunningZnWlan();  // a program still running is ended, so that no test leaves one behind
    RunningZnWlan(const RunningZnWlan&) = delete;
    RunningZnWlan& operator=(const RunningZnWlan&) = delete;

    void signal(int number) const;
    // What it has written to standard output so far.
    std::string outputSoFar() const;
    Ran finish();

private:
    std::filesystem::path io_;
    pid_t pid_ = -1;
};

// Every file under the folder with its bytes (and its mode), for "left as it was".
std::string Show(const Ran& run);
// The one JSON object of a --json run, or a discarded value when the output is anything else.
nlohmann::json OneObject(const Ran& run);

std::string ConfigKey(int n);
std::string StaticKey(int n);
inline const std::string kGlobalConfigKey = "Comm\\SDCCF10G1\\Parms\\Configs\\GlobalConfig";

// The default world's access points: ZN-Office (WPA2, this key) and ZN-Guest (open).
inline const std::string kOfficeKey = "correct horse battery";

class CliTest : public ::testing::Test {
protected:
    Ran zn(const std::vector<std::string>& args, const std::string& input = "",
           const std::optional<std::string>& deviceEnv = std::nullopt) {
        return RunZnWlan(args, io, input, deviceEnv);
    }
    // zn-wlan on the test's device folder.
    Ran on(std::vector<std::string> args, const std::string& input = "") {
        args.insert(args.begin(), {"--device", dir.string()});
        return zn(args, input);
    }
    nlohmann::json onJson(std::vector<std::string> args, const std::string& input = "") {
        args.push_back("--json");
        return OneObject(on(args, input));
    }
    // The device's clock made real (device.json's "clock"), so that a wait takes the time a
    // person waits.
    void MakeClockReal() {
        std::string world = ReadBytes(dir / "device.json");
        const std::size_t clock = world.find("\"clock\": \"virtual\"");
        ASSERT_NE(clock, std::string::npos) << world;
        WriteBytes(dir / "device.json", world.replace(clock, 18, "\"clock\": \"real\""));
    }
    // Replaces the world around the handheld (device.json).
    void SetWorld(const nlohmann::json& world) { WriteBytes(dir / "device.json", world.dump(2) + "\n"); }
    void SetUp() override {
        std::filesystem::create_directory(io);
        ASSERT_EQ(zn({"device", "init", dir.string()}).exit, 0);
    }

    TempFolder temp;
    const std::filesystem::path io = temp / "io";
    const std::filesystem::path dir = temp / "handheld";
};

}  // namespace testsupport
