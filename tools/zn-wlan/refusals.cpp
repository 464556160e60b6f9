/*
 * Rewords a refusal after the library has answered. The Explain functions look at the raw result,
 * read the profile list where that result leaves several cases open, and put a more exact error
 * and hint in place through Say; the result and exit status stay as they were. SayNoProfileNamed
 * instead builds a whole refusal, status included, without needing a library result. Nothing is
 * cached here: ProfileNames asks the library on every call, so the answer reflects the list as it
 * stands after the refusal.
 */
#include "refusals.h"

#include <algorithm>

#include "ZN_WLanAPI.h"
#include "device_text.h"
#include "result_names.h"
#include "terminal_text.h"
#include "usage.h"
#include "verbs.h"

namespace znwlan_cli {
namespace {

bool Listed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// An empty name counts as blank too, since the search then finds nothing; a tab does not count as
// a space.
bool Blank(const std::string& name) { return name.find_first_not_of(' ') == std::string::npos; }

// Reads outcome.result without testing it, so a result must be set before the call. Both error and
// hint are replaced, and an empty hint clears the earlier one.
void Say(Outcome& outcome, const std::string& what, const std::string& hint) {
    outcome.error = ResultName(*outcome.result) + " (" + std::to_string(*outcome.result) + "): " + what;
    outcome.hint = hint;
}

bool Reserved(const std::string& name) { return name == kThirdPartyConfig || name == "GlobalConfig"; }

void SayReserved(Outcome& outcome, const std::string& name, const std::string& what) {
    Say(outcome, name + " is a name the radio keeps for its own settings, so no " + what + " may take it; choose another", "");
}

// The library refuses a profile beyond the radio's 20 with its general failure.
bool SayFullList(Outcome& outcome) {
    // ProfileNames stops at kMostProfiles, so a full list gives exactly 20 names; with 19 the
    // failure has another cause and the outcome keeps its own words. An outcome without a result
    // compares unequal to RADIO_FAIL and also leaves here, before Say reads it.
    if (outcome.result != RADIO_FAIL || ProfileNames().size() < kMostProfiles) return false;
    Say(outcome, "the list holds " + std::to_string(kMostProfiles) +
                     " profiles, the most the radio keeps: delete one that is no longer needed (zn-wlan delete NAME)",
        "zn-wlan list");
    return true;
}

}  // namespace

std::vector<std::string> ProfileNames() {
    int32_t count = 0;
    ConfigNameList names{};
    std::vector<std::string> listed;
    // A failed call gives an empty list, which callers cannot tell from a radio without profiles.
    if (ZNAPIWLAN_GetAllConfigName(&count, &names) != RADIO_SUCCESS) return listed;
    // The second bound keeps the index within the first 20 entries even if the library reports a
    // larger count.
    for (int32_t i = 0; i < count && i < int32_t(kMostProfiles); ++i) listed.push_back(FromWide(names.names[i]));
    return listed;
}

std::string ActiveProfileName() {
    int32_t index = 0;
    char16_t name[33] = {};
    // Empty means the call failed; having no active profile is reported by a name instead.
    if (ZNAPIWLAN_GetCurrentConfig(&index, name) != RADIO_SUCCESS) return {};
    return FromWide(name);
}

void ExplainConnectRefusal(Outcome& outcome, const std::string& ssid) {
    if (outcome.succeeded() || !outcome.result) return;
    if (Reserved(ssid)) SayReserved(outcome, ssid, "profile (connect names it after the SSID)");
    else if (!Listed(ProfileNames(), ssid)) SayFullList(outcome);
}

void ExplainAddRefusal(Outcome& outcome, const std::string& name) {
    if (outcome.succeeded()) return;
    // Reserved names are tested before the result, because the name alone settles the reason
    // whichever code came back.
    if (Reserved(name)) {
        SayReserved(outcome, name, "profile");
    } else if (outcome.result == RADIO_BAD_NAME) {
        if (Blank(name))
            Say(outcome, "a profile's name needs a character other than a space", "");
        else if (Listed(ProfileNames(), name))
            Say(outcome, "a profile named " + name + " is already stored: delete it first to add it anew, or choose another name",
                "zn-wlan show " + ShellWord(name));
    } else {
        SayFullList(outcome);
    }
}

void ExplainActivateRefusal(Outcome& outcome, const std::string& name) {
    if (outcome.result != RADIO_BAD_NAME || Listed(ProfileNames(), name)) return;
    Say(outcome, "no profile is named " + name, "zn-wlan list");
}

// Returns the names as stored, not in their displayed form. Typing "office" when "Office" and
// "OFFICE" are stored gives both, and the spelling search runs only when no name matches this way.
std::vector<std::string> NamesLike(const std::string& typed, const std::vector<std::string>& names) {
    const auto folded = [](std::string text) {
        // Folds ASCII letters only; bytes of other characters pass unchanged, so an accented
        // capital does not match its small letter here.
        for (char& c : text)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        return text;
    };
    std::vector<std::string> like;
    for (const std::string& name : names)
        if (folded(Shown(name)) == folded(typed)) like.push_back(name);
    if (!like.empty()) return like;
    return Nearest(typed, names);
}

void SayNoProfileNamed(Outcome& outcome, const std::string& verb, const std::string& typed,
                       const std::vector<std::string>& names) {
    outcome.status = ExitStatus::Refused;
    outcome.error = "no profile is named " + typed;
    outcome.hint = "zn-wlan list";
    const std::vector<std::string> like = NamesLike(typed, names);
    if (!like.empty()) {
        std::string listed;
        // Three names read "A, B or C": the first gets no separator, the last " or ", those
        // between a comma.
        for (std::size_t i = 0; i < like.size(); ++i)
            listed += (i == 0 ? "" : i + 1 == like.size() ? " or " : ", ") + Shown(like[i]);
        outcome.error += "; did you mean " + listed + "?";
        // Only a single candidate gives a command to run; with several the hint stays at the list,
        // so that the person chooses.
        if (like.size() == 1) outcome.hint = "zn-wlan " + verb + " " + ShellWord(Shown(like[0]));
        outcome.data["didYouMean"] = like;
    }
}

void ExplainDeleteRefusal(Outcome& outcome, const std::string& name) {
    if (outcome.result != RADIO_BAD_NAME) return;
    const std::vector<std::string> names = ProfileNames();
    if (!Listed(names, name)) {
        Say(outcome, "no profile is named " + name, "zn-wlan list");
        // A delete command is suggested only when one name alone comes close, since running it on
        // the wrong profile loses that profile.
        if (const std::vector<std::string> like = NamesLike(name, names); like.size() == 1) {
            outcome.error += "; did you mean " + Shown(like[0]) + "?";
            outcome.hint = "zn-wlan delete " + ShellWord(Shown(like[0]));
        }
        return;
    }
    // The library falls back to the profile "Default" before it deletes the active one.
    std::string other = "ThirdPartyConfig";
    // Takes the first other profile in list order: with Home and Office stored, a refused delete
    // of Home suggests activating Office first. If Home is the only one, ThirdPartyConfig stays as
    // the name to activate.
    for (const std::string& listed : names)
        if (listed != name) {
            other = listed;
            break;
        }
    Say(outcome,
        name + " is the active profile, and no profile named \"Default\" can take its place; make another profile "
               "active first",
        "zn-wlan activate " + ShellWord(other) + " && zn-wlan delete " + ShellWord(name));
}

}  // namespace znwlan_cli
