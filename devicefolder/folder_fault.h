// Why a device folder could not be used.
#pragma once

namespace devicefolder {

// It is missing or damaged (Unusable), or another program kept it past the busy timeout (Busy).
enum class FolderFault { None, Unusable, Busy };

}  // namespace devicefolder
