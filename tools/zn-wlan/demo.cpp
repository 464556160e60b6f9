#include "demo.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>

#include "ZN_WLanAPI.h"
#include "report.h"
#include "devicefolder/device_folder.h"
#include "verbs.h"

namespace znwlan_cli {
namespace {

struct Step {
    const char* verb;
    const char* command;    // what a person would type
    std::function<Outcome()> run;
    bool mayNeedPowerCycle;  // the first profile after the third-party configuration
};

std::filesystem::path TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zn-wlan-demo-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

}  // namespace

int RunDemo(const Options& options) {
    const std::filesystem::path folder = TemporaryFolder();
    std::string error;
    std::unique_ptr<devicefolder::DeviceFolder> handheld =
        folder.empty() ? nullptr : devicefolder::DeviceFolder::Init(folder / "handheld", &error);
    if (!handheld) {
        std::cerr << "zn-wlan demo: cannot make a temporary device: " << error << "\n";
        return 2;
    }
    // One program's tour: the device stays in this process's memory from step to step.
    sim::Device* device = &handheld->device();
    sim::UseDevice use(*device);
    Options stepOptions = options;
    stepOptions.showSecrets = false;
    if (!options.json) std::cout << "A fresh simulated handheld in " << (folder / "handheld").string() << "\n";
    ZNAPIWLAN_Init();

    AddressSetting desk;
    desk.dhcp = false;
    desk.ip = "10.0.0.50";
    desk.mask = "255.255.255.0";
    desk.gateway = "10.0.0.1";
    desk.dns = {"10.0.0.1", "10.0.0.2"};
    const std::string key = "correct horse battery";
    const Step tour[] = {
        {"connect", "connect ZN-Office --security wpa2-psk --key -", [&] { return Connect("ZN-Office", ZNWLAN_SECURITY_PSK_ALT, key); }, true},
        {"status", "status", [&] { return Status(*device); }, false},
        {"add", "add Desk --ssid ZN-Office --security wpa2-psk --key - --ip 10.0.0.50 --mask 255.255.255.0 --gateway 10.0.0.1 --dns 10.0.0.1,10.0.0.2",
         [&] { return Add("Desk", "ZN-Office", ZNWLAN_SECURITY_PSK_ALT, key, desk); }, false},
        {"list", "list", [] { return List(); }, false},
        {"activate", "activate Desk", [] { return Activate("Desk"); }, false},
        {"radio reconnect", "radio reconnect", [] { return Radio("reconnect"); }, false},
        {"status", "status", [&] { return Status(*device); }, false},
        {"export", "export", [] { return Export(); }, false},
        {"delete", "delete ZN-Office", [] { return Delete("ZN-Office"); }, false},
        {"list", "list", [] { return List(); }, false},
        {"import", "import", [] { return Import(); }, false},
        {"list", "list", [] { return List(); }, false},
        {"backup show", "backup show", [&] { return BackupShow(*device, stepOptions); }, false},
    };
    int failures = 0;
    nlohmann::json steps = nlohmann::json::array();
    const uint64_t tourStarted = device->clock.now();
    for (const Step& step : tour) {
        if (!options.json) std::cout << "\n$ zn-wlan " << step.command << "\n";
        const uint64_t started = device->clock.now();
        const Outcome outcome = step.run();
        const std::string verb(step.verb);
        const uint64_t took = device->clock.now() - started;
        if (options.json) {
            nlohmann::json object = ReportObject(verb, outcome, took);
            object["command"] = std::string("zn-wlan ") + step.command;
            steps.push_back(object);
        } else {
            Report(verb, outcome, took, stepOptions);
        }
        if (!outcome.succeeded() && !(step.mayNeedPowerCycle && outcome.result == RADIO_POWER_CYCLE_NEEDED)) ++failures;
    }
    if (options.json)
        std::cout << nlohmann::json{{"verb", "demo"}, {"ok", failures == 0}, {"steps", steps},
                                    {"deviceTimeMs", device->clock.now() - tourStarted}}.dump()
                  << std::endl;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return failures == 0 ? 0 : 1;
}

}  // namespace znwlan_cli
