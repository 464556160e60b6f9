// The exit statuses of zn-wlan, one for each kind of outcome, so that a script can tell a
// refused command line from a refusing library and from a radio that did not connect.
#pragma once

namespace znwlan_cli {

enum class ExitStatus : int {
    Success = 0,
    // The library's export returned a failure, or the device does not hold what was asked
    // for (a profile to show, backup files to decode).
    Refused = 1,
    // The command line cannot be used: an unknown verb, an argument the device cannot take,
    // a device folder that does not exist or cannot be read (a damaged file, named with its
    // line). Nothing ran and nothing changed on the device.
    Usage = 2,
    // The device folder could not be written: what the verb changed, or a new folder, could
    // not be kept; or another program held the folder past the busy timeout.
    Unwritten = 3,
    // The library did what it was asked, but the radio did not connect within the wait.
    NotConnected = 4,
};

inline int Code(ExitStatus status) { return static_cast<int>(status); }

// What each exit status means, as --help, --help-json and the manual page give it.
struct ExitStatusMeaning {
    int status;
    const char* meaning;
};
inline constexpr ExitStatusMeaning kExitStatuses[] = {
    {0, "done; for connect, activate and radio on|reconnect: the radio is connected"},
    {1, "the library refused (its result's name and what it means are shown), or the device does not hold what was "
        "asked for"},
    {2, "the command line cannot be used (unknown verb, bad argument, no such device folder, a device folder that "
        "cannot be read); nothing ran and the device is as it was"},
    {3, "the device folder could not be written: the verb's changes, or a new folder, are not kept; or another program "
        "held it past the busy timeout (ZN_WLAN_BUSY_TIMEOUT, ms; 10000 unset)"},
    {4, "the radio did not connect within the wait (why is shown: no access point answered, the access point requires "
        "security the profile does not offer, the key is likely wrong, the radio is off); a failed connect or activate "
        "puts the profiles back"},
};

}  // namespace znwlan_cli
