# What both mingw-w64 cross-builds share; the toolchain files name the target first
# (ZNWLAN_MINGW_TRIPLET, CMAKE_SYSTEM_PROCESSOR).
set(CMAKE_SYSTEM_NAME Windows)

# The POSIX thread model: GoogleTest needs std::mutex, which the win32 model lacks.
set(CMAKE_C_COMPILER ${ZNWLAN_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZNWLAN_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ZNWLAN_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZNWLAN_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The DLL and the test programs carry their own copy of the compiler's run-time, so that
# they run on a plain Windows (or Wine) without the mingw DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

# The 32-bit import library comes from dlltool (see stdcall_exports.cmake).
set(ZNWLAN_DLLTOOL ${ZNWLAN_MINGW_TRIPLET}-dlltool)
