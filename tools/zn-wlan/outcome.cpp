/*
 * Makes an Outcome from an export's raw result, collects warnings and formats addresses as text.
 */
#include "outcome.h"

#include <cstdio>
#include <iostream>

#include "result_names.h"
#include "terminal_text.h"

namespace znwlan_cli {

Outcome FromResult(int32_t result, std::string successText, bool truthValue) {
    Outcome outcome;
    outcome.result = result;
    outcome.truthValue = truthValue;
    // With truthValue, any result but 1 is refused, not just 0.
    const bool done = truthValue ? result == 1 : result == 0;
    if (done) {
        outcome.text = std::move(successText);
    } else {
        outcome.status = ExitStatus::Refused;
        outcome.error = ResultLine(result, truthValue);
    }
    return outcome;
}

void Warnings::add(const std::string& text) {
    // Only the printed copy passes through ShownLines; the list keeps the text as given.
    if (!quiet_) std::cerr << "zn-wlan: warning: " << ShownLines(text) << std::endl;
    all_.push_back(text);
}

std::string MacText(const uint8_t* mac) {
    // Six pairs of digits, five colons and the terminator: 12 + 5 + 1.
    char text[18];
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
}

std::string IpText(const uint8_t* ip) {
    // The longest text, four numbers of three digits with three dots, takes 15 characters and the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", ip[0], ip[1], ip[2], ip[3]);
    return text;
}

}  // namespace znwlan_cli
