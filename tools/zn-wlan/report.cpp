#include "report.h"

#include <cstdio>
#include <iostream>

#include "result_names.h"

namespace znwlan_cli {

int Report(const std::string& verb, const Outcome& outcome, uint64_t deviceMs, const Options& options) {
    const std::string name = outcome.truthValue ? TruthName(outcome.result) : ResultName(outcome.result);
    if (options.json) {
        nlohmann::json out = outcome.data;
        out["verb"] = verb;
        out["result"] = outcome.result;
        out["resultName"] = name;
        out["ok"] = outcome.succeeded();
        if (!outcome.truthValue) out["meaning"] = ResultMeaning(outcome.result);
        out["deviceTimeMs"] = deviceMs;
        std::cout << out.dump() << std::endl;
    } else if (outcome.succeeded()) {
        if (!outcome.text.empty()) std::cout << outcome.text << "\n";
        std::cout << "(" << verb << " took " << double(deviceMs) / 1000.0 << " s of device time)" << std::endl;
    } else if (outcome.truthValue) {
        std::cerr << "zn-wlan " << verb << ": " << outcome.text << std::endl;
    } else {
        std::cerr << "zn-wlan " << verb << ": " << name << " (" << outcome.result << "): " << ResultMeaning(outcome.result)
                  << std::endl;
    }
    return outcome.succeeded() ? 0 : 1;
}

}  // namespace znwlan_cli
