#include "command_line.h"

#include "arguments.h"
#include "exit_status.h"

namespace znwlan_cli {
namespace {

void AddKeepOption(CLI::App* verb, Request& request, const std::string& what) {
    verb->add_flag("--keep", request.keep,
                   "when the radio does not connect, keep " + what + " instead of putting the profiles back as they were");
}

void AddPowerCycleOption(CLI::App* verb, Request& request) {
    verb->add_flag("--no-power-cycle", request.noPowerCycle,
                   "when the radio needs switching off and on to take its first profile, leave that to "
                   "`zn-wlan radio reconnect` (by default " + verb->get_name() + " does it)");
}

void AddWaitOptions(CLI::App* verb, Request& request) {
    auto* wait = verb->add_option("--wait", request.waitSeconds,
                                  "seconds of device time to wait for the radio to connect (default 15)")
                     ->type_name("SECONDS")
                     ->check(Seconds());
    verb->add_flag("--no-wait", request.noWait, "do not wait: report the connection as it is")->excludes(wait);
}

std::pair<CLI::Option*, CLI::Option*> AddKeyOptions(CLI::App* verb, Request& request) {
    auto* key = verb->add_option("--key", request.key,
                                 "the key; - reads it from standard input (asked for, without echo, on a terminal). "
                                 "A key given here is visible to every user in the process list")
                    ->type_name("KEY|-");
    auto* file = verb->add_option("--key-file", request.keyFile, "read the key from the first line of FILE")
                     ->type_name("FILE")
                     ->excludes(key);
    return {key, file};
}

}  // namespace

CommandLine::CommandLine() {
    app.require_subcommand(1);
    app.fallthrough();  // --device, --json and --verbose may stand after the verb too
    app.set_version_flag("--version", std::string("zn-wlan ") + ZNWLAN_VERSION +
                                          "\nCopyright (c) 2026 The ZN_WLanAPI authors\n"
                                          "MIT License: free to use, copy, change and redistribute; no warranty.");
    app.footer(std::string(kExitStatusHelp) +
               "\n\nThe device: --device DIR, else $ZN_WLAN_DEVICE, else a built-in handheld that lasts for one command.\n"
               "Keys appear in no output unless --show-secrets is given. JSON shapes: docs/zn-wlan.md.");
    app.add_option("--device", request.deviceOption, "device folder made by `zn-wlan device init DIR`")
        ->type_name("DIR")
        ->check(FolderName());
    app.add_flag("--json", request.options.json, "print one JSON object, whatever the outcome");
    app.add_flag("--verbose", request.options.verbose, "also say on standard error how much device time the verb took");

    auto* device = app.add_subcommand("device", "device folders");
    deviceInit = device->add_subcommand("init", "make a fresh simulated handheld in the folder DIR");
    deviceInit->add_option("DIR", request.initDir, "a folder that does not hold a device yet")->required()->check(FolderName());
    deviceInit->add_option("--code-page", request.codePage, "the handheld's ANSI code page (1252 unless given)")
        ->check(AnsiCodePage())
        ->type_name("N");
    device->require_subcommand(1);

    connect = app.add_subcommand("connect", "connect to an access point in one call (a profile named after the SSID)");
    connect->add_option("SSID", request.ssid, "the network's name")->required()->check(ProfileName());
    connect->add_option("--security", request.security, "open (the default), wep, wpa-psk or wpa2-psk")
        ->type_name("KIND")
        ->transform(SecurityKind(kSecurityNames));
    const auto connectKey = AddKeyOptions(connect, request);
    AddWaitOptions(connect, request);
    AddPowerCycleOption(connect, request);
    AddKeepOption(connect, request, "the profile as stored and active");

    add = app.add_subcommand("add", "add a profile with its IPv4 setting, without activating it");
    add->add_option("NAME", request.name, "the profile's name")->required()->check(ProfileName());
    add->add_option("--ssid", request.ssid, "the network's name")->required()->check(ProfileName());
    add->add_option("--security", request.security, "open (the default), wep, wpa-psk or wpa2-psk")
        ->type_name("KIND")
        ->transform(SecurityKind(kSecurityNames));
    const auto addKey = AddKeyOptions(add, request);
    keyOptions_ = {connectKey.first, addKey.first};
    keyFileOptions_ = {connectKey.second, addKey.second};
    auto* dhcp = add->add_flag("--dhcp", "use DHCP (the default)");
    auto* ip = add->add_option("--ip", request.address.ip, "static IPv4 address")->check(Ipv4Address());
    auto* mask = add->add_option("--mask", request.address.mask, "subnet mask, such as 255.255.255.0")->check(SubnetMask());
    add->add_option("--gateway", request.address.gateway, "default gateway")->check(Ipv4Address())->needs(ip);
    add->add_option("--dns", request.dns, "one or two DNS servers: A or A,B")->check(AddressPair())->needs(ip);
    add->add_option("--wins", request.wins, "one or two WINS servers: A or A,B")->check(AddressPair())->needs(ip);
    ip->needs(mask);
    mask->needs(ip);
    dhcp->excludes(ip);

    activate = app.add_subcommand("activate", "make a profile the active one and wait for the radio to connect");
    activate->add_option("NAME", request.name, "a profile's name, or ThirdPartyConfig")->required()->check(ProfileName());
    AddWaitOptions(activate, request);
    AddPowerCycleOption(activate, request);
    AddKeepOption(activate, request, "the profile active");
    current = app.add_subcommand("current", "show the active profile");
    list = app.add_subcommand("list", "list the profiles: active mark, SSID, security, IPv4 setting");
    show = app.add_subcommand("show", "show one profile's stored settings");
    show->add_option("NAME", request.name, "the profile's name")->required()->check(ProfileName());
    show->add_flag("--show-secrets", request.options.showSecrets, "also show the key");
    remove = app.add_subcommand("delete", "delete a profile");
    remove->add_option("NAME", request.name, "the profile's name")->required()->check(ProfileName());
    status = app.add_subcommand("status", "show the connection as the radio reports it");
    radio = app.add_subcommand("radio", "switch the radio on, off, or off and on again");
    radio->add_option("ACTION", request.action, "on, off or reconnect")->required()->check(CLI::IsMember({"on", "off", "reconnect"}));
    AddWaitOptions(radio, request);
    power = app.add_subcommand("power", "show or set the wireless power setting (QARN\\WirelessPower)");
    power->add_option("VALUE", request.power, "the value to store, 0 to 4294967295")->check(PowerValue());
    exportVerb = app.add_subcommand("export", "save the configuration to the backup files on \\Nand");
    importVerb = app.add_subcommand("import", "restore the configuration from the backup files");
    auto* backup = app.add_subcommand("backup", "the backup files");
    backupShow = backup->add_subcommand("show", "decode both backup files");
    backupShow->add_flag("--show-secrets", request.options.showSecrets, "also show keys and the administrator password");
    backup->require_subcommand(1);
    demo = app.add_subcommand("demo", "a short tour on a fresh temporary device");
    world.attach(app);
}

std::string CommandLine::verb() const {
    if (deviceInit->parsed()) return "device init";
    if (world.parsed()) return world.verb();
    if (backupShow->parsed()) return "backup show";
    if (radio->parsed()) return "radio " + request.action;
    const auto chosen = app.get_subcommands();
    return chosen.empty() ? std::string() : chosen.front()->get_name();
}

bool CommandLine::changesDevice() const {
    for (const CLI::App* verb : {connect, add, activate, remove, radio, exportVerb, importVerb})
        if (verb->parsed()) return true;
    return power->parsed() && !request.power.empty();
}

KeySource CommandLine::keySource() const {
    KeySource source;
    for (const CLI::Option* option : keyOptions_)
        if (option->count() > 0) source.option = request.key;
    for (const CLI::Option* option : keyFileOptions_)
        if (option->count() > 0) source.file = request.keyFile;
    return source;
}

WaitSetting CommandLine::wait() const {
    WaitSetting wait;
    wait.enabled = !request.noWait;
    if (!request.waitSeconds.empty()) wait.milliseconds = Milliseconds(request.waitSeconds);
    return wait;
}

VerbTable CommandLine::table() const {
    VerbTable table;
    for (const CLI::App* verb : app.get_subcommands([](const CLI::App*) { return true; })) table.verbs.push_back(verb->get_name());
    table.subVerbs = {{"device", {"init"}}, {"backup", {"show"}}, {"radio", {"on", "off", "reconnect"}},
                      {"world", WorldVerbs::names()}};
    const auto longNames = [](const CLI::App* app, std::vector<std::string>& names) {
        for (const CLI::Option* option : app->get_options())
            for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
    };
    for (const CLI::App* verb : app.get_subcommands([](const CLI::App*) { return true; })) {
        const auto sub = verb->get_subcommands([](const CLI::App*) { return true; });
        for (const CLI::App* each : sub.empty() ? std::vector<const CLI::App*>{verb} : std::vector<const CLI::App*>(sub.begin(), sub.end())) {
            std::vector<std::string>& names =
                table.options[each == verb ? verb->get_name() : verb->get_name() + " " + each->get_name()];
            longNames(&app, names);
            longNames(each, names);
        }
    }
    table.optionsWithValue = {"--device", "--security", "--key", "--key-file", "--wait", "--ssid",
                              "--ip",     "--mask",     "--gateway", "--dns", "--wins", "--code-page",
                              "--bssid",  "--lease"};
    return table;
}

}  // namespace znwlan_cli
