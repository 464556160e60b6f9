// The one lock of the whole device around changes of the profile list, the active profile and
// the static IP table. Adding reads the count, writes a key and raises the count; deleting
// shifts every key after the one it removes: two threads or programs interleaving there leave
// blank profiles, lose additions and bring deleted ones back.
#pragma once

#include "platform/platform.h"

namespace znwlan {

// Held for the life of one scope by the thread that made it. The thread that holds it may
// take it again (a window procedure called while an export dispatches messages).
class ProfileChangeLock {
public:
    ProfileChangeLock();
    ~ProfileChangeLock();
    // False: the lock could not be had; the export fails without changing anything.
    bool held() const { return held_; }

private:
    ProfileChangeLock(const ProfileChangeLock&);
    ProfileChangeLock& operator=(const ProfileChangeLock&);

    platform::MutexHandle mutex_;
    bool held_;
};

}  // namespace znwlan
