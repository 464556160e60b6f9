/*
 * Builds the CLI11 parser from the verb table and answers questions about the parse. The
 * constructor ties each option to a field of request and files apps and options by verb path, with
 * the empty path for the program itself. After parse(), reached() and chosen() find the verb, and
 * keySource() and changesDevice() combine that with given() to say what the command line asks for.
 */
#include "command_line.h"

#include "arguments.h"
#include "exit_status.h"
#include "help_json.h"

namespace znwlan_cli {
namespace {

std::string OptionNames(const Argument& argument) {
    return argument.shortName.empty() ? argument.name : argument.shortName + "," + argument.name;
}

// The table entry holds pointers to members of Request, and CLI11 keeps a reference to the chosen
// field, so request must stay in place as long as the parser. A flag member is tried first, then
// words, then text.
CLI::Option* AddArgument(CLI::App* app, const Argument& argument, Request& request) {
    CLI::Option* option = nullptr;
    if (argument.flag != nullptr) {
        option = app->add_flag(OptionNames(argument), request.*argument.flag, argument.help);
    } else if (argument.words != nullptr) {
        option = app->add_option(argument.name, request.*argument.words, argument.help);
    } else {
        option = app->add_option(OptionNames(argument), request.*argument.text, argument.help);
        if (!argument.value.empty()) option->type_name(argument.value);
    }
    if (argument.check != nullptr) option->check(argument.check());
    // Uses transform rather than check because NamedChoice replaces the text: wpa2 must reach
    // request as wpa2-psk.
    if (!argument.choices.empty()) option->transform(NamedChoice(argument.choices));
    if (argument.required) option->required();
    return option;
}

}  // namespace

CommandLine::CommandLine() {
    app_.require_subcommand(0, 1);
    app_.fallthrough();  // the program's own options may stand after the verb too
    // Help and version are taken by position, so they must stay the first two entries of
    // ProgramArguments().
    app_.set_help_flag("-h,--help", ProgramArguments().front().help);
    app_.set_version_flag("--version", std::string("zn-wlan ") + ZNWLAN_VERSION +
                                           "\nCopyright (c) 2026 The ZN_WLanAPI authors\n"
                                           "MIT License: free to use, copy, change and redistribute; no warranty.",
                           ProgramArguments()[1].help);
    app_.get_formatter()->label("SUBCOMMAND", "VERB");
    app_.get_formatter()->label("SUBCOMMANDS", "VERBS");
    app_.get_formatter()->label("Subcommands", "Verbs");
    app_.get_formatter()->label("Positionals", "Arguments");
    for (const Argument& argument : ProgramArguments()) {
        if (argument.answer) continue;
        CLI::Option* option = AddArgument(&app_, argument, request);
        options_[""][argument.name] = option;
        // Throws while the option is being parsed, so the answer does not wait for CLI11's later
        // checks, such as for required arguments.
        if (argument.flag == &Request::helpJson)
            option->trigger_on_parse()->each([](const std::string&) { throw HelpJsonCall(); });
    }
    std::string footer = ExitStatusHelp() + "\n";
    for (const char* note : kHelpNotes) footer += std::string("\n") + note;
    app_.footer(footer);
    apps_[""] = &app_;
    for (const VerbEntry& verb : Verbs()) {
        // The parent is looked up with at(), which throws if absent, so the table must list a
        // group before its verbs.
        CLI::App* sub = apps_.at(verb.parent())->add_subcommand(verb.name(), verb.help);
        sub->footer("Exit statuses and the device: zn-wlan --help");
        if (verb.group()) sub->require_subcommand(1);
        apps_[verb.path] = sub;
        for (const Argument& argument : verb.arguments) options_[verb.path][argument.name] = AddArgument(sub, argument, request);
        // A second pass, because an argument may exclude or need one that stands later in the
        // table; by now all of the verb's options exist.
        for (const Argument& argument : verb.arguments) {
            CLI::Option* option = options_[verb.path][argument.name];
            for (const std::string& other : argument.excludes) option->excludes(options_[verb.path].at(other));
            for (const std::string& other : argument.needs) option->needs(options_[verb.path].at(other));
        }
    }
}

const VerbEntry* CommandLine::chosen() const {
    const VerbEntry* verb = reached();
    return verb != nullptr && !verb->group() ? verb : nullptr;
}

const VerbEntry* CommandLine::reached() const {
    const VerbEntry* deepest = nullptr;
    for (const VerbEntry& verb : Verbs())
        if (apps_.at(verb.path)->parsed()) deepest = &verb;  // a group comes before its verbs
    return deepest;
}

bool CommandLine::given(const VerbEntry& verb, const std::string& argument) const {
    for (const std::string& path : {verb.path, std::string()}) {
        const auto& options = options_.at(path);
        const auto option = options.find(argument);
        // The first path that has the name decides, the verb's before the program's. Counting
        // occurrences tells an option given with its default value from one left out.
        if (option != options.end()) return option->second->count() > 0;
    }
    return false;
}

KeySource CommandLine::keySource() const {
    KeySource source;
    const VerbEntry* verb = chosen();
    if (verb == nullptr || !verb->takesKey) return source;
    if (given(*verb, "--key")) source.option = request.key;
    if (given(*verb, "--key-file")) source.file = request.keyFile;
    return source;
}

// A verb that names an option in changesOnlyWith counts as changing the device only when that
// option was given.
bool CommandLine::changesDevice() const {
    const VerbEntry* verb = chosen();
    if (verb == nullptr || !verb->changesDevice) return false;
    return verb->changesOnlyWith.empty() || given(*verb, verb->changesOnlyWith);
}

// The path must be empty or one from the verb table; at() throws for others.
std::string CommandLine::help(const std::string& path) const {
    // The formatter itself: App::help would give the help of the verb that was parsed.
    const CLI::App* app = apps_.at(path);
    return app->get_formatter()->make_help(app, path.empty() ? "zn-wlan" : "zn-wlan " + path, CLI::AppFormatMode::Normal);
}

}  // namespace znwlan_cli
