// The checks every argument passes before any export runs, each with a message that names
// what the argument takes. A refused argument leaves the device as it was: the tool stops
// before the library is even initialised.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "deviceadmin/device_admin.h"

namespace znwlan_cli {

// The security kinds a profile can be given here, by the names people know them by.
inline const std::vector<std::string> kSecurityNames = {"open", "wep", "wpa-psk", "wpa2-psk"};
// One of a short list of names (security kinds, radio actions): exact in any case, or the
// start of one name only ("wpa2" for wpa2-psk); the text becomes that name. An unknown or
// ambiguous one is refused with the names it may mean ("psk": wpa-psk or wpa2-psk).
CLI::Validator NamedChoice(const std::vector<std::string>& names);
// The interface's security code of one of kSecurityNames.
int32_t SecurityCode(const std::string& name);

// Validators for CLI11: each returns what is wrong, or nothing.
CLI::Validator Ipv4Address();
CLI::Validator SubnetMask();
CLI::Validator AddressPair();  // one or two addresses, A or A,B
CLI::Validator ProfileName();  // a profile name or an SSID: 1 to 32 printable characters of UTF-8
CLI::Validator PowerValue();   // a 32-bit value in decimal, no sign, no wrap
CLI::Validator Seconds();        // 0 to 3600, in decimal with at most three decimals
CLI::Validator AnsiCodePage();  // one of the code pages a simulated handheld can have
CLI::Validator FolderName();    // a folder's path: not empty, which names no folder

std::vector<std::string> SplitPair(const std::string& text);
uint32_t PowerNumber(const std::string& checked);
uint32_t Milliseconds(const std::string& checkedSeconds);

// What is wrong with a key for the security kind, or nothing. `add` fills a record with
// room for 33 characters of key; `connect` takes a pre-shared key of any valid length.
std::string KeyProblem(const std::string& security, const std::string& key, bool addRecord);

// What is wrong with a name or SSID for the session's code page, or nothing.
std::string CodePageProblem(const deviceadmin::Session& session, const std::string& argument, const std::string& utf8);

}  // namespace znwlan_cli
