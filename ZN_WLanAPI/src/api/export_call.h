// Brackets one exported call: the platform learns when it begins and when it returns (the
// host's device folders lock, catch up and save there).
#pragma once

#include "platform/platform.h"

namespace znwlan {

class ExportCall {
public:
    ExportCall() : deviceReady_(platform::ExportStarted()) {}
    ~ExportCall() {
        if (deviceReady_) platform::ExportFinished();
    }
    // False: the platform cannot give this call a device; the export fails at once.
    bool deviceReady() const { return deviceReady_; }

private:
    ExportCall(const ExportCall&);
    ExportCall& operator=(const ExportCall&);

    const bool deviceReady_;
};

}  // namespace znwlan
