/*
 * Gives words for the library's numeric results. ResultName and ResultMeaning search one shared
 * table and fall back to fixed text for a code it lacks, so callers always get something
 * printable. TruthName serves exports that answer with a truth value, and ResultLine joins name,
 * number and meaning.
 */
#include "result_names.h"

#include "ZN_WLanAPI.h"

namespace znwlan_cli {
namespace {

struct Entry {
    int32_t code;
    const char* name;
    const char* meaning;
};

// Name and meaning sit in one entry, so a code added here is known to both lookups at once.
constexpr Entry kResults[] = {
    {RADIO_SUCCESS, "RADIO_SUCCESS", "done"},
    {RADIO_FAIL, "RADIO_FAIL",
     "the call failed: a value or file could not be read or written, the list is full, a required argument is "
     "missing, or the driver refused"},
    {RADIO_BAD_NAME, "RADIO_BAD_NAME", "no profile has that name, or the name is blank or already taken"},
    {RADIO_BAD_CONFIG, "RADIO_BAD_CONFIG", "the profile or settings do not pass their checks"},
    {RADIO_DELETE_REFUSED, "RADIO_DELETE_REFUSED", "the active profile may not be deleted"},
    {RADIO_POWER_CYCLE_NEEDED, "RADIO_POWER_CYCLE_NEEDED",
     "the profile is active, but the radio must be power-cycled to apply the change"},
    {RADIO_BAD_PARAMETER, "RADIO_BAD_PARAMETER", "a key slot, key kind or key text is out of range"},
    {RADIO_EAP_IN_USE, "RADIO_EAP_IN_USE", "the profile uses an EAP method, so a static key cannot be set"},
    {RADIO_WRONG_WEP_TYPE, "RADIO_WRONG_WEP_TYPE", "the key does not fit the profile's security type"},
    {MODULE_NOT_SUPPORTED, "MODULE_NOT_SUPPORTED", "the fitted radio module is not one this library serves"},
};

}  // namespace

std::string ResultName(int32_t result) {
    for (const Entry& e : kResults)
        if (e.code == result) return e.name;
    return "UNKNOWN_RESULT";
}

std::string ResultMeaning(int32_t result) {
    for (const Entry& e : kResults)
        if (e.code == result) return e.meaning;
    return "the library returned a result it does not document";
}

// Only 1 counts as TRUE; any other value, such as 2 or -1, reads FALSE.
std::string TruthName(int32_t result) { return result == 1 ? "TRUE" : "FALSE"; }

std::string ResultLine(int32_t result, bool truthValue) {
    const std::string name = truthValue ? TruthName(result) : ResultName(result);
    // The table describes result codes, not truth values, so these get one fixed meaning: 0 gives
    // "FALSE (0): the call failed".
    const std::string meaning = truthValue ? std::string("the call failed") : ResultMeaning(result);
    return name + " (" + std::to_string(result) + "): " + meaning;
}

}  // namespace znwlan_cli
