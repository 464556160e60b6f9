// Brackets one exported call: the platform learns when it returns (the host's device
// folders persist the registry there).
#pragma once

#include "platform/platform.h"

namespace znwlan {

class ExportCall {
public:
    ExportCall() = default;
    ~ExportCall() { platform::ExportFinished(); }
    ExportCall(const ExportCall&) = delete;
    ExportCall& operator=(const ExportCall&) = delete;
};

}  // namespace znwlan
