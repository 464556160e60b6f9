# Cross-build for 32-bit ARM Linux (Debian's g++-arm-linux-gnueabihf): the handheld's word
# size and byte order, 32-bit pointers and an unsigned plain char. Programs run under
# qemu-arm with the cross sysroot (see the arm preset).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(ZNWLAN_CROSS_TRIPLET arm-linux-gnueabihf)

set(CMAKE_C_COMPILER ${ZNWLAN_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${ZNWLAN_CROSS_TRIPLET}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${ZNWLAN_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The header-only libraries are the same for every architecture and live outside the sysroot;
# the cross compiler searches /usr/include after its own headers.
set(nlohmann_json_DIR /usr/share/cmake/nlohmann_json CACHE PATH "nlohmann-json3-dev's CMake package")
set(CLI11_DIR /usr/share/cmake/CLI11 CACHE PATH "libcli11-dev's CMake package")

# GCC notes on ARM that its passing of some 64-bit-aligned C++ arguments changed in GCC 7.1.
# That concerns only code compiled by an older GCC linked with ours; everything here is built
# by one compiler, and the exports take only 32-bit values and pointers.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")
