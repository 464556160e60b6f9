// zn-wlan's command line, made from the verb table: one CLI11 subcommand for each entry,
// each argument with the check it must pass before anything runs.
#pragma once

#include <map>
#include <string>

#include <CLI/CLI.hpp>

#include "key_input.h"
#include "request.h"
#include "verb_table.h"

namespace znwlan_cli {

// --help-json: answered as soon as it is seen, as --help is.
class HelpJsonCall : public CLI::Success {};

class CommandLine {
public:
    CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    void parse(int argc, char** argv) { app_.parse(argc, argv); }

    Request request;  // the parsed values land here

    // The verb that was parsed, or none (a group without its verb, or nothing parsed yet);
    // the deepest group or verb that the parser reached, for its messages.
    const VerbEntry* chosen() const;
    const VerbEntry* reached() const;
    // True when the argument of the parsed verb (or the program's own) was given.
    bool given(const VerbEntry& verb, const std::string& argument) const;
    KeySource keySource() const;
    bool changesDevice() const;
    // The help text of the verb at the path, "" for the program's; the one that the parser
    // was asked for when the path is left out.
    std::string help(const std::string& path) const;
    std::string askedHelp() const { return app_.help(); }

private:
    CLI::App app_{kProgramHelp, "zn-wlan"};
    std::map<std::string, CLI::App*> apps_;                              // by path
    std::map<std::string, std::map<std::string, CLI::Option*>> options_;  // by path, then name
};

}  // namespace znwlan_cli
