/*
 * Builds the command from the launcher macro's words, with the program as the last word.
 */
#include "support/program_command.h"

#include "support/program_launcher.h"

namespace testsupport {

std::vector<std::string> ProgramCommand(const std::string& program) {
    std::vector<std::string> command{ZNWLAN_PROGRAM_LAUNCHER};
    command.push_back(program);
    return command;
}

}  // namespace testsupport
