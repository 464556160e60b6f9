#include "interrupt.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "deviceadmin/device_admin.h"

namespace znwlan_cli {
namespace {

constexpr int kCaught[] = {SIGINT, SIGTERM, SIGHUP};

// An atomic rather than a sig_atomic_t: the handler may run on any thread (the progress
// line's, say), and the verb's reads it on its own. Its load and store take no lock (see
// sim/clock.cpp's flag).
std::atomic<int> caught{0};
// A self-pipe: the handler writes a byte, which ends a poll that waits on the read end.
int wakeUp[2] = {-1, -1};

void Note(int signal) {
    const int savedErrno = errno;
    if (caught.load() == 0) caught.store(signal);
    deviceadmin::Session::EndRealTimeWaits();
    if (wakeUp[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeUp[1], &byte, 1);
    }
    errno = savedErrno;
}

}  // namespace

void CatchInterrupts() {
    if (wakeUp[0] < 0 && ::pipe(wakeUp) == 0)
        for (int end : wakeUp) {
            ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
            ::fcntl(end, F_SETFD, FD_CLOEXEC);
        }
    struct sigaction action = {};
    action.sa_handler = Note;
    ::sigemptyset(&action.sa_mask);
    for (int signal : kCaught) ::sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    for (int signal : kCaught) ::sigaction(signal, &action, nullptr);
}

int CaughtSignal() { return caught.load(); }
bool Interrupted() { return caught.load() != 0; }

std::string SignalName(int signal) {
    switch (signal) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        case SIGHUP: return "SIGHUP";
    }
    return "signal " + std::to_string(signal);
}

int InterruptedExitStatus(int signal) { return 128 + signal; }

bool SleepUnlessInterrupted(int milliseconds) {
    if (Interrupted()) return false;
    if (wakeUp[0] < 0) {
        ::usleep(useconds_t(milliseconds) * 1000);
        return !Interrupted();
    }
    struct pollfd wait = {wakeUp[0], POLLIN, 0};
    // A signal that came between the look above and the poll has written its byte: the poll
    // returns at once.
    ::poll(&wait, 1, milliseconds);
    return !Interrupted();
}

}  // namespace znwlan_cli
