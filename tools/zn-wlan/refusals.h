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

// The most profiles the radio keeps.
inline constexpr std::size_t kMostProfiles = 20;

// Each mends the error and hint of a refused outcome of its verb for the case at hand, and
// leaves any other outcome as it is.
void ExplainAddRefusal(Outcome& outcome, const std::string& name);
void ExplainActivateRefusal(Outcome& outcome, const std::string& name);
void ExplainDeleteRefusal(Outcome& outcome, const std::string& name);

}  // namespace znwlan_cli
