// The stored profiles as they stood before a verb changed what the radio joins, so that a
// verb that did not get the radio connected can leave them as they were: the driver's
// profile list and the maker's static IP table, value for value, the adapter's TCP/IP
// settings that activating a profile writes, and the profile that was active.
#pragma once

#include <string>
#include <vector>

#include "deviceadmin/device_admin.h"

namespace znwlan_cli {

class ProfileSnapshot {
public:
    // The profiles of the session's handheld as they are now.
    static ProfileSnapshot Take(const deviceadmin::Session& session);

    // Puts the stored profiles back as they were and makes the profile that was active
    // active again (switching the radio off and on when the driver needs that to take it).
    // Returns what it did in words, one sentence each; empty when nothing had changed.
    std::vector<std::string> restore(deviceadmin::Session& session, const std::string& changedProfile) const;

private:
    bool taken_ = false;  // the folder could be read when the snapshot was taken
    deviceadmin::ProfileKeys stored_;
    std::string active_;
};

}  // namespace znwlan_cli
