// zn-wlan: the library's exports from the command line, on a simulated handheld.
//
// A command goes through its checks in order, and stops at the first that fails: the
// command line, the key, the device folder, what the device's code page can hold. Only then
// does the library start and the verb run, so that a refused command changes nothing.
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <new>

#include "ZN_WLanAPI.h"
#include "arguments.h"
#include "command_line.h"
#include "demo.h"
#include "device_check.h"
#include "deviceadmin/device_admin.h"
#include "progress_line.h"
#include "report.h"
#include "terminal_text.h"
#include "verbs.h"
#include "verbs_device.h"

using namespace znwlan_cli;

namespace {

// Help and the version are answers, not errors.
int Answer(const CommandLine& line, const CLI::ParseError& answer, const Options& options) {
    const bool version = dynamic_cast<const CLI::CallForVersion*>(&answer) != nullptr;
    const std::string text = version ? std::string(answer.what()) : line.app.help();
    if (options.json)
        std::cout << Dump({{"verb", version ? "version" : "help"}, {"ok", true}, {"exitStatus", 0},
                           {version ? "version" : "help", version ? std::string(ZNWLAN_VERSION) : text}})
                  << std::endl;
    else
        std::cout << text << (version ? "\n" : "") << std::flush;
    return 0;
}

Refusal Refused(std::string error, ExitStatus status = ExitStatus::Usage) {
    Refusal refusal;
    refusal.status = status;
    refusal.error = std::move(error);
    return refusal;
}

// The checks of a key's presence that need more than one option.
std::string KeyPresenceProblem(const Request& request, const KeySource& key) {
    if (request.security == "open" && key.given())
        return std::string(key.file ? "--key-file" : "--key") + ": an open network takes no key; give --security wep, "
               "wpa-psk or wpa2-psk with it";
    if (request.security != "open" && !key.given())
        return "--security " + request.security + " needs a key: --key - (read from standard input, asked for on a "
               "terminal) or --key-file FILE";
    return {};
}

// The names and SSIDs of the verb, each with the argument it came from.
std::vector<std::pair<std::string, std::string>> DeviceTexts(const CommandLine& line) {
    std::vector<std::pair<std::string, std::string>> texts;
    if (line.connect->parsed()) texts.emplace_back("SSID", line.request.ssid);
    if (line.add->parsed()) texts.emplace_back("--ssid", line.request.ssid);
    for (const CLI::App* verb : {line.add, line.activate, line.show, line.remove})
        if (verb->parsed()) texts.emplace_back("NAME", line.request.name);
    return texts;
}

Outcome Run(deviceadmin::Session& session, const CommandLine& line, const std::optional<std::string>& key) {
    const Request& r = line.request;
    const WaitSetting wait = line.wait();
    if (line.connect->parsed()) {
        ConnectRequest request;
        request.ssid = r.ssid;
        request.security = r.security;
        request.securityGiven = line.connect->get_option("--security")->count() > 0;
        request.key = key;
        request.completePowerCycle = !r.noPowerCycle;
        request.keep = r.keep;
        return Connect(session, request, wait);
    }
    if (line.add->parsed()) {
        AddressSetting address = r.address;
        address.dhcp = address.ip.empty();
        address.dns = SplitPair(r.dns);
        address.wins = SplitPair(r.wins);
        return Add(r.name, r.ssid, r.security, key, address);
    }
    if (line.activate->parsed()) return Activate(session, {r.name, !r.noPowerCycle, r.keep}, wait);
    if (line.current->parsed()) return Current();
    if (line.list->parsed()) return List(session);
    if (line.show->parsed()) return Show(session, r.name, r.options.showSecrets);
    if (line.remove->parsed()) return Delete(r.name);
    if (line.status->parsed()) return Status(session);
    if (line.radio->parsed()) return Radio(session, r.action, wait);
    if (line.power->parsed()) return Power(r.power.empty() ? std::nullopt : std::optional<uint32_t>(PowerNumber(r.power)));
    if (line.exportVerb->parsed()) return Export();
    if (line.importVerb->parsed()) return Import(session);
    return BackupShow(session, r.options.showSecrets);
}

}  // namespace

int Main(int argc, char** argv) {
    CommandLine line;
    Options& options = line.request.options;
    Warnings warnings;
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        line.app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // The parser stops before it has set every flag: --json counts wherever it stands.
        options.json = options.json || std::find(args.begin(), args.end(), "--json") != args.end();
        if (error.get_exit_code() == 0) return Answer(line, error, options);
        std::string verb;
        const Refusal refusal = UsageRefusal(error, args, line.table(), &verb);
        return ReportRefusal(verb, refusal, options, warnings);
    }
    const std::string verb = line.verb();
    if (line.deviceInit->parsed()) return InitFolderVerb(line.request.initDir, deviceadmin::CodePage(line.request.codePage), options, warnings);
    if (line.demo->parsed()) return RunDemo(options);
    if (line.world.parsed()) return line.world.run(line.request.deviceOption, options, warnings);

    std::optional<std::string> key;
    if (line.takesKey()) {
        const KeySource source = line.keySource();
        if (source.onCommandLine())
            warnings.add("a key given with --key can be read by every user of this machine in the process list; "
                         "--key - or --key-file FILE keeps it out");
        if (std::string problem = KeyPresenceProblem(line.request, source); !problem.empty())
            return ReportRefusal(verb, Refused(problem), options, warnings);
        if (source.given()) {
            std::string error;
            key = ReadKey(source, "Key for " + line.request.ssid + ": ", &error);
            if (!key) return ReportRefusal(verb, Refused(error), options, warnings);
            if (std::string problem = KeyProblem(line.request.security, *key, line.add->parsed()); !problem.empty())
                return ReportRefusal(verb, Refused(std::string(source.file ? "--key-file" : "--key") + ": " + problem),
                                     options, warnings);
        }
    }

    const DeviceChoice choice = ChooseDevice(line.request.deviceOption);
    if (!choice.problem.empty()) return ReportRefusal(verb, Refused(choice.problem), options, warnings);
    if (!choice.builtIn())
        if (std::string problem = FolderProblem(choice.folder); !problem.empty())
            return ReportRefusal(verb, Refused(problem), options, warnings);
    std::string error;
    deviceadmin::FolderFault fault = deviceadmin::FolderFault::None;
    auto session = deviceadmin::Session::Open(choice.folder, &error, &fault);
    if (!session)
        return ReportRefusal(
            verb, Refused(error, fault == deviceadmin::FolderFault::Busy ? ExitStatus::Unwritten : ExitStatus::Usage),
            options, warnings);
    for (const auto& [argument, text] : DeviceTexts(line))
        if (std::string problem = CodePageProblem(*session, argument, text); !problem.empty())
            return ReportRefusal(verb, Refused(problem), options, warnings);
    if (choice.builtIn() && line.changesDevice()) warnings.add(BuiltInDeviceWarning(verb));

    // A module the library does not serve leaves the gate closed; the verb's export then
    // answers MODULE_NOT_SUPPORTED itself.
    ZNAPIWLAN_Init();
    const uint64_t started = session->deviceTime();
    Outcome outcome;
    {
        ProgressLine progress(!options.json && ::isatty(STDERR_FILENO) != 0, *session);
        outcome = Run(*session, line, key);
    }
    const uint64_t took = session->deviceTime() - started;
    // An export that could not use the folder failed; what a person needs to hear is why.
    if (!session->readFault().empty())
        return ReportRefusal(verb,
                             Refused(session->readFault(), session->busy() ? ExitStatus::Unwritten : ExitStatus::Usage),
                             options, warnings);
    if (!session->saveFault().empty())
        return ReportRefusal(verb, Refused(session->saveFault(), ExitStatus::Unwritten), options, warnings);
    return Report(verb, outcome, took, options, warnings);
}

// Nothing the verb meets (a folder that runs the program out of memory, say) ends it with an
// abort: it says what happened, as a folder that cannot be used does.
int main(int argc, char** argv) {
    try {
        return Main(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << "zn-wlan: not enough memory to go on; nothing more was changed" << std::endl;
    } catch (const std::exception& failure) {
        std::cerr << "zn-wlan: " << ShownLines(failure.what()) << std::endl;
    }
    return Code(ExitStatus::Usage);
}
