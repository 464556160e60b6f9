// While a verb waits on a real clock, one line on the terminal that says for how long and
// what for, rewritten in place and wiped before the answer.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "outcome.h"

namespace znwlan_cli {

// Whether a run shows the line: only to a person, on a terminal, with words rather than JSON,
// and not with --quiet.
bool ShowsProgress(const Options& options);

// What the verb waits for now, in words ("ZN-Office to authenticate (now ASSOCIATED)"); the
// line shows the latest. Any thread; cheap when no line is shown.
void WaitingFor(const std::string& what);

class ProgressLine {
public:
    // Draws on standard output from a thread of its own while it lasts, once the verb has
    // taken longer than a glance.
    explicit ProgressLine(bool enabled);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

private:
    std::atomic<bool> done_{false};
    bool shown_ = false;
    std::thread thread_;
};

}  // namespace znwlan_cli
