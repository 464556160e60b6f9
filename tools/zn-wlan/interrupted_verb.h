// A verb that changes the device, ended by a signal, ends as a failed run of it would: the
// profiles as they stood before it are put back (unless --keep asked to keep them), and the
// tool exits with the signal's status and one line saying what it put back.
#pragma once

#include <optional>
#include <string>

#include "deviceadmin/device_admin.h"
#include "outcome.h"
#include "profile_snapshot.h"

namespace znwlan_cli {

class InterruptibleVerb {
public:
    // Takes the profiles as they are now. changedProfile: the profile the verb stores,
    // activates or deletes (empty when it names none).
    InterruptibleVerb(deviceadmin::Session& session, std::string changedProfile, bool keep);

    // After the verb ran: none when no signal came. Otherwise puts back what the verb
    // changed, reports it (with what the verb itself put back, a failed connect's for one)
    // and returns the exit status.
    std::optional<int> end(const std::string& verb, const Outcome& outcome, uint64_t deviceMs, const Options& options,
                           const Warnings& warnings) const;

private:
    deviceadmin::Session& session_;
    std::string changedProfile_;
    bool keep_;
    ProfileSnapshot before_;
};

}  // namespace znwlan_cli
