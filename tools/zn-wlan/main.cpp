// zn-wlan: the library's exports from the command line, on a simulated handheld.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "ZN_WLanAPI.h"
#include "demo.h"
#include "device_session.h"
#include "report.h"
#include "verbs.h"

using namespace znwlan_cli;

namespace {

// A key given as "-" comes from standard input, so it stays out of the shell's history and
// the process list. Nothing on standard input is no key at all, not an empty one.
bool ReadKey(std::string& key) {
    if (key != "-") return true;
    if (!std::getline(std::cin, key)) return false;
    if (!key.empty() && key.back() == '\r') key.pop_back();
    return true;
}

std::vector<std::string> SplitPair(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(text.substr(start, comma - start));
    if (!text.empty()) parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"zn-wlan: the handheld's wireless LAN library on a simulated handheld"};
    app.require_subcommand(1);
    app.fallthrough();  // --device and --json may stand after the verb too
    app.footer("Exit status: 0 when the verb succeeded; 1 when the library's export failed (its result's name and a\n"
               "sentence go to standard error); 2 when the tool could not run the verb (a device folder it refused,\n"
               "a security name or key it cannot use); other values for a command line it cannot read.");
    std::string deviceDir;
    Options options;
    app.add_option("--device", deviceDir, "device folder (default: $ZN_WLAN_DEVICE, else the built-in device)");
    app.add_flag("--json", options.json, "print one JSON object");

    auto* device = app.add_subcommand("device", "make a device folder");
    std::string initDir;
    auto* init = device->add_subcommand("init", "make a fresh simulated handheld in DIR");
    init->add_option("DIR", initDir)->required();
    device->require_subcommand(1);

    std::string ssid, key, securityText = "open", name, action;
    auto* connect = app.add_subcommand("connect", "connect to an access point in one call");
    connect->add_option("SSID", ssid)->required();
    connect->add_option("--security", securityText, "open, wep, wpa-psk, wpa2-psk or the security code");
    auto* connectKey = connect->add_option("--key", key, "the key; - reads it from standard input");

    AddressSetting address;
    std::string dns, wins;
    auto* add = app.add_subcommand("add", "add a profile with its IPv4 setting");
    add->add_option("NAME", name)->required();
    add->add_option("--ssid", ssid)->required();
    add->add_option("--security", securityText, "open, wep, wpa-psk, wpa2-psk or the security code");
    auto* addKey = add->add_option("--key", key, "the key; - reads it from standard input");
    auto* dhcp = add->add_flag("--dhcp", "use DHCP (the default)");
    auto* ip = add->add_option("--ip", address.ip, "static IPv4 address");
    add->add_option("--mask", address.mask, "subnet mask")->needs(ip);
    add->add_option("--gateway", address.gateway, "default gateway")->needs(ip);
    add->add_option("--dns", dns, "DNS servers A[,B]")->needs(ip);
    add->add_option("--wins", wins, "WINS servers A[,B]")->needs(ip);
    dhcp->excludes(ip);

    auto* activate = app.add_subcommand("activate", "make a profile the active one");
    activate->add_option("NAME", name)->required();
    auto* current = app.add_subcommand("current", "show the active profile");
    auto* list = app.add_subcommand("list", "list the profiles");
    auto* remove = app.add_subcommand("delete", "delete a profile");
    remove->add_option("NAME", name)->required();
    auto* status = app.add_subcommand("status", "show the connection");
    auto* radio = app.add_subcommand("radio", "switch the radio");
    radio->add_option("ACTION", action)->required()->check(CLI::IsMember({"on", "off", "reconnect"}));
    std::optional<uint32_t> powerValue;
    auto* power = app.add_subcommand("power", "show or set the wireless power setting");
    power->add_option("VALUE", powerValue);
    auto* exportVerb = app.add_subcommand("export", "save the configuration to the backup files");
    auto* importVerb = app.add_subcommand("import", "restore the configuration from the backup files");
    auto* backup = app.add_subcommand("backup", "the backup files");
    auto* show = backup->add_subcommand("show", "decode both backup files");
    show->add_flag("--show-secrets", options.showSecrets, "also show keys and the administrator password");
    backup->require_subcommand(1);
    auto* demo = app.add_subcommand("demo", "a short tour on a fresh temporary device");

    CLI11_PARSE(app, argc, argv);

    if (init->parsed()) return InitFolderVerb(initDir, options);
    if (demo->parsed()) return RunDemo(options);

    std::string verb = app.get_subcommands().front()->get_name();
    if (radio->parsed()) verb = "radio " + action;
    if (show->parsed()) verb = "backup show";

    const std::optional<int32_t> security = SecurityCode(securityText);
    if (!security) return ReportRefusal(verb, "unknown security '" + securityText + "' (open, wep, wpa-psk, wpa2-psk or a code)", options);
    const bool keyGiven = connectKey->count() > 0 || addKey->count() > 0;
    if (keyGiven && !ReadKey(key)) return ReportRefusal(verb, "--key -: no key on standard input", options);
    const std::optional<std::string> givenKey = keyGiven ? std::optional<std::string>(key) : std::nullopt;

    if (deviceDir.empty())
        if (const char* env = std::getenv("ZN_WLAN_DEVICE")) deviceDir = env;
    std::string error;
    auto session = DeviceSession::Open(deviceDir, &error);
    if (!session) return ReportRefusal(verb, error, options);
    // A module the library does not serve leaves the gate closed; the verb's export then
    // answers MODULE_NOT_SUPPORTED itself.
    ZNAPIWLAN_Init();

    const uint64_t started = session->device().clock.now();
    Outcome outcome;
    {
        ProgressLine progress(session->device(), options.json ? false : ::isatty(STDERR_FILENO) != 0);
        if (connect->parsed()) {
            outcome = Connect(ssid, *security, givenKey);
        } else if (add->parsed()) {
            address.dhcp = address.ip.empty();
            address.dns = SplitPair(dns);
            address.wins = SplitPair(wins);
            outcome = Add(name, ssid, *security, givenKey, address);
        } else if (activate->parsed()) {
            outcome = Activate(name);
        } else if (current->parsed()) {
            outcome = Current();
        } else if (list->parsed()) {
            outcome = List();
        } else if (remove->parsed()) {
            outcome = Delete(name);
        } else if (status->parsed()) {
            // Reads the device beside the export: under the folder's lock, as one look.
            if (!session->look([&](sim::Device& device) { outcome = Status(device); }, &error))
                return ReportRefusal(verb, error, options);
        } else if (radio->parsed()) {
            outcome = Radio(action);
        } else if (power->parsed()) {
            outcome = Power(powerValue);
        } else if (exportVerb->parsed()) {
            outcome = Export();
        } else if (importVerb->parsed()) {
            outcome = Import();
        } else if (show->parsed()) {
            if (!session->look([&](sim::Device& device) { outcome = BackupShow(device, options); }, &error))
                return ReportRefusal(verb, error, options);
        }
    }
    const uint64_t took = session->device().clock.now() - started;
    // An export that could not use the folder failed; the fault is what a person needs to hear.
    if (!session->fault().empty()) return ReportRefusal(verb, session->fault(), options);
    return Report(verb, outcome, took, options);
}
