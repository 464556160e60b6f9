// Shows on a terminal how much device time a long wait has taken so far.
#pragma once

#include <atomic>
#include <thread>

namespace znwlan_cli {

class ProgressLine {
public:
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
