#include "usage.h"

#include <algorithm>

namespace znwlan_cli {
namespace {

// Edits between two words, a swap of neighbours counting as one.
std::size_t Distance(const std::string& a, const std::string& b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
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

bool IsOption(const std::string& token) { return token.size() > 1 && token[0] == '-'; }

// The words of the command line that are not options or their values.
std::vector<std::string> Words(const std::vector<std::string>& args, const VerbTable& table) {
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--") break;
        if (!IsOption(args[i])) {
            words.push_back(args[i]);
            continue;
        }
        const bool takesValue = std::find(table.optionsWithValue.begin(), table.optionsWithValue.end(), args[i]) !=
                                table.optionsWithValue.end();
        if (takesValue) ++i;
    }
    return words;
}

// The first option the verb does not take, as typed without its "=value".
std::string UnknownOption(const std::vector<std::string>& args, const std::vector<std::string>& known) {
    for (const std::string& arg : args) {
        if (arg == "--") break;
        if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) continue;
        const std::string option = arg.substr(0, arg.find('='));
        if (std::find(known.begin(), known.end(), option) == known.end()) return option;
    }
    return {};
}

}  // namespace

std::vector<std::string> Nearest(const std::string& typed, const std::vector<std::string>& known) {
    const std::size_t allowed = typed.size() >= 4 ? 2 : 1;
    std::vector<std::pair<std::size_t, std::string>> near;
    for (const std::string& name : known) {
        const std::size_t distance = Distance(typed, name);
        const bool beginning = typed.size() >= 2 && name.compare(0, typed.size(), typed) == 0;
        if (distance <= allowed || beginning) near.emplace_back(beginning ? 0 : distance, name);
    }
    std::sort(near.begin(), near.end());
    std::vector<std::string> names;
    for (const auto& entry : near) names.push_back(entry.second);
    return names;
}

Refusal UsageRefusal(const CLI::ParseError& error, const std::vector<std::string>& args, const VerbTable& table,
                     std::string* verb) {
    Refusal refusal;
    refusal.status = ExitStatus::Usage;
    refusal.hint = "zn-wlan --help";
    verb->clear();
    const std::vector<std::string> words = Words(args, table);
    if (words.empty()) {
        refusal.error = dynamic_cast<const CLI::RequiredError*>(&error) != nullptr
                            ? "a verb is required: " + List(table.verbs)
                            : error.what();
        return refusal;
    }
    if (std::find(table.verbs.begin(), table.verbs.end(), words[0]) == table.verbs.end()) {
        refusal.error = "unknown verb '" + words[0] + "'";
        refusal.didYouMean = Nearest(words[0], table.verbs);
        return refusal;
    }
    *verb = words[0];
    refusal.hint = "zn-wlan " + words[0] + " --help";
    const auto sub = table.subVerbs.find(words[0]);
    if (sub != table.subVerbs.end()) {
        const std::vector<std::string>& known = sub->second;
        if (words.size() < 2) {
            refusal.error = words[0] + " needs one of: " + List(known);
            return refusal;
        }
        if (std::find(known.begin(), known.end(), words[1]) == known.end()) {
            refusal.error = "unknown " + words[0] + " verb '" + words[1] + "' (" + List(known) + ")";
            refusal.didYouMean = Nearest(words[1], known);
            return refusal;
        }
        *verb += " " + words[1];
        refusal.hint = "zn-wlan " + *verb + " --help";
    }
    auto options = table.options.find(*verb);
    if (options == table.options.end()) options = table.options.find(words[0]);  // radio on: one verb with its action
    if (options != table.options.end()) {
        if (const std::string unknown = UnknownOption(args, options->second); !unknown.empty()) {
            refusal.error = *verb + " takes no option " + unknown;
            // Compared without their dashes, which every option shares.
            std::vector<std::string> bare;
            for (const std::string& option : options->second) bare.push_back(option.substr(2));
            for (const std::string& near : Nearest(unknown.substr(2), bare)) refusal.didYouMean.push_back("--" + near);
            return refusal;
        }
    }
    refusal.error = error.what();
    return refusal;
}

}  // namespace znwlan_cli
