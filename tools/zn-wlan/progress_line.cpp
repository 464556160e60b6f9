#include "progress_line.h"

#include <unistd.h>

#include <cstdio>
#include <mutex>

namespace znwlan_cli {
namespace {

// Shorter waits pass without a line, so that a quick verb does not flicker.
constexpr auto kGlance = std::chrono::milliseconds(300);
constexpr auto kRedraw = std::chrono::milliseconds(100);

std::mutex waitingMutex;
std::string waiting = "the radio";

std::string Waiting() {
    std::lock_guard<std::mutex> lock(waitingMutex);
    return waiting;
}

}  // namespace

bool ShowsProgress(const Options& options) {
    return !options.json && !options.quiet && ::isatty(STDOUT_FILENO) != 0;
}

void WaitingFor(const std::string& what) {
    std::lock_guard<std::mutex> lock(waitingMutex);
    waiting = what;
}

ProgressLine::ProgressLine(bool enabled) {
    if (!enabled) return;
    thread_ = std::thread([this] {
        const auto started = std::chrono::steady_clock::now();
        while (!done_.load()) {
            std::this_thread::sleep_for(kRedraw);
            const auto elapsed = std::chrono::steady_clock::now() - started;
            if (elapsed < kGlance || done_.load()) continue;
            char text[96];
            std::snprintf(text, sizeof text, "  %.1f s: waiting for %s",
                          std::chrono::duration<double>(elapsed).count(), Waiting().c_str());
            // Cut to a narrow terminal's width; what is left of a longer line before is wiped.
            std::fprintf(stdout, "\r%.78s\033[K", text);
            std::fflush(stdout);
            shown_ = true;
        }
    });
}

ProgressLine::~ProgressLine() {
    done_.store(true);
    if (thread_.joinable()) thread_.join();
    if (shown_) {
        std::fputs("\r\033[K", stdout);
        std::fflush(stdout);
    }
}

}  // namespace znwlan_cli
