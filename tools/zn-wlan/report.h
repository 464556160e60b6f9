// Prints what a verb did: a short answer for a person, or one JSON object for a program.
// Every outcome, usage errors and refusals included, ends here and gives the exit status.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "outcome.h"

namespace znwlan_cli {

// The one JSON object of a verb that ran on a device: its data, "verb", "ok",
// "exitStatus", "deviceTimeMs", the export's raw "result" and "resultName" when one decided
// it, "error" and "hint" on failure, "warnings" when there were any.
nlohmann::json ReportObject(const std::string& verb, const Outcome& outcome, uint64_t deviceMs, const Warnings& warnings);

// Prints the outcome and returns its exit status.
int Report(const std::string& verb, const Outcome& outcome, uint64_t deviceMs, const Options& options,
           const Warnings& warnings);

// A command that did not get as far as the device's exports: a usage error, an argument or
// a device folder refused, a folder that could not be read or saved. verb is empty when
// none was recognised.
struct Refusal {
    ExitStatus status = ExitStatus::Usage;
    std::string error;
    std::string hint;
    std::vector<std::string> didYouMean;
};
int ReportRefusal(const std::string& verb, const Refusal& refusal, const Options& options, const Warnings& warnings);

// JSON text that is valid UTF-8 whatever a string holds.
std::string Dump(const nlohmann::json& object);

}  // namespace znwlan_cli
