// An export's span on Windows: the registry is the system's own, so every export finds the
// device there and nothing waits for its end.
#include "platform/platform.h"

namespace platform {

bool ExportStarted() { return true; }
void ExportFinished() {}

}  // namespace platform
