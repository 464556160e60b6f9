/*
 * Prints the help text of a verb or group, or of the whole program when no words are given, and
 * refuses words that name neither.
 */
#include "verbs_help.h"

#include <algorithm>
#include <iostream>

#include "report.h"
#include "usage.h"

namespace znwlan_cli {

int HelpVerb(Invocation& run) {
    const std::vector<std::string>& words = run.request.helpWords;
    std::string path;
    Refusal refusal = VerbPath(words, &path);
    // Counts the words the path took up: "world add" has one space, so 2.
    const std::size_t named = path.empty() ? 0 : std::count(path.begin(), path.end(), ' ') + 1;
    // A group's help lists its verbs: "help world" is as good an answer as "help world add".
    if (!words.empty() && refusal.didYouMean.empty() && FindVerb(path) != nullptr) refusal.error.clear();
    // If the path is "connect" and the words are "connect foo", 1 < 2 and words[1], "foo", is the
    // one reported.
    if (refusal.error.empty() && named < words.size()) {
        refusal.error = "unexpected argument '" + words[named] + "': help takes one verb, such as connect or world add";
        refusal.hint = "zn-wlan help";
    }
    if (!words.empty() && !refusal.error.empty()) {
        if (refusal.hint == "zn-wlan --help") refusal.hint = "zn-wlan help";
        return ReportRefusal("help", refusal, run.options, run.warnings);
    }
    const std::string text = run.helpOf(path);
    if (run.options.json)
        std::cout << Dump({{"verb", "help"}, {"ok", true}, {"exitStatus", 0}, {"help", text}}) << std::endl;
    else
        std::cout << text << std::flush;
    return 0;
}

}  // namespace znwlan_cli
