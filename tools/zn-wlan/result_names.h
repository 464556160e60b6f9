// What each result of the library means, in words for a person.
#pragma once

#include <cstdint>
#include <string>

namespace znwlan_cli {

std::string ResultName(int32_t result);
std::string ResultMeaning(int32_t result);
// The truth-value results of Init, Close, SetPower and GetPower.
std::string TruthName(int32_t result);
// "RADIO_BAD_NAME (2): no profile has that name, ...", for the result of a gated export or
// of a truth-value one.
std::string ResultLine(int32_t result, bool truthValue);

}  // namespace znwlan_cli
