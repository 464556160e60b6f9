/*
 * Takes a snapshot of the profiles when it is built and, if a signal was noted by the time end is
 * called, restores it and reports the interruption in place of the verb's own result. It must
 * therefore be built before the verb runs, and end called after it.
 */
#include "interrupted_verb.h"

#include <iostream>

#include "interrupt.h"
#include "report.h"

namespace znwlan_cli {

// The session is held by reference and used again in end, so it must outlive this object.
InterruptibleVerb::InterruptibleVerb(deviceadmin::Session& session, std::string changedProfile, bool keep)
    : session_(session), changedProfile_(std::move(changedProfile)), keep_(keep), before_(ProfileSnapshot::Take(session)) {}

std::optional<int> InterruptibleVerb::end(const std::string& verb, const Outcome& outcome, uint64_t deviceMs,
                                          const Options& options, const Warnings& warnings) const {
    const int signal = CaughtSignal();
    if (signal == 0) return std::nullopt;
    // What the verb put back itself, when it failed before the signal came.
    std::vector<std::string> putBack;
    if (const auto restored = outcome.data.find("restored"); restored != outcome.data.end() && restored->is_array())
        for (const auto& sentence : *restored) putBack.push_back(sentence.get<std::string>());
    // Runs even when the verb reported restoring something itself; these sentences follow the
    // verb's own.
    if (!keep_)
        for (std::string& sentence : before_.restore(session_, changedProfile_)) putBack.push_back(std::move(sentence));

    const std::string interrupted = "interrupted by " + SignalName(signal);
    std::string said;
    if (keep_) said = "kept what the library stored (--keep)";
    else if (putBack.empty()) said = "the profiles had not changed, so nothing was put back";
    for (const std::string& sentence : putBack) said += (said.empty() ? "" : "; ") + sentence;
    const int status = InterruptedExitStatus(signal);
    if (options.json) {
        // Starts from the ordinary report and overrides it, so a verb that had finished
        // successfully before the signal is still reported as not ok.
        nlohmann::json out = ReportObject(verb, outcome, deviceMs, warnings);
        out["ok"] = false;
        out["exitStatus"] = status;
        out["error"] = interrupted;
        out["signal"] = SignalName(signal);
        out["restored"] = putBack;
        out.erase("hint");
        std::cout << Dump(out) << std::endl;
    } else {
        std::cerr << "zn-wlan " << verb << ": " << interrupted << "; " << said << std::endl;
    }
    return status;
}

}  // namespace znwlan_cli
