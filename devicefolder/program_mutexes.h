// The named mutexes of a device folder's handheld as its programs share them: each name is one
// byte of the folder's lock file, locked (an open file description's lock, which the kernel
// lets go when its holder dies) by the program whose thread holds the mutex.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "sim/fork_fresh.h"

namespace devicefolder {

class ProgramMutexes {
public:
    ProgramMutexes(std::filesystem::path lockFile, std::chrono::milliseconds busyTimeout);
    ~ProgramMutexes();
    ProgramMutexes(const ProgramMutexes&) = delete;
    ProgramMutexes& operator=(const ProgramMutexes&) = delete;

    // Waits at most the busy timeout for the other programs to give the name up; when it gives
    // up, the program is told who holds the name and since when (sim::Refused).
    bool take(const std::u16string& name) { return take(name, busyTimeout_, true); }
    bool tryTake(const std::u16string& name) { return take(name, std::chrono::milliseconds(0), false); }
    void release(const std::u16string& name);

private:
    bool take(const std::u16string& name, std::chrono::milliseconds patience, bool tellWhenBusy);
    // In the child of a fork, alone: the parent's holds are the parent's. Their descriptors
    // are closed here (the parent's stay open, so the parent keeps its locks), and a name
    // this program takes from now on is locked anew, waiting for the parent like any program.
    void renewInChild();

    std::filesystem::path lockFile_;
    std::chrono::milliseconds busyTimeout_;
    sim::ForkFreshMutex guard_;      // over held_
    std::map<std::u16string, int> held_;  // the names this program holds, with their descriptors
};

}  // namespace devicefolder
