// Usage errors in the tool's words: what was not understood, with the command whose help
// says more, and for a misspelt verb or option the nearest ones ("did you mean status?"),
// as a person who mistypes expects.
#pragma once

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "report.h"

namespace znwlan_cli {

class CommandLine;

// The known names nearest to what was typed: a slip of a letter or two, or a beginning.
std::vector<std::string> Nearest(const std::string& typed, const std::vector<std::string>& known);

// The refusal of a command line that the parser refused, with the verb as far as it was
// recognised (empty when none was).
Refusal UsageRefusal(const CLI::ParseError& error, const std::vector<std::string>& args, const CommandLine& line,
                     std::string* verb);

// The words that name a verb, looked up in the table: the path they name ("world card pull")
// and the refusal of those that name none (an unknown verb, a group without its verb).
// The refusal's error is empty when the path is a verb.
Refusal VerbPath(const std::vector<std::string>& words, std::string* path);

}  // namespace znwlan_cli
