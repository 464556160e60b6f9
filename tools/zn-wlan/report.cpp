#include "report.h"

#include <cstdio>
#include <iostream>

#include "result_names.h"

namespace znwlan_cli {
namespace {

std::string Name(const Outcome& outcome) {
    return outcome.truthValue ? TruthName(outcome.result) : ResultName(outcome.result);
}

std::string Meaning(const Outcome& outcome) {
    if (outcome.succeeded()) return "done";
    if (!outcome.why.empty()) return outcome.why;
    return outcome.truthValue ? "the call failed" : ResultMeaning(outcome.result);
}

std::string Took(const std::string& verb, uint64_t deviceMs) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", double(deviceMs) / 1000.0);
    return "(" + verb + " took " + seconds + " s of device time)";
}

}  // namespace

nlohmann::json ReportObject(const std::string& verb, const Outcome& outcome, uint64_t deviceMs) {
    nlohmann::json out = outcome.data;
    out["verb"] = verb;
    out["result"] = outcome.result;
    out["resultName"] = Name(outcome);
    out["ok"] = outcome.succeeded();
    out["meaning"] = Meaning(outcome);
    out["deviceTimeMs"] = deviceMs;
    return out;
}

int Report(const std::string& verb, const Outcome& outcome, uint64_t deviceMs, const Options& options) {
    if (options.json) {
        std::cout << ReportObject(verb, outcome, deviceMs).dump() << std::endl;
    } else if (outcome.succeeded()) {
        if (!outcome.text.empty()) std::cout << outcome.text << "\n";
        std::cout << Took(verb, deviceMs) << std::endl;
    } else {
        std::cerr << "zn-wlan " << verb << ": " << Name(outcome) << " (" << outcome.result << "): " << Meaning(outcome)
                  << "\n"
                  << Took(verb, deviceMs) << std::endl;
    }
    return outcome.succeeded() ? 0 : 1;
}

int ReportRefusal(const std::string& verb, const std::string& why, const Options& options) {
    if (options.json) std::cout << nlohmann::json{{"verb", verb}, {"ok", false}, {"error", why}}.dump() << std::endl;
    else std::cerr << "zn-wlan " << verb << ": " << why << std::endl;
    return 2;
}

}  // namespace znwlan_cli
