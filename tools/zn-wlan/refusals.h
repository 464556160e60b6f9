// The library answers a refused name with one result for several cases (RADIO_BAD_NAME: no
// such profile, a blank name or one already taken; RADIO_FAIL: among others a full list).
// The tool can tell them apart from the profile list the exports give, and says which one it
// was and what to do.
#pragma once

#include <string>
#include <vector>

#include "outcome.h"

namespace znwlan_cli {

// The profiles' names in list order, and the active one ("ThirdPartyConfig" for none), as
// ZNAPIWLAN_GetAllConfigName and ZNAPIWLAN_GetCurrentConfig give them.
std::vector<std::string> ProfileNames();
std::string ActiveProfileName();

// The name that activates the radio's own settings instead of a profile.
inline constexpr const char* kThirdPartyConfig = "ThirdPartyConfig";

// The most profiles the radio keeps.
inline constexpr std::size_t kMostProfiles = 20;

// Each mends the error and hint of a refused outcome of its verb for the case at hand, and
// leaves any other outcome as it is.
void ExplainAddRefusal(Outcome& outcome, const std::string& name);
void ExplainConnectRefusal(Outcome& outcome, const std::string& ssid);
void ExplainActivateRefusal(Outcome& outcome, const std::string& name);
void ExplainDeleteRefusal(Outcome& outcome, const std::string& name);

// The names a person may have meant by typed: the same but for case first, then the nearest
// by spelling.
std::vector<std::string> NamesLike(const std::string& typed, const std::vector<std::string>& names);
// A refused outcome for a name the list does not hold: "no profile is named X", with the
// names it may have meant (didYouMean) and the command of the one, or the list.
void SayNoProfileNamed(Outcome& outcome, const std::string& verb, const std::string& typed,
                       const std::vector<std::string>& names);

}  // namespace znwlan_cli
