// Prints what a verb did: a short answer for a person, or one JSON object for a program.
#pragma once

#include <cstdint>
#include <string>

#include "outcome.h"

namespace znwlan_cli {

// Returns the exit status: 0 on success, 1 otherwise.
int Report(const std::string& verb, const Outcome& outcome, uint64_t deviceMs, const Options& options);

}  // namespace znwlan_cli
