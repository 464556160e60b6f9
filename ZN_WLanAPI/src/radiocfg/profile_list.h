// The driver's numbered list of profiles: contiguous from Config01, at most 20, no two with
// the same ConfigName; "ActiveConfig" names the one the driver applies, 0 standing for the
// ThirdPartyConfig settings.
#pragma once

#include "ZN_WLanAPI_stdint.h"
#include "radiocfg/radio_config.h"
#include "radiocfg/result_codes.h"

namespace znwlan {

const int32_t kProfileNotFound = -1;
const int32_t kProfileNameUnusable = -2;

// A stored "NumConfigs" as a number of profiles, read the same way for the driver's list and
// for the static IP keys: signed, none below 0, and at most the 20 a list holds.
int32_t ProfileCountOf(int32_t stored);

// 1 to 20 for a stored profile, 0 for "ThirdPartyConfig", kProfileNotFound or kProfileNameUnusable.
int32_t FindRadioConfig(const char* name);
bool ValidateRadioConfig(const RadioConfig* record);
// Always RADIO_SUCCESS. Either pointer may be null; name needs 33 bytes.
RadioResult GetActiveRadioConfig(int32_t* index, char* name);
RadioResult UpdateRadioConfig(const char* name, const RadioConfig* record);
RadioResult DeleteRadioConfig(const char* name);
RadioResult GetRadioConfigCount(int32_t* count);
RadioResult ActivateRadioConfig(const char* name);
RadioResult AddRadioConfig(const RadioConfig* record);
// Fills records 1 to count of profiles[20] in list order; the caller clears the array.
RadioResult ListRadioConfigs(RadioConfig* profiles, int32_t* count);
RadioResult ReplaceRadioConfigs(int32_t count, const RadioConfig* profiles);

}  // namespace znwlan
