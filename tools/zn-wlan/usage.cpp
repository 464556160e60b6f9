/*
 * Translates an exception of the command line parser into a Refusal a person can act on.
 * UsageRefusal scans the raw arguments again: Words drops the options, and VerbPath follows the
 * remaining words through the verb table. A problem with the verb is normally reported first, then
 * an option the verb does not take, and only then does ArgumentProblem look at the type of the
 * exception. Nearest supplies the suggestions for verbs and long options. Everything is read from
 * the verb table, so names and help texts there shape these messages.
 */
#include "usage.h"

#include <algorithm>

#include "command_line.h"
#include "verb_table.h"

namespace znwlan_cli {
namespace {

// Edits between two words, a swap of neighbours counting as one.
std::size_t Distance(const std::string& a, const std::string& b) {
    // d[i][j] is the number of edits that turn the first i letters of a into the first j letters
    // of b, so each cell needs only cells filled before it.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    // Against an empty word, every letter is one deletion here, or one insertion in the row below.
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // The last two letters are the same pair in reverse, so they cost one edit on top of
            // what came before them. "stauts" is 1 away from "status", where two replacements
            // would make it 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

std::string List(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A lone "-" is not an option: it is the value that asks for standard input, as in --key -.
bool IsOption(const std::string& token) { return token.size() > 1 && token[0] == '-'; }

// The program's arguments and the verb's, as the parser knows them.
std::vector<const Argument*> ArgumentsOf(const VerbEntry* verb) {
    // The pointers lead into the static tables, so they outlive the call. The program's arguments
    // come first and are therefore blamed first in ArgumentProblem.
    std::vector<const Argument*> all;
    for (const Argument& argument : ProgramArguments()) all.push_back(&argument);
    if (verb != nullptr)
        for (const Argument& argument : verb->arguments) all.push_back(&argument);
    return all;
}

// Every option that takes a value, of any verb: skipped with its value when looking for the verb.
bool AnyTakesValue(const std::string& token) {
    // The verb is not known yet at this point, so the options of every verb have to count.
    // Positionals are left out below, because their names are not typed on the command line.
    for (const Argument* argument : ArgumentsOf(nullptr))
        if (argument->takesValue() && argument->name == token) return true;
    for (const VerbEntry& verb : Verbs())
        for (const Argument& argument : verb.arguments)
            if (!argument.positional() && argument.takesValue() && argument.name == token) return true;
    return false;
}

// The words of the command line that are not options or their values.
std::vector<std::string> Words(const std::vector<std::string>& args) {
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--") break;
        // In `--device d show x` the value d is skipped with its option, leaving show and x.
        // `--device=d` equals no option's name, so the word after it is kept.
        if (!IsOption(args[i]))
            words.push_back(args[i]);
        else if (AnyTakesValue(args[i]))
            ++i;
    }
    return words;
}

// The first option the verb does not take, as typed without its "=value"; each letter of a
// cluster of short options (-qj) on its own.
std::string UnknownOption(const std::vector<std::string>& args, const std::vector<const Argument*>& known) {
    const auto knows = [&](const std::string& name) {
        return std::any_of(known.begin(), known.end(),
                           [&](const Argument* a) { return !a->positional() && (a->name == name || a->shortName == name); });
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") break;
        if (!IsOption(arg)) continue;
        if (arg.compare(0, 2, "--") == 0) {
            // Without a "=", find gives npos and substr keeps the whole option.
            const std::string option = arg.substr(0, arg.find('='));
            if (!knows(option)) return option;
            // A value in the next argument is stepped over, or one that begins with a dash would
            // be taken for an option. With "=value" there is nothing to step over.
            if (AnyTakesValue(option) && option == arg) ++i;
        } else if (!(arg[1] >= '0' && arg[1] <= '9')) {
            // Not reached when a digit follows the dash, so -5 is not reported as an unknown
            // option.
            for (std::size_t at = 1; at < arg.size(); ++at)
                if (!knows(std::string("-") + arg[at])) return std::string("-") + arg[at];
        }
    }
    return {};
}

std::string Described(const Argument& argument) {
    return argument.name + " is missing: " + argument.help;
}

// What the parser found wrong with the arguments of a known verb, said from its entry.
std::string ArgumentProblem(const CLI::ParseError& error, const std::vector<std::string>& args, const CommandLine& line,
                            const VerbEntry* verb, std::size_t depth) {
    const std::vector<const Argument*> arguments = ArgumentsOf(verb);
    const std::string path = verb == nullptr ? "" : verb->path;
    // False without a verb. The branches below test this first, so `*verb` in line.given is not
    // reached when verb is null.
    const auto given = [&](const Argument& argument) { return verb != nullptr && line.given(*verb, argument.name); };
    // A branch that finds no argument to blame falls through to the ones after it, down to the
    // general sentence at the end.
    if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr)
        for (const Argument* argument : arguments)
            if (argument->required && !given(*argument)) return Described(*argument);
    // Only one of the pair lists the other: with --key and --key-file both given, it is --key-file
    // whose excludes match, and the message begins with it.
    if (dynamic_cast<const CLI::ExcludesError*>(&error) != nullptr)
        for (const Argument* argument : arguments)
            for (const std::string& other : argument->excludes)
                if (given(*argument) && line.given(*verb, other))
                    return argument->name + " cannot go with " + other + ": give one of them";
    // Unlike excludes, this goes one way: --gateway without --ip is reported, --ip without
    // --gateway is not.
    if (dynamic_cast<const CLI::RequiresError*>(&error) != nullptr)
        for (const Argument* argument : arguments)
            for (const std::string& other : argument->needs)
                if (given(*argument) && !line.given(*verb, other))
                    return argument->name + " needs " + other + " with it";
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        for (const Argument* argument : arguments) {
            if (argument->positional() || !argument->takesValue()) continue;
            // Looks at each place the option stands alone as an argument. Its value is absent when
            // the arguments end there or another option follows; a lone "-" counts as a value.
            for (auto at = args.begin(); (at = std::find(at, args.end(), argument->name)) != args.end(); ++at)
                if (at + 1 == args.end() || (IsOption(*(at + 1)) && *(at + 1) != "-"))
                    return argument->name + " needs a value: " + argument->value;
        }
        // Repetition is considered only once no option was found without its value.
        for (const Argument* argument : arguments) {
            if (argument->positional() || !argument->takesValue()) continue;
            const auto times = std::count(args.begin(), args.end(), argument->name);
            if (times > 1) return argument->name + " is given " + std::to_string(times) + " times; give it once";
        }
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        std::vector<std::string> positionals;
        if (verb != nullptr)
            for (const Argument& argument : verb->arguments)
                if (argument.positional()) positionals.push_back(argument.name);
        const std::vector<std::string> words = Words(args);
        // The verb's own words come first, then its positionals. In `world remove A B` depth is 2
        // and there is one positional, so words[3], B, is the first word too many.
        const std::size_t first = depth + positionals.size();
        if (first < words.size())
            return "unexpected argument '" + words[first] + "': " + (path.empty() ? "zn-wlan" : path) + " takes " +
                   (positionals.empty() ? std::string("no arguments") : "only " + List(positionals));
    }
    if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr) return error.what();  // our checks' own words
    return "the command line could not be read as given; each verb's arguments are in its help";
}

}  // namespace

std::vector<std::string> Nearest(const std::string& typed, const std::vector<std::string>& known) {
    // Two edits in a word of three letters would match almost anything, so short words are allowed
    // one: "lst" still finds "list".
    const std::size_t allowed = typed.size() >= 4 ? 2 : 1;
    std::vector<std::pair<std::size_t, std::string>> near;
    for (const std::string& name : known) {
        const std::size_t distance = Distance(typed, name);
        // A beginning of two or more letters counts as distance 0, however long the rest: "act"
        // finds "activate", which is five edits away.
        const bool beginning = typed.size() >= 2 && name.compare(0, typed.size(), typed) == 0;
        if (distance <= allowed || beginning) near.emplace_back(beginning ? 0 : distance, name);
    }
    // Pairs sort by distance first and by name among equals, so the order does not depend on the
    // table.
    std::sort(near.begin(), near.end());
    std::vector<std::string> names;
    for (const auto& entry : near) names.push_back(entry.second);
    return names;
}

Refusal VerbPath(const std::vector<std::string>& words, std::string* path) {
    // Status and hint are filled in even when the words name a verb, because UsageRefusal goes on
    // to use them with an error of its own. Callers must test error to see whether the verb was
    // found.
    Refusal refusal;
    refusal.status = ExitStatus::Usage;
    refusal.hint = "zn-wlan --help";
    path->clear();
    for (const std::string& word : words) {
        // Nothing lies under a complete verb, so the loop stops there and the words that follow
        // are left as its positionals.
        const std::vector<std::string> under = VerbsUnder(*path);
        if (under.empty()) break;
        if (!Contains(under, word)) {
            refusal.error = path->empty() ? "unknown verb '" + word + "'"
                                          : "unknown " + *path + " verb '" + word + "' (" + List(under) + ")";
            refusal.didYouMean = Nearest(word, under);
            return refusal;
        }
        *path += (path->empty() ? "" : " ") + word;
        // The hint follows the path, so a mistake after `world card` points to the help of that
        // group.
        refusal.hint = "zn-wlan " + *path + " --help";
    }
    // Verbs still under the path mean that the words ended at a group: `world card` alone is told
    // that it needs pull or insert.
    const std::vector<std::string> under = VerbsUnder(*path);
    if (path->empty())
        refusal.error = "a verb is required: " + List(under);
    else if (!under.empty())
        refusal.error = *path + " needs one of: " + List(under);
    return refusal;
}

Refusal UsageRefusal(const CLI::ParseError& error, const std::vector<std::string>& args, const CommandLine& line,
                     std::string* verb) {
    std::string path;
    const std::vector<std::string> words = Words(args);
    Refusal refusal = VerbPath(words, &path);
    // The program's own options are checked before any verb is looked for.
    const bool optionsOnly = words.empty() && dynamic_cast<const CLI::RequiredError*>(&error) == nullptr;
    *verb = optionsOnly ? std::string() : path;
    // A verb problem is reported ahead of any option. The exception is a line without words whose
    // error is not a missing requirement: there the fault lies with a program option, and asking
    // for a verb would hide it.
    if (!refusal.error.empty() && !optionsOnly) return refusal;
    const VerbEntry* entry = path.empty() ? nullptr : FindVerb(path);
    // Checked before the type of the exception, since an unknown option can surface as some other
    // error, and its name says more.
    if (const std::string unknown = UnknownOption(args, ArgumentsOf(entry)); !unknown.empty()) {
        refusal.error = (path.empty() ? "zn-wlan" : path) + " takes no option " + unknown;
        refusal.didYouMean.clear();
        // Compared without their dashes, which every option shares.
        std::vector<std::string> bare;
        // Taking off two characters relies on every option's name in the tables beginning with two
        // dashes; short forms are kept apart in shortName.
        for (const Argument* argument : ArgumentsOf(entry))
            if (!argument->positional()) bare.push_back(argument->name.substr(2));
        // A single letter gets no suggestions: one edit turns it into any other.
        if (unknown.compare(0, 2, "--") == 0)
            for (const std::string& near : Nearest(unknown.substr(2), bare)) refusal.didYouMean.push_back("--" + near);
        return refusal;
    }
    // Paths are joined by single spaces, so "world card pull" has two of them and a depth of 3.
    const std::size_t depth = path.empty() ? 0 : std::count(path.begin(), path.end(), ' ') + 1;
    refusal.error = ArgumentProblem(error, args, line, entry, depth);
    return refusal;
}

}  // namespace znwlan_cli
