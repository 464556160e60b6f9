/*
 * Turns an outcome or a refusal into output and hands back the exit status for the caller to
 * return. With JSON asked for, one object goes to standard output on success and failure alike.
 * Otherwise answers go to standard output, while errors, hints and timing go to standard error, so
 * a pipe receives only the answer. AddCommon writes the fields both kinds of JSON share.
 */
#include "report.h"

#include <cstdio>
#include <iostream>

#include "result_names.h"
#include "terminal_text.h"

namespace znwlan_cli {
namespace {

// Milliseconds become seconds with three decimals: 1500 gives "1.500".
std::string Took(const std::string& verb, uint64_t deviceMs) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", double(deviceMs) / 1000.0);
    return "(" + verb + " took " + seconds + " s of device time)";
}

// The error appears only on failure, but a hint is written whenever there is one, even on success.
// An empty verb becomes null, so the key is present either way.
void AddCommon(nlohmann::json& out, const std::string& verb, ExitStatus status, const std::string& error,
               const std::string& hint, const Warnings& warnings) {
    out["verb"] = verb.empty() ? nlohmann::json(nullptr) : nlohmann::json(verb);
    out["ok"] = status == ExitStatus::Success;
    out["exitStatus"] = Code(status);
    if (status != ExitStatus::Success) out["error"] = error;
    if (!hint.empty()) out["hint"] = hint;
    if (!warnings.all().empty()) out["warnings"] = warnings.all();
}

std::string DidYouMean(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return "did you mean " + text + "?";
}

}  // namespace

// Writes everything on one line. Invalid UTF-8 is replaced with U+FFFD; the library's default
// handler would throw on it instead.
std::string Dump(const nlohmann::json& object) { return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

nlohmann::json ReportObject(const std::string& verb, const Outcome& outcome, uint64_t deviceMs, const Warnings& warnings) {
    // The verb's data is copied first, so the common fields win if it holds a key of the same
    // name.
    nlohmann::json out = outcome.data;
    AddCommon(out, verb, outcome.status, outcome.error, outcome.hint, warnings);
    out["deviceTimeMs"] = deviceMs;
    if (outcome.result) {
        out["result"] = *outcome.result;
        out["resultName"] = outcome.truthValue ? TruthName(*outcome.result) : ResultName(*outcome.result);
    }
    return out;
}

int Report(const std::string& verb, const Outcome& outcome, uint64_t deviceMs, const Options& options,
           const Warnings& warnings) {
    if (options.json) {
        std::cout << Dump(ReportObject(verb, outcome, deviceMs, warnings)) << std::endl;
        return Code(outcome.status);
    }
    if (outcome.succeeded()) {
        // --quiet drops the text of a success only; the errors below are printed regardless.
        if (!outcome.text.empty() && !options.quiet) std::cout << ShownLines(outcome.text) << std::endl;
    } else {
        std::cerr << "zn-wlan " << verb << ": " << ShownLines(outcome.error) << "\n";
        if (!outcome.text.empty()) std::cerr << ShownLines(outcome.text) << "\n";
        if (!outcome.hint.empty()) std::cerr << "Run: " << ShownLines(outcome.hint) << "\n";
        std::cerr << std::flush;
    }
    // --quiet wins over --verbose when both are given.
    if (options.verbose && !options.quiet) std::cerr << Took(verb, deviceMs) << std::endl;
    return Code(outcome.status);
}

// No export has run at this point, so the JSON carries no device time or result.
int ReportRefusal(const std::string& verb, const Refusal& refusal, const Options& options, const Warnings& warnings) {
    if (options.json) {
        nlohmann::json out = nlohmann::json::object();
        AddCommon(out, verb, refusal.status, refusal.error, refusal.hint, warnings);
        if (!refusal.didYouMean.empty()) out["didYouMean"] = refusal.didYouMean;
        std::cout << Dump(out) << std::endl;
        return Code(refusal.status);
    }
    // An empty verb leaves no gap: the line then starts "zn-wlan: ". Suggestions follow on the
    // same line, before the line break.
    std::cerr << "zn-wlan" << (verb.empty() ? "" : " " + verb) << ": " << ShownLines(refusal.error);
    if (!refusal.didYouMean.empty()) std::cerr << "; " << Shown(DidYouMean(refusal.didYouMean));
    std::cerr << "\n";
    if (!refusal.hint.empty()) std::cerr << "Run: " << ShownLines(refusal.hint) << "\n";
    std::cerr << std::flush;
    return Code(refusal.status);
}

}  // namespace znwlan_cli
