/*
 * Builds a throwaway device folder, opens a session on it and runs a fixed list of verbs through
 * the same functions that the commands use. Each outcome is either reported at once or collected
 * into one JSON document, and failures are counted toward a single exit status. The steps share
 * one session and build on each other's changes, so their order matters. The folder is removed at
 * the end.
 */
#include "demo.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>

#include "ZN_WLanAPI.h"
#include "deviceadmin/device_admin.h"
#include "report.h"
#include "terminal_text.h"
#include "verbs.h"

namespace znwlan_cli {
namespace {

// The command is only shown and never parsed, so it has to be kept in line with what run does by
// hand. The call is held in a function so that it happens at its turn in the tour and not when the
// list is built.
struct Step {
    const char* verb;
    const char* command;  // what a person would type
    std::function<Outcome()> run;
};

std::filesystem::path TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zn-wlan-demo-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs a writable string that ends with them. An
    // empty path tells the caller that it failed.
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

}  // namespace

int RunDemo(const Options& options) {
    const std::filesystem::path folder = TemporaryFolder();
    std::string error;
    std::unique_ptr<deviceadmin::Session> handheld;
    if (!folder.empty() && deviceadmin::InitFolder(folder / "handheld", deviceadmin::CodePage::Windows1252, &error))
        handheld = deviceadmin::Session::Open(folder / "handheld", &error);
    if (!handheld) {
        std::cerr << "zn-wlan demo: cannot make a temporary device: " << ShownLines(error) << "\n";
        return Code(ExitStatus::Unwritten);
    }
    Options stepOptions = options;
    // Forced off whatever the options say, on a copy, so the caller's options stay as they were.
    stepOptions.showSecrets = false;
    stepOptions.verbose = true;  // the tour shows how much device time each step takes
    const bool tell = !options.json && !options.quiet;
    if (tell) std::cout << "A fresh simulated handheld in " << Shown((folder / "handheld").string()) << "\n";
    ZNAPIWLAN_Init();

    AddressSetting desk;
    desk.dhcp = false;
    desk.ip = "10.0.0.50";
    desk.mask = "255.255.255.0";
    desk.gateway = "10.0.0.1";
    desk.dns = {"10.0.0.1", "10.0.0.2"};
    ConnectRequest office;
    office.ssid = "ZN-Office";
    office.security = "wpa2-psk";
    office.key = "correct horse battery";
    const WaitSetting wait;
    // The steps capture this reference, so none may run after handheld is reset below.
    deviceadmin::Session& session = *handheld;
    // Desk must be added before it can be activated and shown. The delete stands between export
    // and import, with a list on either side of the import to show what it changed.
    const Step tour[] = {
        {"connect", "connect ZN-Office --security wpa2-psk --key -", [&] { return Connect(session, office, wait); }},
        {"status", "status", [&] { return Status(session); }},
        {"add", "add Desk --ssid ZN-Office --security wpa2-psk --key - --ip 10.0.0.50 --mask 255.255.255.0 --gateway 10.0.0.1 --dns 10.0.0.1,10.0.0.2",
         [&] { return Add("Desk", "ZN-Office", "wpa2-psk", office.key, desk); }},
        {"list", "list", [&] { return List(session); }},
        {"activate", "activate Desk", [&] { return Activate(session, {"Desk"}, wait); }},
        {"show", "show Desk", [&] { return Show(session, "Desk", false); }},
        {"radio reconnect", "radio reconnect", [&] { return Radio(session, "reconnect", wait); }},
        {"export", "export", [] { return Export(); }},
        {"delete", "delete ZN-Office", [] { return Delete("ZN-Office"); }},
        {"list", "list", [&] { return List(session); }},
        {"import", "import", [&] { return Import(session); }},
        {"list", "list", [&] { return List(session); }},
        {"backup show", "backup show", [&] { return BackupShow(session, false); }},
    };
    int failures = 0;
    nlohmann::json steps = nlohmann::json::array();
    const Warnings none;
    const uint64_t tourStarted = session.deviceTime();
    for (const Step& step : tour) {
        // The flush puts the command line out before the step starts, ahead of whatever the step
        // itself writes.
        if (tell) std::cout << "\n$ zn-wlan " << step.command << std::endl;
        const uint64_t started = session.deviceTime();
        const Outcome outcome = step.run();
        const uint64_t took = session.deviceTime() - started;
        if (options.json) {
            nlohmann::json object = ReportObject(step.verb, outcome, took, none);
            object["command"] = std::string("zn-wlan ") + step.command;
            steps.push_back(object);
        } else {
            Report(step.verb, outcome, took, stepOptions, none);
        }
        // A failed step does not stop the tour; one failure is enough to change the exit status.
        if (!outcome.succeeded()) ++failures;
    }
    const ExitStatus status = failures == 0 ? ExitStatus::Success : ExitStatus::Refused;
    if (options.json)
        std::cout << Dump({{"verb", "demo"}, {"ok", failures == 0}, {"exitStatus", Code(status)}, {"steps", steps},
                           {"deviceTimeMs", session.deviceTime() - tourStarted}})
                  << std::endl;
    // The session is closed before the folder it works on is deleted.
    handheld.reset();
    std::error_code ignored;
    // The error_code form does not throw, and a folder that cannot be removed leaves the exit
    // status as it is.
    std::filesystem::remove_all(folder, ignored);
    return Code(status);
}

}  // namespace znwlan_cli
