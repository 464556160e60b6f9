// What one verb did: the export's raw result, and what to show a person or a program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "exit_status.h"

namespace znwlan_cli {

struct Outcome {
    std::optional<int32_t> result;  // the raw result of the verb's last export, when one decides it
    bool truthValue = false;        // Init/Close/SetPower/GetPower style: 1 success, 0 failure
    ExitStatus status = ExitStatus::Success;
    // For a person: on success the answer; on failure what follows the error (the
    // connection as the radio reports it, for instance).
    std::string text;
    std::string error;  // on failure: what went wrong, in words
    std::string hint;   // a command that completes or mends it
    nlohmann::json data = nlohmann::json::object();

    bool succeeded() const { return status == ExitStatus::Success; }
};

// The outcome of one export: success, or Refused with the result's name and meaning.
Outcome FromResult(int32_t result, std::string successText, bool truthValue = false);

struct Options {
    bool json = false;
    bool verbose = false;
    bool quiet = false;  // only errors: no answer on success, no warnings, no progress
    bool showSecrets = false;
};

// How long connect, activate and radio on|reconnect wait for the radio, on the device's clock.
struct WaitSetting {
    bool enabled = true;
    uint32_t milliseconds = 15000;
};

// Warnings for the person running the command: each goes to standard error when it arises,
// and into the verb's JSON object.
class Warnings {
public:
    void add(const std::string& text);
    // --quiet: warnings still go into the JSON object, but no longer to standard error.
    void silence() { quiet_ = true; }
    const std::vector<std::string>& all() const { return all_; }

private:
    std::vector<std::string> all_;
    bool quiet_ = false;
};

std::string MacText(const uint8_t* mac);
std::string IpText(const uint8_t* ip);

}  // namespace znwlan_cli
