// Brackets one exported call: the platform learns when it begins and when it returns (the
// host's device folders lock, catch up and save there).
#pragma once

#include "common/profile_change_lock.h"
#include "platform/platform.h"

namespace znwlan {

class ExportCall {
public:
    ExportCall() : deviceReady_(platform::ExportStarted()) {}
    ~ExportCall() {
        if (deviceReady_) platform::ExportFinished();
    }
    // False: the platform cannot give this call a device; the export fails at once.
    bool deviceReady() const { return deviceReady_; }

private:
    ExportCall(const ExportCall&);
    ExportCall& operator=(const ExportCall&);

    const bool deviceReady_;
};

// An export that changes the profile list, the active profile or the static IP table, or
// reads the list as a whole. Its span begins first, so that a device that cannot be used fails
// every export alike; a gated export then checks the gate, so that a closed gate answers 80
// whatever the lock does, and only then takes the device-wide lock. A wait for the lock gives
// the device up to other programs meanwhile (a blocking call), and the lock is given up only
// after the span has ended: each holder's changes are kept before the next holder starts.
class ProfileChangeCall {
public:
    ProfileChangeCall() {}
    // False: the platform cannot give this call a device; the export fails at once.
    bool deviceReady() const { return call_.deviceReady(); }
    // False: the lock could not be had; the export fails without changing anything.
    bool lockProfiles() { return changing_.take(); }

private:
    // Neither member can be copied, so neither can the call (said here, as Visual C++ would
    // otherwise warn that it could not make the assignment, C4512).
    ProfileChangeCall(const ProfileChangeCall&);
    ProfileChangeCall& operator=(const ProfileChangeCall&);

    ProfileChangeLock changing_;  // first: given up after the span's end
    ExportCall call_;
};

}  // namespace znwlan
