#include "key_input.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

#include "terminal_text.h"

namespace znwlan_cli {
namespace {

void DropLineEnd(std::string& line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
}

// The terminal's settings while echo is off, for the signal handlers to put back.
struct termios savedTerminal;
volatile sig_atomic_t echoIsOff = 0;

void RestoreAndDie(int signal) {
    if (echoIsOff != 0) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Echo off for the key's line, and back on whatever ends the program meanwhile.
class NoEcho {
public:
    NoEcho() {
        if (::tcgetattr(STDIN_FILENO, &savedTerminal) != 0) return;
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::signal(signal, RestoreAndDie);
        struct termios quiet = savedTerminal;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        quiet.c_lflag |= ECHONL;
        echoIsOff = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0 ? 1 : 0;
    }
    ~NoEcho() {
        if (echoIsOff != 0) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
        echoIsOff = 0;
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::signal(signal, SIG_DFL);
    }
    NoEcho(const NoEcho&) = delete;
    NoEcho& operator=(const NoEcho&) = delete;
};

std::optional<std::string> FromStandardInput(const std::string& prompt, std::string* error) {
    std::string line;
    bool read = false;
    if (::isatty(STDIN_FILENO) != 0) {
        // Echo goes off before the prompt shows, so that nothing typed after it is echoed.
        NoEcho quiet;
        std::cerr << Shown(prompt) << std::flush;
        read = static_cast<bool>(std::getline(std::cin, line));
    } else {
        read = static_cast<bool>(std::getline(std::cin, line));
    }
    if (!read) {
        *error = "--key -: no key on standard input";
        return std::nullopt;
    }
    DropLineEnd(line);
    return line;
}

std::optional<std::string> FromFile(const std::string& path, std::string* error) {
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        const int cause = errno;
        *error = "--key-file " + path + ": " + (cause != 0 ? std::strerror(cause) : "cannot be opened");
        return std::nullopt;
    }
    // A read that fails without an error (errno 0) found nothing to read.
    std::string line;
    errno = 0;
    if (!std::getline(in, line)) {
        const int cause = errno;
        *error = "--key-file " + path + ": " +
                 (cause != 0 ? std::strerror(cause) : "the file is empty; put the key on its first line");
        return std::nullopt;
    }
    DropLineEnd(line);
    return line;
}

}  // namespace

std::optional<std::string> ReadKey(const KeySource& source, const std::string& prompt, std::string* error) {
    if (source.file) return FromFile(*source.file, error);
    if (source.option && *source.option == "-") return FromStandardInput(prompt, error);
    return source.option;
}

}  // namespace znwlan_cli
