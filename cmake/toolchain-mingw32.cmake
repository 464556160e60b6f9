# Cross-build for 32-bit Windows with mingw-w64 (Debian's g++-mingw-w64-i686): 32-bit
# pointers and the __stdcall convention of the Windows API, as on the handheld's own system.
set(ZNWLAN_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
