// Shows on a terminal how much device time a long wait has taken so far.
#pragma once

#include <atomic>
#include <thread>

#include "sim/device.h"

namespace znwlan_cli {

class ProgressLine {
public:
    ProgressLine(sim::Device& device, bool enabled);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

private:
    std::atomic<bool> done_{false};
    bool shown_ = false;
    std::thread thread_;
};

}  // namespace znwlan_cli
