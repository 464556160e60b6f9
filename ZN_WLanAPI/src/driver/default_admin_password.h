// The administrator password the radio's global settings hold when none is stored: a setting
// of the build. A build gives its own with ZNWLAN_DEFAULT_ADMIN_PASSWORD="..." (the CMake
// cache variable of that name, or the device project's preprocessor definitions); without one
// the library holds the radio's factory default, which the backup files made by our builds
// carry too. Never printed or logged.
#pragma once

#ifndef ZNWLAN_DEFAULT_ADMIN_PASSWORD
#define ZNWLAN_DEFAULT_ADMIN_PASSWORD "admin-default"
#endif
