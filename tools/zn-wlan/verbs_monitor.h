// monitor: one line for each change of the connection and of the profile list, as other
// programs, the world verbs or the radio make them, until a signal ends it.
#pragma once

#include <filesystem>

#include "deviceadmin/device_admin.h"
#include "outcome.h"

namespace znwlan_cli {

// Looks at the device every kPollMs of real time, each look a few short steps on the folder
// (never holding it between looks), and prints what changed since the last one. Returns when
// a signal ends it (a success, "ended" naming the signal), or when the folder cannot be read
// (the session keeps the fault). Refused (a usage error) on the built-in handheld, which
// nothing else changes.
Outcome Monitor(deviceadmin::Session& session, const std::filesystem::path& folder, const Options& options);

}  // namespace znwlan_cli
