// Shows on a terminal how much device time a long wait has taken so far.
#pragma once

#include <atomic>
#include <thread>

#include "deviceadmin/device_admin.h"

namespace znwlan_cli {

class ProgressLine {
public:
    // Reads the session's clock from a thread of its own while it lasts.
    ProgressLine(bool enabled, const deviceadmin::Session& session);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

private:
    std::atomic<bool> done_{false};
    bool shown_ = false;
    std::thread thread_;
};

}  // namespace znwlan_cli
