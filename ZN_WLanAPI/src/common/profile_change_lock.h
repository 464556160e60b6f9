// The one lock of the whole device around changes of the profile list, the active profile and
// the static IP table. Adding reads the count, writes a key and raises the count; deleting
// shifts every key after the one it removes: two threads or programs interleaving there leave
// blank profiles, lose additions and bring deleted ones back.
#pragma once

#include "platform/platform.h"

namespace znwlan {

// Taken by take() and held until the end of the scope that made it, by the thread that took
// it. The thread that holds it may take it again (a window procedure called while an export
// dispatches messages).
class ProfileChangeLock {
public:
    ProfileChangeLock();
    ~ProfileChangeLock();
    // False: the lock could not be had (no mutex, or another holder kept it past the wait's
    // bound); the export fails without changing anything.
    bool take();

private:
    ProfileChangeLock(const ProfileChangeLock&);
    ProfileChangeLock& operator=(const ProfileChangeLock&);

    platform::MutexHandle mutex_;
    bool held_;
};

}  // namespace znwlan
