/*
 * Holds the one table that describes the tool's verbs and options, from which the usage messages
 * take their words. Small builders make an Argument that points at the member of Request it
 * belongs to, and a VerbEntry that carries the function to run; wrappers take an entry by value,
 * add to it and return it, so a verb reads as one nested expression. The Run functions turn the
 * texts of a Request into typed calls. Both tables are built on first use and stay constant, so
 * the lookups at the end can hand out pointers into them.
 */
#include "verb_table.h"

#include "arguments.h"
#include "demo.h"
#include "verbs.h"
#include "verbs_device.h"
#include "verbs_help.h"
#include "verbs_monitor.h"
#include "verbs_world.h"

namespace znwlan_cli {
namespace {

// The base of the builders for arguments with a text. `text` is a pointer to a member, so the
// table can be built before any Request exists. `check` is a function that makes a validator, null
// when the argument has none.
Argument Value(std::string name, std::string value, std::string help, std::string Request::*text,
               CLI::Validator (*check)() = nullptr, Values values = Values::None) {
    Argument argument;
    argument.name = std::move(name);
    argument.value = std::move(value);
    argument.help = std::move(help);
    argument.text = text;
    argument.check = check;
    argument.values = values;
    return argument;
}

// Required from the start; the optional ones, VALUE of power and VERB of help, undo that through
// With. `check` has no default here, so leaving it out must be written as nullptr.
Argument Positional(std::string name, std::string help, std::string Request::*text, CLI::Validator (*check)(),
                    Values values = Values::None) {
    Argument argument = Value(std::move(name), "", std::move(help), text, check, values);
    argument.required = true;
    return argument;
}

// The permitted words travel with the argument in choices, and check stays null.
Argument Choice(std::string name, std::string value, std::string help, std::string Request::*text,
                std::vector<std::string> choices) {
    Argument argument = Value(std::move(name), std::move(value), std::move(help), text);
    argument.values = Values::Choices;
    argument.choices = std::move(choices);
    return argument;
}

// Sets flag and leaves text alone: being present is all it says, so there is no value to store or
// check.
Argument Flag(std::string name, std::string help, bool Request::*flag) {
    Argument argument;
    argument.name = std::move(name);
    argument.help = std::move(help);
    argument.flag = flag;
    return argument;
}

// Works on a copy, so a shared argument such as ssid can be altered for one verb without touching
// the others. Callers spell out With<Argument> because T cannot be deduced from a lambda; once it
// is given, the lambda converts to the function pointer, which also means that it cannot capture.
template <class T>
T With(T argument, void (*change)(T&)) {
    change(argument);
    return argument;
}

// Listing the other option on one side is enough: --key-file names --key, and --key says nothing.
// Names must match Argument::name, dashes included. A second call replaces the list instead of
// adding to it.
Argument Excluding(Argument argument, std::vector<std::string> others) {
    argument.excludes = std::move(others);
    return argument;
}

// One-directional, so a pair that must come together lists each other, as --ip and --mask do.
// --gateway names only --ip, which brings --mask with it.
Argument Needing(Argument argument, std::vector<std::string> others) {
    argument.needs = std::move(others);
    return argument;
}

// For options that a verb cannot do without, such as --ssid of add; the other builders of options
// leave them optional.
Argument Required(Argument argument) {
    argument.required = true;
    return argument;
}

// Shared by connect and add. Both are also marked Keyed, and their Run functions take the key from
// run.key instead of these two fields, so a verb given these arguments needs that mark too.
std::vector<Argument> KeyArguments() {
    return {Value("--key", "KEY|-",
                  "the key; - reads it from standard input (asked for, without echo, on a terminal). "
                  "A key given here is visible to every user in the process list",
                  &Request::key),
            Excluding(Value("--key-file", "FILE", "read the key from the first line of FILE", &Request::keyFile, nullptr,
                            Values::File),
                      {"--key"})};
}

// WaitOf reads both fields, so a verb that takes these arguments should pass its Request through
// it. The default named in the help is not set here: an absent --wait leaves WaitSetting as it was
// constructed.
std::vector<Argument> WaitArguments() {
    return {Value("--wait", "SECONDS", "seconds of device time to wait for the radio to connect (default 15)",
                  &Request::waitSeconds, Seconds),
            Excluding(Flag("--no-wait", "do not wait: report the connection as it is", &Request::noWait), {"--wait"})};
}

// The flag is stated in the negative, so leaving it out means that the verb completes the power
// cycle; the Run functions turn it round.
Argument PowerCycle(const std::string& verb) {
    return Flag("--no-power-cycle",
                "when the radio needs switching off and on to take its first profile, leave that to "
                "`zn-wlan radio reconnect` (by default " + verb + " does it)",
                &Request::noPowerCycle);
}

Argument Keep(const std::string& what) {
    return Flag("--keep", "when the radio does not connect, keep " + what + " instead of putting the profiles back as they were",
                &Request::keep);
}

// The default is only named in the help and not stored. The field stays empty when the option is
// left out, which lets RunConnect tell a typed "open" from an assumed one.
Argument Security() {
    return Choice("--security", "KIND", "open (the default), wep, wpa-psk or wpa2-psk", &Request::security, kSecurityNames);
}

// The settings of an access point that world add and world change take.
std::vector<Argument> AccessPointSettings() {
    // None of these is required, so world change can be given just the settings to alter. The
    // kinds differ from those of Security: an access point can also be plain psk, accepting WPA or
    // WPA2.
    return {Choice("--security", "KIND", "open, wep, psk (WPA or WPA2), wpa-psk (WPA only), wpa2-psk (WPA2 only)",
                   &Request::security, kWorldSecurityNames),
            Value("--key", "KEY", "the key: 10 or 26 hexadecimal digits for wep, a passphrase otherwise", &Request::key),
            Value("--bssid", "MAC", "the access point's BSSID (its MAC address)", &Request::bssid, BssidText),
            Value("--ip", "ADDRESS", "the access point's own address", &Request::ip, Ipv4Address),
            Value("--lease", "ADDRESS", "the address its DHCP server hands out", &Request::lease, Ipv4Address),
            Excluding(Flag("--no-dhcp", "its DHCP server does not answer", &Request::noDhcp), {"--lease"})};
}

template <class... Lists>
std::vector<Argument> Join(Lists... lists) {
    // The fold appends the lists from left to right, so arguments keep the order written in the
    // table, which matters for positionals. Callers name std::vector<Argument> because a bare
    // braced list cannot be deduced as a template argument.
    std::vector<Argument> all;
    (all.insert(all.end(), lists.begin(), lists.end()), ...);
    return all;
}

// Has no function to run. The entry exists so that VerbPath can step through its word and so that
// the group has a help text.
VerbEntry Group(std::string path, std::string help) {
    VerbEntry entry;
    entry.path = std::move(path);
    entry.help = std::move(help);
    entry.reach = Reach::Alone;
    return entry;
}

// Sets onDevice and leaves reach at the default of VerbEntry. These functions return an Outcome
// and may use *run.session, as RunConnect does.
VerbEntry OnDevice(std::string path, std::string help, std::vector<Argument> arguments, Outcome (*run)(Invocation&)) {
    VerbEntry entry;
    entry.path = std::move(path);
    entry.help = std::move(help);
    entry.arguments = std::move(arguments);
    entry.onDevice = run;
    return entry;
}

// Sets alone instead of onDevice, and the function returns an int. The world verbs pass
// Reach::World; device init, demo and help keep Reach::Alone.
VerbEntry Alone(std::string path, std::string help, std::vector<Argument> arguments, int (*run)(Invocation&),
                Reach reach = Reach::Alone) {
    VerbEntry entry;
    entry.path = std::move(path);
    entry.help = std::move(help);
    entry.arguments = std::move(arguments);
    entry.alone = run;
    entry.reach = reach;
    return entry;
}

// Marks are only ever set, not cleared, so nested wrappers add up in any order:
// Keyed(Waiting(...)) ends with takesKey, changesDevice and waits all true.
VerbEntry Marked(VerbEntry entry, std::initializer_list<bool VerbEntry::*> marks) {
    for (bool VerbEntry::*mark : marks) entry.*mark = true;
    return entry;
}

VerbEntry Changing(VerbEntry entry) { return Marked(std::move(entry), {&VerbEntry::changesDevice}); }
// Includes changesDevice, so a waiting verb needs no Changing around it.
VerbEntry Waiting(VerbEntry entry) { return Marked(std::move(entry), {&VerbEntry::changesDevice, &VerbEntry::waits}); }
// Says nothing about changing the device; add is therefore wrapped in Changing as well.
VerbEntry Keyed(VerbEntry entry) { return Marked(std::move(entry), {&VerbEntry::takesKey}); }

// Lists arguments of the same entry by name, as a positional ("NAME") or an option ("--ssid").
// Renaming an argument means renaming it here too, since nothing ties the two together.
VerbEntry Texts(VerbEntry entry, std::vector<std::string> deviceTexts) {
    entry.deviceTexts = std::move(deviceTexts);
    return entry;
}

// Which WaitSetting a verb's arguments ask for.
WaitSetting WaitOf(const Request& r) {
    WaitSetting wait;
    wait.enabled = !r.noWait;
    // An empty text means that --wait was not given, and the default duration stands. The argument
    // carries Seconds as its check, ahead of this conversion.
    if (!r.waitSeconds.empty()) wait.milliseconds = Milliseconds(r.waitSeconds);
    return wait;
}

// The single place where a missing --security becomes "open", for connect and add alike.
std::string SecurityOf(const Request& r) { return r.security.empty() ? "open" : r.security; }

Outcome RunConnect(Invocation& run) {
    const Request& r = run.request;
    ConnectRequest request;
    request.ssid = r.ssid;
    request.security = SecurityOf(r);
    // After SecurityOf, a typed "open" and an absent option look the same; this keeps them apart
    // for Connect.
    request.securityGiven = !r.security.empty();
    request.key = run.key;
    request.completePowerCycle = !r.noPowerCycle;
    request.keep = r.keep;
    return Connect(*run.session, request, WaitOf(r));
}

Outcome RunAdd(Invocation& run) {
    const Request& r = run.request;
    AddressSetting address;
    address.ip = r.ip;
    address.mask = r.mask;
    address.gateway = r.gateway;
    // DHCP follows from the absence of --ip; the --dhcp flag itself is not read. That is enough
    // because --dhcp excludes --ip, so giving it can only confirm the default.
    address.dhcp = address.ip.empty();
    address.dns = SplitPair(r.dns);
    address.wins = SplitPair(r.wins);
    return Add(r.name, r.ssid, SecurityOf(r), run.key, address);
}

Outcome RunActivate(Invocation& run) {
    const Request& r = run.request;
    // The braces fill the request by position, so their order has to follow the order of its
    // members. The power cycle flag is turned round here as in RunConnect.
    return Activate(*run.session, {r.name, !r.noPowerCycle, r.keep}, WaitOf(r));
}

Outcome RunPower(Invocation& run) {
    const std::string& value = run.request.power;
    // No value asks to show the setting, and is passed as nullopt instead of a number, since 0 is
    // a setting that can be stored: `power 0` sets it, `power` only shows it.
    return Power(value.empty() ? std::nullopt : std::optional<uint32_t>(PowerNumber(value)));
}

int RunInit(Invocation& run) {
    const std::string& page = run.request.codePage;
    // std::stoul throws on text that does not begin with a number, so this relies on AnsiCodePage
    // having checked the option first. Left out, it is 1252.
    const auto codePage = deviceadmin::CodePage(page.empty() ? 1252u : uint32_t(std::stoul(page)));
    return InitFolderVerb(run.request.initDir, codePage, run.options, run.warnings);
}

std::vector<VerbEntry> MakeVerbs() {
    const std::vector<Argument> none;
    // For the world verbs, checked as an SSID. connect declares its own SSID argument checked as a
    // ProfileName, because there the text also becomes the name of the profile.
    const Argument ssid = Positional("SSID", "its SSID", &Request::ssid, SsidText, Values::WorldSsid);
    // Used by show and delete. activate declares its own, because it also accepts
    // ThirdPartyConfig, and add does too, because its name is a new one.
    const Argument profile = Positional("NAME", "the profile's name", &Request::name, ProfileName, Values::Profile);
    // The order here is the order in which VerbsUnder lists the verbs. A verb of several words
    // needs a Group entry for each word before the last: VerbPath looks for one word at a time, so
    // without "world card" the word after world would be refused.
    std::vector<VerbEntry> verbs = {
        Group("device", "device folders"),
        Changing(Alone("device init", "make a fresh simulated handheld in the folder DIR",
                       {Positional("DIR", "a folder that does not hold a device yet", &Request::initDir, FolderName,
                                   Values::Folder),
                        Value("--code-page", "N", "the handheld's ANSI code page (1252 unless given)", &Request::codePage,
                              AnsiCodePage, Values::CodePage)},
                       RunInit)),
        Texts(Keyed(Waiting(OnDevice(
                  "connect", "connect to an access point in one call (a profile named after the SSID)",
                  Join(std::vector<Argument>{Positional("SSID", "the network's name", &Request::ssid, ProfileName,
                                                        Values::WorldSsid),
                                             Security()},
                       KeyArguments(), WaitArguments(),
                       std::vector<Argument>{PowerCycle("connect"), Keep("the profile as stored and active")}),
                  RunConnect))),
              {"SSID"}),
        Texts(Keyed(Changing(OnDevice(
                  "add", "add a profile with its IPv4 setting, without activating it",
                  Join(std::vector<Argument>{Positional("NAME", "the profile's name", &Request::name, ProfileName),
                                             Required(Value("--ssid", "SSID", "the network's name", &Request::ssid,
                                                            ProfileName, Values::WorldSsid)),
                                             Security()},
                       KeyArguments(),
                       std::vector<Argument>{
                           Excluding(Flag("--dhcp", "use DHCP (the default)", &Request::dhcp), {"--ip"}),
                           Needing(Value("--ip", "ADDRESS", "static IPv4 address", &Request::ip, Ipv4Address), {"--mask"}),
                           Needing(Value("--mask", "MASK", "subnet mask, such as 255.255.255.0", &Request::mask, SubnetMask),
                                   {"--ip"}),
                           Needing(Value("--gateway", "ADDRESS", "default gateway", &Request::gateway, Ipv4Address), {"--ip"}),
                           Needing(Value("--dns", "A[,B]", "one or two DNS servers: A or A,B", &Request::dns, AddressPair),
                                   {"--ip"}),
                           Needing(Value("--wins", "A[,B]", "one or two WINS servers: A or A,B", &Request::wins, AddressPair),
                                   {"--ip"})}),
                  RunAdd))),
              {"NAME", "--ssid"}),
        Texts(Waiting(OnDevice("activate", "make a profile the active one and wait for the radio to connect",
                               Join(std::vector<Argument>{Positional("NAME", "a profile's name, or ThirdPartyConfig",
                                                                     &Request::name, ProfileName,
                                                                     Values::ProfileOrThirdParty)},
                                    WaitArguments(),
                                    std::vector<Argument>{PowerCycle("activate"), Keep("the profile active")}),
                               RunActivate)),
              {"NAME"}),
        OnDevice("current", "show the active profile", none, [](Invocation&) { return Current(); }),
        OnDevice("list", "list the profiles: active mark, SSID, security, IPv4 setting", none,
                 [](Invocation& run) { return List(*run.session); }),
        Texts(OnDevice("show", "show one profile's stored settings",
                       {profile, Flag("--show-secrets", "also show the key", &Request::showSecrets)},
                       [](Invocation& run) { return Show(*run.session, run.request.name, run.request.showSecrets); }),
              {"NAME"}),
        Texts(Changing(OnDevice("delete", "delete a profile", {profile},
                                [](Invocation& run) { return Delete(run.request.name); })),
              {"NAME"}),
        OnDevice("status", "show the connection as the radio reports it", none,
                 [](Invocation& run) { return Status(*run.session); }),
        Group("radio", "switch the radio on, off, or off and on again"),
        Waiting(OnDevice("radio on", "switch the radio on and wait for it to connect", WaitArguments(),
                         [](Invocation& run) { return Radio(*run.session, "on", WaitOf(run.request)); })),
        Changing(OnDevice("radio off", "switch the radio off", none,
                          [](Invocation& run) { return Radio(*run.session, "off", WaitOf(run.request)); })),
        Waiting(OnDevice("radio reconnect", "switch the radio off and on again and wait for it to connect", WaitArguments(),
                         [](Invocation& run) { return Radio(*run.session, "reconnect", WaitOf(run.request)); })),
        Changing(OnDevice("disconnect",
                          "leave the access point: the library's way is switching the radio off, so the radio is "
                          "off afterwards (`zn-wlan radio on` joins again)",
                          none, [](Invocation& run) { return Disconnect(*run.session); })),
        OnDevice("monitor",
                 "print one line for each change of the connection and the profile list, as other programs, the "
                 "world verbs or the radio make them, until Ctrl-C (with --json one object a line)",
                 none, [](Invocation& run) { return Monitor(*run.session, run.folder, run.options); }),
        Changing(OnDevice("power", "show or set the wireless power setting (QARN\\WirelessPower)",
                 {With<Argument>(Positional("VALUE", "the value to store, 0 to 4294967295", &Request::power, PowerValue),
                                 [](Argument& a) { a.required = false; })},
                 RunPower)),
        Changing(OnDevice("export", "save the configuration to the backup files on \\Nand", none,
                          [](Invocation&) { return Export(); })),
        Changing(OnDevice("import", "restore the configuration from the backup files", none,
                          [](Invocation& run) { return Import(*run.session); })),
        Group("backup", "the backup files"),
        OnDevice("backup show", "decode both backup files",
                 {Flag("--show-secrets", "also show keys and the administrator password", &Request::showSecrets)},
                 [](Invocation& run) { return BackupShow(*run.session, run.request.showSecrets); }),
        Alone("demo", "a short tour on a fresh temporary device", none, [](Invocation& run) { return RunDemo(run.options); }),
        Group("world", "the world around a device folder's handheld, changed while programs run"),
        Alone("world list", "list the access points and whether the radio card is in",
              {Flag("--show-secrets", "also show the access points' keys", &Request::showSecrets)}, WorldList, Reach::World),
        Changing(Alone("world add", "add an access point",
                       Join(std::vector<Argument>{With<Argument>(ssid, [](Argument& a) { a.values = Values::None; })},
                            AccessPointSettings()),
                       WorldAdd, Reach::World)),
        Changing(Alone("world change", "change an access point: its SSID, security, key, BSSID or DHCP",
                       Join(std::vector<Argument>{With<Argument>(ssid, [](Argument& a) { a.help = "its SSID now"; }),
                                                  Value("--ssid", "NEW_SSID", "a new SSID", &Request::newSsid, SsidText)},
                            AccessPointSettings(),
                            std::vector<Argument>{Excluding(
                                Flag("--dhcp", "its DHCP server answers again", &Request::dhcp), {"--no-dhcp"})}),
                       WorldChange, Reach::World)),
        Changing(Alone("world remove", "remove an access point", {ssid}, WorldRemove, Reach::World)),
        Changing(Alone("world out-of-range", "take an access point out of the radio's range", {ssid}, WorldOutOfRange,
                       Reach::World)),
        Changing(Alone("world in-range", "bring an access point back into range", {ssid}, WorldInRange, Reach::World)),
        Group("world card", "pull the radio card, or insert it"),
        Changing(Alone("world card pull", "pull the radio card: the driver answers NOT_INSERTED", none, WorldCardPull,
                       Reach::World)),
        Changing(Alone("world card insert", "insert the radio card: its driver loads at the next export", none,
                       WorldCardInsert, Reach::World)),
        Alone("help", "show the help of a verb, or of zn-wlan",
              {With<Argument>(Positional("VERB", "a verb, such as connect or world add", nullptr, nullptr, Values::Verb),
                              [](Argument& a) {
                                  // A verb can be several words, as in `help world add`, so they
                                  // go to a field of their own; that is why Positional is given a
                                  // null text above.
                                  a.words = &Request::helpWords;
                                  // `zn-wlan help` without a verb shows the help of the program.
                                  a.required = false;
                              })},
              HelpVerb),
    };
    // power is marked as changing the device, but without VALUE it only shows the setting. This
    // names the argument that makes the difference, and must match the name given to the
    // positional above.
    for (VerbEntry& verb : verbs)
        if (verb.path == "power") verb.changesOnlyWith = "VALUE";
    return verbs;
}

}  // namespace

// Compares the full name only, so "--ssid" and "NAME" are found but a short form such as "-j" is
// not. The pointer leads into this entry's own vector and lasts as long as that is unchanged; null
// when the verb has no such argument.
const Argument* VerbEntry::argument(const std::string& wanted) const {
    for (const Argument& each : arguments)
        if (each.name == wanted) return &each;
    return nullptr;
}

const std::vector<VerbEntry>& Verbs() {
    // Built by the first call, and from then on the entries keep their addresses, which FindVerb
    // and the usage messages depend on. MakeVerbs must not call Verbs or FindVerb, as that would
    // re-enter this initialisation.
    static const std::vector<VerbEntry> verbs = MakeVerbs();
    return verbs;
}

const std::vector<Argument>& ProgramArguments() {
    // Usage messages rely on two things about this list: none of its arguments is positional,
    // since AnyTakesValue does not test for it here, and every name begins with two dashes, which
    // are cut off for suggestions.
    static const std::vector<Argument> arguments = [] {
        Argument help;
        help.name = "--help";
        help.shortName = "-h";
        help.help = "show what a verb takes, or zn-wlan's verbs (also: zn-wlan help [VERB])";
        // Has no field in Request: help and version are marked as answers in themselves instead of
        // storing a flag.
        help.answer = true;
        Argument version;
        version.name = "--version";
        version.help = "show the version and the licence";
        version.answer = true;
        Argument json = Flag("--json", "print one JSON object, whatever the outcome", &Request::json);
        // No builder takes a short name, so the arguments that have one are completed here before
        // the list is made. Single letters can be typed together, as in -qj.
        json.shortName = "-j";
        Argument quiet = Flag("--quiet", "print only errors: nothing on success, no warnings, no progress", &Request::quiet);
        quiet.shortName = "-q";
        return std::vector<Argument>{
            help,
            version,
            Value("--device", "DIR", "device folder made by `zn-wlan device init DIR`", &Request::deviceOption, FolderName,
                  Values::Folder),
            json,
            quiet,
            Flag("--verbose", "also say on standard error how much device time the verb took", &Request::verbose),
            Flag("--help-json", "print every verb with its arguments as one JSON object (what the manual page and "
                                "the completion are made from)",
                 &Request::helpJson),
        };
    }();
    return arguments;
}

// The path must be spelled as in the table, with single spaces. Groups are found as well, so a
// result is not proof that there is a function to run; null when no entry has the path.
const VerbEntry* FindVerb(const std::string& path) {
    for (const VerbEntry& verb : Verbs())
        if (verb.path == path) return &verb;
    return nullptr;
}

// Gives the last words of the direct children only: "world" yields card but not pull, and an empty
// path yields the top level. An empty result means that nothing lies below, which VerbPath takes
// as the end of the verb.
std::vector<std::string> VerbsUnder(const std::string& path) {
    std::vector<std::string> names;
    for (const VerbEntry& verb : Verbs())
        if (verb.parent() == path) names.push_back(verb.name());
    return names;
}

}  // namespace znwlan_cli
