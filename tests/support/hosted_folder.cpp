/*
 * Makes, opens and installs the folder's host before resetting and initialising the library; a
 * failed step leaves ready_ false.
 */
#include "support/hosted_folder.h"

#include "ZN_WLanAPI.h"
#include "support/handheld.h"

namespace testsupport {

HostedFolder::HostedFolder() : dir_(temp_ / "handheld") {
    if (!devicefolder::DeviceFolder::Init(dir_, nullptr)) return;
    host_.emplace(dir_);
    if (!host_->open(nullptr)) return;
    host_->install();
    ResetLibraryForLoad();
    ready_ = ZNAPIWLAN_Init() == 1;
}

}  // namespace testsupport
