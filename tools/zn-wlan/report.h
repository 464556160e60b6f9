// Prints what a verb did: a short answer for a person, or one JSON object for a program.
#pragma once

#include <cstdint>
#include <string>

#include "outcome.h"

namespace znwlan_cli {

// The one JSON object of a verb: its data, the export's raw result and its name, what the
// result means and the device time the verb took.
nlohmann::json ReportObject(const std::string& verb, const Outcome& outcome, uint64_t deviceMs);

// Returns the exit status: 0 on success, 1 otherwise.
int Report(const std::string& verb, const Outcome& outcome, uint64_t deviceMs, const Options& options);

// The tool could not do its own part of a verb: a device folder refused or not saved, an
// argument it cannot use. There is no export result to report. Returns the exit status 2.
int ReportRefusal(const std::string& verb, const std::string& why, const Options& options);

}  // namespace znwlan_cli
