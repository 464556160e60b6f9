// The library's application object: started when a process loads the library and stopped
// when it unloads it (a static object on the host, DllMain on Windows).
#pragma once

namespace znwlan {

void WlanDllAppStartup();   // process attach: InitInstance
void WlanDllAppShutdown();  // process detach: ExitInstance

}  // namespace znwlan
