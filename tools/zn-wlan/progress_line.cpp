#include "progress_line.h"

#include <chrono>
#include <cstdio>

namespace znwlan_cli {

ProgressLine::ProgressLine(bool enabled, const deviceadmin::Session& session) {
    if (!enabled) return;
    thread_ = std::thread([this, &session] {
        const uint64_t started = session.deviceTime();
        const auto wallStart = std::chrono::steady_clock::now();
        while (!done_.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (std::chrono::steady_clock::now() - wallStart < std::chrono::milliseconds(300)) continue;
            std::fprintf(stderr, "\r  waiting for the radio: %.1f s of device time", double(session.deviceTime() - started) / 1000.0);
            shown_ = true;
        }
    });
}

ProgressLine::~ProgressLine() {
    done_.store(true);
    if (thread_.joinable()) thread_.join();
    if (shown_) std::fprintf(stderr, "\r%60s\r", "");
}

}  // namespace znwlan_cli
