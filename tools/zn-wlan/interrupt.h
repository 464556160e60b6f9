// The signals that end the tool (SIGINT, SIGTERM, SIGHUP), caught while a verb changes the
// device or watches it, so that the verb ends as a failed one would instead of dying half
// way: the handler only notes the signal, cuts the handheld's real-time waits short and
// wakes a waiting poll; the verb notices at its next look and puts back what it changed.
#pragma once

#include <string>

namespace znwlan_cli {

// From now on the three signals are noted instead of ending the program; a second one (a
// second Ctrl-C while the profiles are put back) changes nothing. They stay caught until the
// program ends: what is put back is not given up half way.
void CatchInterrupts();

// The first signal caught, or 0.
int CaughtSignal();
bool Interrupted();
// "SIGINT", "SIGTERM", "SIGHUP".
std::string SignalName(int signal);
// What the shell reports for a program a signal ended: 128 + its number (130, 143, 129).
int InterruptedExitStatus(int signal);
// Sleeps up to milliseconds of real time; false, at once, when a signal was caught before
// or meanwhile.
bool SleepUnlessInterrupted(int milliseconds);

}  // namespace znwlan_cli
