// What a command line asked for, every verb's arguments in one place: the parser writes each
// value where its verb's entry says, and the verb's handler reads the ones it takes.
#pragma once

#include <string>
#include <vector>

#include "outcome.h"

namespace znwlan_cli {

struct Request {
    std::string deviceOption;
    bool json = false, verbose = false, quiet = false, showSecrets = false;
    bool helpJson = false;
    std::vector<std::string> helpWords;  // help [VERB...]
    std::string initDir, codePage;
    std::string name, ssid, newSsid, security;
    std::string key, keyFile;
    std::string ip, mask, gateway, dns, wins;
    std::string bssid, lease;
    std::string power;
    std::string waitSeconds;
    bool dhcp = false, noDhcp = false;
    bool noWait = false;
    bool noPowerCycle = false;
    bool keep = false;

    Options options() const {
        Options options;
        options.json = json;
        options.verbose = verbose;
        options.quiet = quiet;
        options.showSecrets = showSecrets;
        return options;
    }
};

}  // namespace znwlan_cli
