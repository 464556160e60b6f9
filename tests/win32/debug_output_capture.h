// The debug output of the test process as a debugger would see it: OutputDebugStringW
// raises a debug-print exception, which a vectored handler reads before the system's own
// handling goes on.
#pragma once

#include <string>
#include <vector>

namespace win32test {

class DebugOutputCapture {
public:
    DebugOutputCapture();
    ~DebugOutputCapture();
    DebugOutputCapture(const DebugOutputCapture&) = delete;
    DebugOutputCapture& operator=(const DebugOutputCapture&) = delete;

    // Each text written while the capture lived, in order.
    std::vector<std::u16string> lines() const;

private:
    void* handler_;
};

}  // namespace win32test
