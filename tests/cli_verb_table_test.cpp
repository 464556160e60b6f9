// zn-wlan's verb table as a person and a program meet it: the parser's refusals in the tool's
// own words, --help-json naming every verb that runs, and -q, -j and the help verb.
#include "support/cli_process.h"
#include "support/handheld.h"

namespace {

using namespace testsupport;
using nlohmann::json;

// Unlike a row of the usage test, `says` here has to open standard error, so it carries the full
// prefix, down to the inner verb, as in `zn-wlan world card pull: `.
struct Refused {
    std::vector<std::string> args;
    std::string says;  // on standard error, from its start
    std::vector<std::string> didYouMean;
};

// Words of CLI11's own messages, which the tool says in its own.
const char* const kParserWords[] = {"not expected", "required but received", "not in {", "excludes", "requires",
                                    "is required", "1 required", "Could not convert", "SUBCOMMAND"};

// Every row runs plain and then with -j. The plain run fixes the wording, and the JSON error is
// then checked against that same wording, so a row states its message once.
TEST_F(CliTest, TheParsersRefusalsAreSaidInTheToolsWords) {
    // `-qx` is two short options in one word: -q is accepted, so the refusal names just -x.
    // `eject` is near neither card verb and gets the list alone, while `pul` also gets a
    // suggestion.
    const Refused cases[] = {
        {{"add", "X", "--ssid", "a", "--ssid", "b"}, "zn-wlan add: --ssid is given 2 times; give it once\n", {}},
        {{"add", "X"}, "zn-wlan add: --ssid is missing: the network's name\n", {}},
        {{"connect", "ZN-Guest", "ZN-Office"},
         "zn-wlan connect: unexpected argument 'ZN-Office': connect takes only SSID\n", {}},
        {{"radio", "on", "off"}, "zn-wlan radio on: unexpected argument 'off': radio on takes no arguments\n", {}},
        {{"radio", "off", "--wait", "3"}, "zn-wlan radio off: radio off takes no option --wait\n", {}},
        {{"world", "card", "eject"}, "zn-wlan world card: unknown world card verb 'eject' (pull, insert)\n", {}},
        {{"world", "card", "pul"}, "zn-wlan world card: unknown world card verb 'pul' (pull, insert); did you mean pull?\n",
         {"pull"}},
        {{"world", "change", "ZN-Guest", "--dhcp", "--no-dhcp"},
         "zn-wlan world change: --dhcp cannot go with --no-dhcp: give one of them\n", {}},
        {{"world", "add", "X", "--lease", "10.0.0.9", "--no-dhcp"},
         "zn-wlan world add: --no-dhcp cannot go with --lease: give one of them\n", {}},
        {{"connect", "ZN-Guest", "--no-wait", "--wait", "2"},
         "zn-wlan connect: --no-wait cannot go with --wait: give one of them\n", {}},
        {{"world", "add", "X", "--key"}, "zn-wlan world add: --key needs a value: KEY\n", {}},
        {{"status", "-x"}, "zn-wlan status: status takes no option -x\n", {}},
        {{"list", "-qx"}, "zn-wlan list: list takes no option -x\n", {}},
        {{"world", "card", "pull", "--ip", "10.0.0.1"}, "zn-wlan world card pull: world card pull takes no option --ip\n", {}},
        {{"help", "wrld"}, "zn-wlan help: unknown verb 'wrld'; did you mean world?\n", {"world"}},
        {{"help", "list", "extra"}, "zn-wlan help: unexpected argument 'extra': help takes one verb", {}},
    };
    for (const Refused& c : cases) {
        const auto before = Snapshot(dir);
        const Ran run = on(c.args);
        EXPECT_EQ(run.exit, kExitUsage) << Show(run);
        EXPECT_EQ(run.out, "") << Show(run);
        EXPECT_EQ(run.err.rfind(c.says, 0), 0u) << Show(run);
        // The newline in front demands that the hint start a line of its own.
        EXPECT_NE(run.err.find("\nRun: zn-wlan "), std::string::npos) << Show(run);
        // Catches a parser message that slips through untranslated, even when the line begins as
        // the row expects.
        for (const char* words : kParserWords) EXPECT_EQ(run.err.find(words), std::string::npos) << words << "\n" << Show(run);
        EXPECT_EQ(Snapshot(dir), before) << Show(run);

        std::vector<std::string> args = c.args;
        // In front, because the row that ends in `--key` must still lack its value.
        args.insert(args.begin(), "-j");
        const json object = OneObject(on(args));
        ASSERT_TRUE(object.is_object()) << c.says;
        EXPECT_EQ(object["exitStatus"], kExitUsage);
        // The error is the line without its verb and did-you-mean, or the line begins it.
        std::string said = c.says.substr(c.says.find(": ") + 2);
        // For `help wrld`, cutting after the first colon and space and then at the newline leaves
        // "unknown verb 'wrld'; did you mean world?". Later colons stay in the text.
        said = said.substr(0, said.find('\n'));
        const std::string error = object["error"].get<std::string>();
        // With a suggestion, the error must stop exactly where "; did you mean" begins. Otherwise
        // it must begin with the row's text, and may go on, as the row for `help list extra`
        // quotes just the start of its line.
        EXPECT_TRUE(said.rfind(error + "; did you mean", 0) == 0 || error.rfind(said, 0) == 0) << object.dump();
        // `value` supplies an empty array when the member is absent, which equals the empty list
        // of a row without suggestions.
        EXPECT_EQ(object.value("didYouMean", json::array()), json(c.didYouMean)) << object.dump();
    }
}

// The table is the source of the test: each path it lists is run with --help, and what the entry
// says is looked for in that text. A new verb is thus covered without an edit here.
TEST_F(CliTest, HelpJsonNamesEveryVerbWithTheArgumentsItsHelpShows) {
    const Ran run = zn({"--help-json"});
    ASSERT_EQ(run.exit, 0) << Show(run);
    const json table = json::parse(run.out);
    ASSERT_TRUE(table["commands"].is_array());
    std::map<std::string, json> byPath;
    // The key is the full path with spaces, such as `world card pull`, so verbs of the same name
    // under different groups stay apart.
    for (const json& command : table["commands"]) byPath[command["path"].get<std::string>()] = command;
    for (const json& verb : table["verbs"]) EXPECT_TRUE(byPath.count(verb.get<std::string>())) << verb;
    std::size_t runnable = 0;
    for (const auto& [path, command] : byPath) {
        std::vector<std::string> args;
        // "radio on" has 8 characters: the space at 5 yields "radio", the search from 6 finds none
        // and yields "on", and `at` becomes 9, which ends the loop.
        for (std::size_t at = 0, space; at <= path.size(); at = space + 1) {
            space = path.find(' ', at);
            // Needed for the loop to end: npos + 1 wraps to 0 and would start the path over.
            if (space == std::string::npos) space = path.size();
            args.push_back(path.substr(at, space - at));
        }
        args.push_back("--help");
        const Ran help = zn(args);
        ASSERT_EQ(help.exit, 0) << path << "\n" << Show(help);
        EXPECT_NE(help.out.find(command["help"].get<std::string>()), std::string::npos) << path << "\n" << help.out;
        // A group does not run by itself. It must list verbs, each with an entry of its own under
        // the joined path, and the argument checks below are left to the verbs that run.
        if (command["group"]) {
            ASSERT_FALSE(command["verbs"].empty()) << path;
            for (const json& verb : command["verbs"]) EXPECT_TRUE(byPath.count(path + " " + verb.get<std::string>())) << path;
            continue;
        }
        ++runnable;
        EXPECT_TRUE(command["verbs"].empty()) << path;
        for (const json& argument : command["arguments"]) {
            EXPECT_NE(help.out.find(argument["name"].get<std::string>()), std::string::npos) << path << "\n" << help.out;
            EXPECT_FALSE(argument["help"].get<std::string>().empty()) << path << " " << argument["name"];
            // Options named as conflicting or required must appear in the same verb's help, or a
            // reader would be sent to an option it does not show.
            for (const char* list : {"excludes", "needs"})
                for (const json& other : argument[list]) EXPECT_NE(help.out.find(other.get<std::string>()), std::string::npos);
        }
        EXPECT_EQ(help.out.find("Exit status:"), std::string::npos) << "one exit-status block, in zn-wlan --help: " << path;
    }
    // A lower bound, so adding verbs is fine, but a table that lost most of its entries cannot
    // pass by giving the loop little to check.
    EXPECT_GE(runnable, 25u);
    for (const json& option : table["options"]) EXPECT_FALSE(option["help"].get<std::string>().empty()) << option;

    // What the entries say of a verb is what it does: the verbs that change the device warn
    // that a built-in handheld forgets the change; the others do not.
    struct Fact {
        std::vector<std::string> args;
        bool changes;
    };
    const Fact facts[] = {{{"add", "X", "--ssid", "ZN-Guest"}, true}, {{"power", "3"}, true}, {{"power"}, false},
                          {{"list"}, false}, {{"radio", "off"}, true}, {{"status"}, false}, {{"export"}, true}};
    for (const Fact& fact : facts) {
        // No device is given, so the run uses the built-in handheld, whose warning reveals whether
        // the verb counts as a change.
        const Ran ran = zn(fact.args);
        EXPECT_EQ(ran.err.find("lasts only for this command") != std::string::npos, fact.changes) << Show(ran);
        // For `radio` the second word belongs to the path, giving "radio off". For the others it
        // is an argument: `power 3` is looked up as "power".
        const json& entry = byPath[fact.args[0] + (fact.args[0] == "radio" ? " " + fact.args[1] : "")];
        // A non-null `changesOnlyWith` means that the verb changes the device just when given
        // something more. Bare `power` has one word, so false is expected, and `power 3` has two,
        // so true.
        const bool withValue = entry["changesOnlyWith"].is_null() || fact.args.size() > 1;
        EXPECT_EQ(entry["changesDevice"].get<bool>() && withValue, fact.changes) << entry.dump();
    }
    for (const char* waits : {"connect", "activate", "radio on", "radio reconnect"}) EXPECT_TRUE(byPath[waits]["waits"]) << waits;
    for (const char* keyed : {"connect", "add"}) EXPECT_TRUE(byPath[keyed]["takesKey"]) << keyed;
    EXPECT_FALSE(byPath["world add"]["takesKey"]) << "world add's --key is the access point's, given on the line";

    ASSERT_EQ(table["exitStatuses"].size(), 8u);  // 0 to 4, and the three signals
    const Ran help = zn({"--help"});
    // The line break and the spaces around the number tie it to the start of a row, so a digit
    // elsewhere in the help does not count.
    for (const json& status : table["exitStatuses"])
        EXPECT_NE(help.out.find("\n  " + std::to_string(status["status"].get<int>()) + "  "), std::string::npos) << help.out;
}

TEST_F(CliTest, QuietSaysOnlyErrorsShortJsonIsJsonAndHelpIsTheVerbsHelp) {
    const Ran added = on({"-q", "add", "Home", "--ssid", "ZN-Guest"});
    EXPECT_EQ(added.exit, 0) << Show(added);
    // Joining the two streams checks in one step that both are empty.
    EXPECT_EQ(added.out + added.err, "") << Show(added);
    EXPECT_EQ(SavedRegistry(dir).string(ConfigKey(1), "ConfigName"), "Home");
    // Quiet does not hide a refusal: the reason still goes to standard error, and the exit status
    // is that of the library's refusal.
    const Ran refused = on({"activate", "Nope", "--quiet"});
    EXPECT_EQ(refused.exit, kExitRefused);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err.rfind("zn-wlan activate: no profile is named Nope", 0), 0u) << Show(refused);
    // With both given, -q wins over --verbose and also drops the list itself.
    const Ran timed = on({"--verbose", "-q", "list"});
    EXPECT_EQ(timed.out + timed.err, "") << Show(timed);

    // On the built-in handheld the warning goes only into the JSON.
    const Ran builtIn = zn({"-q", "add", "X", "--ssid", "ZN-Guest"});
    EXPECT_EQ(builtIn.exit, 0);
    EXPECT_EQ(builtIn.err, "") << Show(builtIn);
    // The short options are joined in one word. Quiet empties standard error, but a program
    // reading the object still learns that the change will not last.
    const json quietJson = OneObject(zn({"-qj", "add", "X", "--ssid", "ZN-Guest"}));
    EXPECT_EQ(quietJson["warnings"].size(), 1u) << quietJson.dump();

    json shortJson = onJson({"list"});
    json longJson = OneObject(on({"-j", "list"}));
    ASSERT_TRUE(shortJson.is_object());
    // Whole objects are compared, so the result of `list` may hold nothing that varies between two
    // runs on the same folder.
    EXPECT_EQ(longJson, shortJson);

    const Ran programHelp = zn({"--help"});
    EXPECT_EQ(zn({"help"}).out, programHelp.out);
    // Covers a plain verb, a verb inside a group, a group itself, and a radio verb.
    for (const std::vector<std::string>& path : {std::vector<std::string>{"connect"}, {"world", "add"}, {"world"}, {"radio", "on"}}) {
        // For {"world", "add"} the two command lines become `help world add` and `world add
        // --help`.
        std::vector<std::string> helpVerb = {"help"}, flag = path;
        helpVerb.insert(helpVerb.end(), path.begin(), path.end());
        flag.push_back("--help");
        const Ran viaVerb = zn(helpVerb), viaFlag = zn(flag);
        EXPECT_EQ(viaVerb.exit, 0) << Show(viaVerb);
        EXPECT_EQ(viaVerb.out, viaFlag.out) << Show(viaVerb);
        EXPECT_NE(viaVerb.out.find("Usage: zn-wlan " + path[0]), std::string::npos) << viaVerb.out;
        // Added after the plain run, so the same command line is asked again as JSON. Its `help`
        // member must hold the text unchanged, line breaks included.
        helpVerb.push_back("-j");
        EXPECT_EQ(OneObject(zn(helpVerb))["help"], viaFlag.out);
    }
}

}  // namespace
