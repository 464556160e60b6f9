// zn-wlan's verbs, each one entry: its path as a person types it ("radio on", "world add"),
// its arguments with their help and checks, its handler, and what it does to the device.
// The parser, the dispatch, --help, --help-json, the manual page and the bash completion
// are all made from this table, so that none of them can list a verb the others lack.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "deviceadmin/device_admin.h"
#include "outcome.h"
#include "request.h"

namespace znwlan_cli {

// How a shell completes an argument's value.
enum class Values { None, Choices, Folder, File, Profile, ProfileOrThirdParty, WorldSsid, CodePage, Verb };

struct Argument {
    std::string name;       // "--ssid"; a positional by its metavariable ("SSID")
    std::string shortName;  // "-j", or empty
    std::string value;      // the value's name in help ("KIND"); empty for a flag
    std::string help;
    Values values = Values::None;
    std::vector<std::string> choices;  // Values::Choices
    CLI::Validator (*check)() = nullptr;
    std::string Request::*text = nullptr;
    bool Request::*flag = nullptr;
    std::vector<std::string> Request::*words = nullptr;  // a positional of any number of words
    bool required = false;
    bool answer = false;  // --help, --version: answered by the parser itself
    std::vector<std::string> excludes, needs;

    bool positional() const { return name[0] != '-'; }
    bool takesValue() const { return flag == nullptr && !answer; }
};

struct VerbEntry;

// What a handler is given: the parsed request and, for the verbs that run through the
// library, the session on the device and a checked key.
struct Invocation {
    const VerbEntry& verb;
    const Request& request;
    const Options& options;
    Warnings& warnings;
    deviceadmin::Session* session = nullptr;
    std::optional<std::string> key;
    // The help of the verb at a path ("" for the program's), for `help VERB`.
    std::function<std::string(const std::string&)> helpOf;
};

// Where a verb runs: through the library on the device, on a device folder's world before
// the library starts, or on its own (making a folder, the demo, help).
enum class Reach { Device, World, Alone };

struct VerbEntry {
    std::string path;  // "world card pull"
    std::string help;  // one line, without a final stop
    std::vector<Argument> arguments;
    // Exactly one for a verb that runs; neither for a group of verbs ("world").
    // A device verb's outcome says what it did and, in data["restored"], what it put back.
    Outcome (*onDevice)(Invocation&) = nullptr;
    int (*alone)(Invocation&) = nullptr;  // prints its own report; returns the exit status
    Reach reach = Reach::Device;
    bool takesKey = false;
    bool changesDevice = false;
    std::string changesOnlyWith;  // "VALUE": power changes the device only when given one
    bool waits = false;  // waits for the radio on the device's clock
    // The arguments whose text the device keeps in its code page ("SSID", "--ssid").
    std::vector<std::string> deviceTexts;

    bool group() const { return onDevice == nullptr && alone == nullptr; }
    std::string name() const { return path.substr(path.rfind(' ') + 1); }
    std::string parent() const { return path.find(' ') == std::string::npos ? "" : path.substr(0, path.rfind(' ')); }
    const Argument* argument(const std::string& name) const;
};

// Every verb and group, a group before its verbs, in the order help lists them.
const std::vector<VerbEntry>& Verbs();
// The program's own options, which stand before or after the verb.
const std::vector<Argument>& ProgramArguments();
const VerbEntry* FindVerb(const std::string& path);
// The verbs directly under a path ("" for the top level), by name.
std::vector<std::string> VerbsUnder(const std::string& path);

inline constexpr const char* kProgramHelp =
    "zn-wlan: the handheld's wireless LAN library from the command line, on a simulated handheld";

}  // namespace znwlan_cli
