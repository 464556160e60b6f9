// zn-wlan: the library's exports from the command line, on a simulated handheld.
//
// A command goes through its checks in order, and stops at the first that fails: the
// command line, the key, the device folder, what the device's code page can hold. Only then
// does the library start and the verb run, so that a refused command changes nothing.
#include <algorithm>
#include <iostream>
#include <new>

#include "ZN_WLanAPI.h"
#include "arguments.h"
#include "command_line.h"
#include "device_check.h"
#include "deviceadmin/device_admin.h"
#include "help_json.h"
#include "interrupt.h"
#include "interrupted_verb.h"
#include "progress_line.h"
#include "report.h"
#include "terminal_text.h"
#include "usage.h"

using namespace znwlan_cli;

namespace {

// Help and the version are answers, not errors.
int Answer(const CommandLine& line, const CLI::ParseError& answer, const Options& options) {
    if (dynamic_cast<const HelpJsonCall*>(&answer) != nullptr) {
        std::cout << HelpJson().dump(2) << std::endl;
        return 0;
    }
    const bool version = dynamic_cast<const CLI::CallForVersion*>(&answer) != nullptr;
    const std::string text = version ? std::string(answer.what()) : line.askedHelp();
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
std::string KeyPresenceProblem(const std::string& security, const KeySource& key) {
    if (security == "open" && key.given())
        return std::string(key.file ? "--key-file" : "--key") + ": an open network takes no key; give --security wep, "
               "wpa-psk or wpa2-psk with it";
    if (security != "open" && !key.given())
        return "--security " + security + " needs a key: --key - (read from standard input, asked for on a "
               "terminal) or --key-file FILE";
    return {};
}

// The text of an argument as the request holds it.
std::string TextOf(const VerbEntry& verb, const Request& request, const std::string& name) {
    const Argument* argument = verb.argument(name);
    return argument != nullptr && argument->text != nullptr ? request.*argument->text : std::string();
}

// The profile a verb stores, activates or deletes (its SSID or NAME); empty for the others.
std::string ChangedProfile(const VerbEntry& verb, const Request& request) {
    if (verb.argument("SSID") != nullptr) return request.ssid;
    if (verb.argument("NAME") != nullptr) return request.name;
    return {};
}

bool Given(const std::vector<std::string>& args, const char* longName, const char* shortName) {
    return std::find(args.begin(), args.end(), longName) != args.end() ||
           std::find(args.begin(), args.end(), shortName) != args.end();
}

}  // namespace

int Main(int argc, char** argv) {
    CommandLine line;
    const Request& request = line.request;
    Warnings warnings;
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string verbName;
    try {
        line.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // The parser stops before it has set every flag: --json and --quiet count wherever they stand.
        Options options = request.options();
        options.json = options.json || Given(args, "--json", "-j");
        if (error.get_exit_code() == 0) return Answer(line, error, options);
        const Refusal refusal = UsageRefusal(error, args, line, &verbName);
        return ReportRefusal(verbName, refusal, options, warnings);
    }
    const Options options = request.options();
    if (options.quiet) warnings.silence();
    const VerbEntry* chosen = line.chosen();
    if (chosen == nullptr)
        return ReportRefusal(verbName, UsageRefusal(CLI::RequiredError("VERB"), args, line, &verbName), options, warnings);
    const VerbEntry& verb = *chosen;
    const std::string& name = verb.path;

    Invocation run{verb, request, options, warnings, nullptr, std::nullopt,
                   [&line](const std::string& path) { return line.help(path); }};
    if (verb.reach != Reach::Device) return verb.alone(run);

    if (verb.takesKey) {
        const std::string security = request.security.empty() ? "open" : request.security;
        const KeySource source = line.keySource();
        if (source.onCommandLine())
            warnings.add("a key given with --key can be read by every user of this machine in the process list; "
                         "--key - or --key-file FILE keeps it out");
        if (std::string problem = KeyPresenceProblem(security, source); !problem.empty())
            return ReportRefusal(name, Refused(problem), options, warnings);
        if (source.given()) {
            std::string error;
            run.key = ReadKey(source, "Key for " + request.ssid + ": ", &error);
            if (!run.key) return ReportRefusal(name, Refused(error), options, warnings);
            if (std::string problem = KeyProblem(security, *run.key, verb.path == "add"); !problem.empty())
                return ReportRefusal(name, Refused(std::string(source.file ? "--key-file" : "--key") + ": " + problem),
                                     options, warnings);
        }
    }

    const DeviceChoice choice = ChooseDevice(request.deviceOption);
    if (!choice.problem.empty()) return ReportRefusal(name, Refused(choice.problem), options, warnings);
    if (!choice.builtIn())
        if (std::string problem = FolderProblem(choice.folder); !problem.empty())
            return ReportRefusal(name, Refused(problem), options, warnings);
    std::string error;
    deviceadmin::FolderFault fault = deviceadmin::FolderFault::None;
    auto session = deviceadmin::Session::Open(choice.folder, &error, &fault);
    if (!session)
        return ReportRefusal(
            name, Refused(error, fault == deviceadmin::FolderFault::Busy ? ExitStatus::Unwritten : ExitStatus::Usage),
            options, warnings);
    for (const std::string& argument : verb.deviceTexts)
        if (std::string problem = CodePageProblem(*session, argument, TextOf(verb, request, argument)); !problem.empty())
            return ReportRefusal(name, Refused(problem), options, warnings);
    if (choice.builtIn() && line.changesDevice()) warnings.add(BuiltInDeviceWarning(name));

    // From here on a signal ends a verb that changes the device as a failed run of it would.
    if (line.changesDevice()) CatchInterrupts();
    // A module the library does not serve leaves the gate closed; the verb's export then
    // answers MODULE_NOT_SUPPORTED itself.
    ZNAPIWLAN_Init();
    run.session = session.get();
    run.folder = choice.folder;
    std::optional<InterruptibleVerb> interruptible;
    if (line.changesDevice()) interruptible.emplace(*session, ChangedProfile(verb, request), request.keep);
    const uint64_t started = session->deviceTime();
    Outcome outcome;
    {
        ProgressLine progress(verb.waits && ShowsProgress(options));
        // A signal that came while the library started ends the verb before it begins.
        if (!Interrupted()) outcome = verb.onDevice(run);
    }
    const uint64_t took = session->deviceTime() - started;
    // An export that could not use the folder failed; what a person needs to hear is why.
    if (!session->readFault().empty())
        return ReportRefusal(name,
                             Refused(session->readFault(), session->busy() ? ExitStatus::Unwritten : ExitStatus::Usage),
                             options, warnings);
    if (!session->saveFault().empty())
        return ReportRefusal(name, Refused(session->saveFault(), ExitStatus::Unwritten), options, warnings);
    if (interruptible)
        if (const std::optional<int> status = interruptible->end(name, outcome, took, options, warnings)) return *status;
    return Report(name, outcome, took, options, warnings);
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
