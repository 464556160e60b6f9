// How the tests start a program of this build (zn-wlan) in a process of its own. A cross
// build's programs run under the emulator that runs the tests themselves: the kernel cannot
// start them, and qemu-user does not follow an execve into a program of another architecture.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// The command line that starts the program: the program itself, or the emulator's words and
// then the program. Its first word is the file to execute.
std::vector<std::string> ProgramCommand(const std::string& program);

}  // namespace testsupport
