// monitor prints one line for each change another program makes, while it runs beside them
// without keeping the folder from them, until a signal ends it.
#include <signal.h>

#include <chrono>
#include <thread>

#include "support/cli_process.h"

namespace {

using namespace testsupport;
using nlohmann::json;
namespace fs = std::filesystem;

// Takes only lines ended by a newline, as the monitor may be in the middle of writing the last
// one: "{}\n{" gives one entry. A line that is not JSON becomes a discarded value instead of an
// exception, and so fails the caller's comparison.
std::vector<json> Lines(const std::string& output) {
    std::vector<json> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(json::parse(output.substr(start, end - start), nullptr, false));
    return lines;
}

// Waits until the monitor has printed count lines, for at most a bound only a hung one reaches.
std::vector<json> AwaitLines(const RunningZnWlan& monitor, std::size_t count) {
    // 1000 looks 10 ms apart make a bound of about 10 seconds. The result may hold fewer or more
    // lines than count, so callers compare the whole list.
    for (int look = 0; look < 1000 && Lines(monitor.outputSoFar()).size() < count; ++look)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return Lines(monitor.outputSoFar());
}

json Change(const char* field, const char* from, const char* to) {
    return {{"event", "change"}, {"field", field}, {"from", from}, {"to", to}};
}

struct ChangeByAnother {
    std::vector<std::string> verb;  // run in a program of its own
    std::vector<json> lines;        // what the monitor prints for it
};

// Runs the monitor in the background, lets other programs change the same device one after
// another, and compares everything printed so far after each change.
TEST_F(CliTest, MonitorPrintsEachChangeAnotherProgramMakesUntilASignal) {
    ASSERT_EQ(on({"connect", "ZN-Guest"}).exit, 0);
    // The other programs capture their output in a folder of their own, apart from that of the
    // monitor still running.
    const fs::path otherIo = temp / "other";
    fs::create_directory(otherIo);
    RunningZnWlan monitor({"--device", dir.string(), "monitor", "--json"}, io);
    const json start = {{"event", "start"}, {"device", dir.string()}, {"state", "AUTHENTICATED"}, {"ssid", "ZN-Guest"},
                        {"accessPoint", "00:17:9a:40:50:60"}, {"address", "192.168.8.23"}, {"radio", "on"},
                        {"card", "in"}, {"activeProfile", "ZN-Guest"}, {"profiles", {"ZN-Guest"}}};
    std::vector<json> expected = {start};
    // The start line must be there before the first change, or the monitor could start from the
    // changed state.
    EXPECT_EQ(AwaitLines(monitor, 1), expected);

    // Each row builds on the one before. The device is already out of range when the radio goes
    // off, so that prints one line, and the card's removal starts from NOT_ASSOCIATED.
    const ChangeByAnother changes[] = {
        {{"world", "out-of-range", "ZN-Guest"},
         {Change("state", "AUTHENTICATED", "NOT_ASSOCIATED"), Change("accessPoint", "00:17:9a:40:50:60", "none"),
          Change("address", "192.168.8.23", "none")}},
        {{"add", "Desk", "--ssid", "ZN-Office"}, {{{"event", "profileAdded"}, {"profile", "Desk"}}}},
        {{"radio", "off"}, {Change("radio", "on", "off")}},
        {{"delete", "Desk"}, {{{"event", "profileRemoved"}, {"profile", "Desk"}}}},
        {{"world", "card", "pull"}, {Change("state", "NOT_ASSOCIATED", "NOT_INSERTED"), Change("card", "in", "out")}},
    };
    for (const ChangeByAnother& c : changes) {
        std::vector<std::string> args = {"--device", dir.string()};
        args.insert(args.end(), c.verb.begin(), c.verb.end());
        const Ran other = RunZnWlan(args, otherIo);
        EXPECT_EQ(other.exit, 0) << c.verb[0] << "\n" << Show(other);
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        // Expected grows from 1 line to 4, 5, 6, 7 and 9. Waiting here keeps the changes of two
        // programs from running together.
        EXPECT_EQ(AwaitLines(monitor, expected.size()), expected) << c.verb[0];
    }
    monitor.signal(SIGINT);
    const Ran ended = monitor.finish();
    EXPECT_EQ(ended.exit, 0) << Show(ended);
    const std::vector<json> lines = Lines(ended.out);
    // The signal adds one closing line, so 9 expected lines become 10.
    ASSERT_EQ(lines.size(), expected.size() + 1) << Show(ended);
    EXPECT_EQ(std::vector<json>(lines.begin(), lines.end() - 1), expected);
    EXPECT_EQ(lines.back()["ended"], "SIGINT") << lines.back().dump();
    EXPECT_EQ(lines.back()["exitStatus"], 0) << lines.back().dump();
    EXPECT_EQ(ended.err, "") << Show(ended);
}

}  // namespace
