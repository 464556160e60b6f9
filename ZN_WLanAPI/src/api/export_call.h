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

// An export that changes the profile list, the active profile or the static IP table. The
// device-wide lock is taken before the call's span begins and given up after it ends: a
// program waiting for the lock holds nothing of the device meanwhile, and each holder's
// changes are kept before the next holder starts.
class ProfileChangeCall {
public:
    ProfileChangeCall() {}
    // False: no device, or the lock could not be had; the export fails at once.
    bool deviceReady() const { return changing_.held() && call_.deviceReady(); }

private:
    // Neither member can be copied, so neither can the call (said here, as Visual C++ would
    // otherwise warn that it could not make the assignment, C4512).
    ProfileChangeCall(const ProfileChangeCall&);
    ProfileChangeCall& operator=(const ProfileChangeCall&);

    ProfileChangeLock changing_;  // first: taken before the span, given up after it
    ExportCall call_;
};

}  // namespace znwlan
