// Usage errors in words: what was not understood, and for a misspelt verb the nearest ones
// ("did you mean status?"), as a person who mistypes expects.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "report.h"

namespace znwlan_cli {

// The verbs, and for those that take one, the words that may follow them.
struct VerbTable {
    std::vector<std::string> verbs;
    std::map<std::string, std::vector<std::string>> subVerbs;
    std::vector<std::string> optionsWithValue;  // skipped with their value when looking for the verb
    // The options each verb takes ("--ssid"), by the verb as it is reported ("backup show"),
    // the program's own (--device, --json, ...) included.
    std::map<std::string, std::vector<std::string>> options;
};

// The known names nearest to what was typed: a slip of a letter or two, or a beginning.
std::vector<std::string> Nearest(const std::string& typed, const std::vector<std::string>& known);

// The refusal of a command line that the parser refused, with the verb as far as it was
// recognised (empty when none was).
Refusal UsageRefusal(const CLI::ParseError& error, const std::vector<std::string>& args, const VerbTable& table,
                     std::string* verb);

}  // namespace znwlan_cli
