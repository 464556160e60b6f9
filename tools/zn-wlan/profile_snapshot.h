// The stored profiles as they stood before a verb changed what the radio joins, so that a
// verb that did not get the radio connected can leave them as they were: the driver's
// profile list and the maker's static IP table, value for value, the adapter's TCP/IP
// settings that activating a profile writes, and the profile that was active.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sim/registry.h"

namespace znwlan_cli {

class ProfileSnapshot {
public:
    // The profiles as they are now, read between exports.
    static ProfileSnapshot Take();

    // Puts the stored profiles back as they were and makes the profile that was active
    // active again (switching the radio off and on when the driver needs that to take it).
    // Returns what it did in words, one sentence each; empty when nothing had changed.
    std::vector<std::string> restore(const std::string& changedProfile) const;

    // Key path (as stored, below HKEY_LOCAL_MACHINE) -> value name -> value.
    using Values = std::map<std::string, sim::RegValue>;
    using Keys = std::map<std::string, Values>;

private:
    struct Stored {
        Keys profiles, adapter;
        bool operator==(const Stored& other) const { return profiles == other.profiles && adapter == other.adapter; }
    };
    static Stored Read();
    static void PutBack(const Keys& keys, bool profiles);

    bool taken_ = false;  // the folder could be read when the snapshot was taken
    Stored stored_;
    std::string active_;
};

}  // namespace znwlan_cli
