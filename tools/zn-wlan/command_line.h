// zn-wlan's command line: its verbs and options, each argument with the check it must pass
// before anything runs.
#pragma once

#include <string>

#include <CLI/CLI.hpp>

#include "key_input.h"
#include "outcome.h"
#include "usage.h"
#include "verbs.h"
#include "verbs_world.h"

namespace znwlan_cli {

struct Request {
    std::string deviceOption;
    Options options;
    std::string initDir;
    uint32_t codePage = 1252;
    std::string name, ssid, security = "open", action;
    std::string key, keyFile;
    AddressSetting address;
    std::string dns, wins;
    std::string power;
    std::string waitSeconds;
    bool noWait = false;
    bool noPowerCycle = false;
    bool keep = false;
};

class CommandLine {
public:
    CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    CLI::App app{"zn-wlan: the handheld's wireless LAN library from the command line, on a simulated handheld", "zn-wlan"};
    Request request;  // the parsed values land here

    CLI::App *deviceInit, *demo, *connect, *add, *activate, *current, *list, *show, *remove, *status, *radio, *power,
        *exportVerb, *importVerb, *backupShow, *disconnect, *monitor;
    WorldVerbs world;

    // The verb as a person names it: "connect", "radio on", "backup show".
    std::string verb() const;
    bool takesKey() const { return connect->parsed() || add->parsed(); }
    KeySource keySource() const;
    // True for the verbs that change the device: the others only look.
    bool changesDevice() const;
    WaitSetting wait() const;
    VerbTable table() const;

private:
    std::vector<CLI::Option*> keyOptions_, keyFileOptions_;
};

}  // namespace znwlan_cli
