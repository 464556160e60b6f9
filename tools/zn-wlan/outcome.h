// What one verb did: the export's raw result, and what to show a person or a program.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "sim/device.h"

namespace znwlan_cli {

struct Outcome {
    int32_t result = 0;         // the export's raw result
    bool truthValue = false;    // Init/Close/SetPower/GetPower style: 1 success, 0 failure
    std::string text;           // the short human answer
    std::string why;            // on failure, said in place of the result's usual meaning
    nlohmann::json data = nlohmann::json::object();

    bool succeeded() const { return truthValue ? result == 1 : result == 0; }
};

struct Options {
    bool json = false;
    bool showSecrets = false;
};

// Wide text of the interface from the command line's UTF-8, and back.
std::u16string Wide(const std::string& utf8);
std::string Narrow(const char16_t* wide);
std::string MacText(const uint8_t* mac);
std::string IpText(const uint8_t* ip);

}  // namespace znwlan_cli
