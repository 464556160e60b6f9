// What each result of the library means, in words for a person.
#pragma once

#include <cstdint>
#include <string>

namespace znwlan_cli {

std::string ResultName(int32_t result);
std::string ResultMeaning(int32_t result);
// The truth-value results of Init, Close, SetPower and GetPower.
std::string TruthName(int32_t result);

}  // namespace znwlan_cli
