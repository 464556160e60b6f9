/*
 * Turns the verb table and the exit statuses into one JSON object, and the statuses alone into a
 * wrapped block of text. HelpJson passes the program's own options and the verbs' arguments
 * through the same ArgumentJson, so a reader meets one shape in both lists. ExitStatusHelp walks
 * the same kExitStatuses array as HelpJson, so a status added there reaches both outputs. No state
 * is kept between calls.
 */
#include "help_json.h"

#include "deviceadmin/device_admin.h"
#include "exit_status.h"
#include "verb_table.h"

namespace znwlan_cli {
namespace {

// Null stands for an argument without a kind of values; ArgumentJson writes it as a JSON null.
const char* ValuesName(Values values) {
    switch (values) {
        case Values::None: return nullptr;
        case Values::Choices: return "choices";
        case Values::Folder: return "folder";
        case Values::File: return "file";
        case Values::Profile: return "profile";
        case Values::ProfileOrThirdParty: return "profile-or-third-party";
        case Values::WorldSsid: return "world-ssid";
        case Values::CodePage: return "code-page";
        case Values::Verb: return "verb";
    }
    // Reached only by a value outside the cases above. With no default in the switch, a compiler
    // that checks enums can point at a new enumerator that has no name here.
    return nullptr;
}

// The code pages a simulated handheld can be made with, for completion.
std::vector<std::string> CodePages() {
    // Asks about each number from 1 to 9999, so the list comes out ascending and a page numbered
    // 10000 or more would not be in it.
    std::vector<std::string> pages;
    for (uint32_t page = 1; page < 10000; ++page)
        if (deviceadmin::IsAnsiCodePage(page)) pages.push_back(std::to_string(page));
    return pages;
}

nlohmann::json ArgumentJson(const Argument& argument) {
    // Tested for null below before it becomes JSON text, since a string cannot be made from a null
    // pointer. For CodePage the choices are worked out here and the argument's own list is not
    // used.
    const char* values = ValuesName(argument.values);
    nlohmann::json out = {{"name", argument.name},
                          {"positional", argument.positional()},
                          {"takesValue", argument.takesValue()},
                          {"help", argument.help},
                          {"required", argument.required},
                          {"repeats", argument.words != nullptr},
                          {"values", values == nullptr ? nlohmann::json(nullptr) : nlohmann::json(values)},
                          {"choices", argument.values == Values::CodePage ? CodePages() : argument.choices},
                          {"excludes", argument.excludes},
                          {"needs", argument.needs}};
    out["short"] = argument.shortName.empty() ? nlohmann::json(nullptr) : nlohmann::json(argument.shortName);
    out["value"] = argument.value.empty() ? nlohmann::json(nullptr) : nlohmann::json(argument.value);
    return out;
}

// Fills lines greedily: first is the column where the text starts on its first line, indent the
// spaces put before each later one. Neither may exceed width, or the unsigned subtraction wraps
// round to a huge room. A word longer than the room is not split but gets a line to itself.
std::string Wrapped(const std::string& text, std::size_t first, std::size_t indent, std::size_t width) {
    std::string out, line;
    std::size_t room = width - first;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        // The 1 is the space before the word. With a room of 87, a line of 80 still takes a word
        // of 6 letters (87) but not one of 7 (88).
        if (!line.empty() && line.size() + 1 + word.size() > room) {
            out += line + "\n" + std::string(indent, ' ');
            line.clear();
            room = width - indent;
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    // The last line has not been moved to out yet; it is added without a line end.
    return out + line;
}

}  // namespace

std::string ExitStatusHelp() {
    std::string text = "Exit status:";
    // Two spaces, a one-digit status and two spaces fill 5 columns, so later lines, indented by 5,
    // align with the first. A status of two digits would break both numbers.
    for (const ExitStatusMeaning& each : kExitStatuses)
        text += "\n  " + std::to_string(each.status) + "  " + Wrapped(each.meaning, 5, 5, 92);
    return text;
}

nlohmann::json HelpJson() {
    // Made as an array from the start, so that an empty list prints as [] and not as null.
    nlohmann::json options = nlohmann::json::array();
    for (const Argument& argument : ProgramArguments()) options.push_back(ArgumentJson(argument));
    nlohmann::json verbs = nlohmann::json::array();
    for (const VerbEntry& verb : Verbs()) {
        nlohmann::json arguments = nlohmann::json::array();
        for (const Argument& argument : verb.arguments) arguments.push_back(ArgumentJson(argument));
        verbs.push_back({{"path", verb.path},
                         {"help", verb.help},
                         {"group", verb.group()},
                         {"verbs", VerbsUnder(verb.path)},
                         {"arguments", arguments},
                         {"takesKey", verb.takesKey},
                         {"changesDevice", verb.changesDevice},
                         {"changesOnlyWith", verb.changesOnlyWith.empty() ? nlohmann::json(nullptr)
                                                                          : nlohmann::json(verb.changesOnlyWith)},
                         {"waits", verb.waits}});
    }
    nlohmann::json statuses = nlohmann::json::array();
    for (const ExitStatusMeaning& each : kExitStatuses) statuses.push_back({{"status", each.status}, {"meaning", each.meaning}});
    return {{"program", "zn-wlan"},
            {"version", ZNWLAN_VERSION},
            {"help", kProgramHelp},
            {"verbs", VerbsUnder("")},
            {"options", options},
            {"commands", verbs},
            {"exitStatuses", statuses},
            {"notes", kHelpNotes}};
}

}  // namespace znwlan_cli
