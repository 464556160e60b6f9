# Cross-build for 32-bit ARM Linux with Debian's armel compiler (g++-arm-linux-gnueabi): the
# handheld's processor class, ARMv5TE without a floating-point unit (every double operation a
# call of the soft-float helpers), its word size and byte order, 32-bit pointers and an
# unsigned plain char. Programs run under qemu-arm as an XScale PXA270, which faults on an
# instruction of a later architecture or of a floating-point unit, over Debian's armel run-time
# that scripts/deps.sh arm unpacks into ZNWLAN_TARGET_ROOT.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(ZNWLAN_CROSS_TRIPLET arm-linux-gnueabi)

set(CMAKE_C_COMPILER ${ZNWLAN_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${ZNWLAN_CROSS_TRIPLET}-g++)
# Debian's armel defaults, given here so that the code does not rest on how the compiler was
# configured.
set(ZNWLAN_ARM_CPU_FLAGS "-march=armv5te -mtune=xscale -mfloat-abi=soft")
set(CMAKE_C_FLAGS_INIT "${ZNWLAN_ARM_CPU_FLAGS}")

# ARMv5TE has no 64-bit atomic instructions: GCC calls libatomic for a 64-bit atomic (the
# simulated registry's key serial), linked by whatever needs it.
set(CMAKE_C_STANDARD_LIBRARIES_INIT "-Wl,--push-state,--as-needed -latomic -Wl,--pop-state")
set(CMAKE_CXX_STANDARD_LIBRARIES_INIT "${CMAKE_C_STANDARD_LIBRARIES_INIT}")

set(CMAKE_FIND_ROOT_PATH /usr/${ZNWLAN_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The run-time the programs run on: Debian's armel C and C++ libraries, libpython and Mono,
# unpacked, not installed (Debian cannot install armel's C library beside this machine's).
# The emulator looks there first for every file a program opens by a system path, its loader
# and libraries among them.
set(ZNWLAN_TARGET_ROOT ${CMAKE_CURRENT_LIST_DIR}/../build/target-root/${ZNWLAN_CROSS_TRIPLET})
cmake_path(NORMAL_PATH ZNWLAN_TARGET_ROOT)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-arm -cpu pxa270 -L ${ZNWLAN_TARGET_ROOT})

# The header-only libraries are the same for every architecture and live outside the sysroot;
# the cross compiler searches /usr/include after its own headers.
set(nlohmann_json_DIR /usr/share/cmake/nlohmann_json CACHE PATH "nlohmann-json3-dev's CMake package")
set(CLI11_DIR /usr/share/cmake/CLI11 CACHE PATH "libcli11-dev's CMake package")

# GCC notes on ARM that its passing of some 64-bit-aligned C++ arguments changed in GCC 7.1.
# That concerns only code compiled by an older GCC linked with ours; everything here is built
# by one compiler, and the exports take only 32-bit values and pointers.
set(CMAKE_CXX_FLAGS_INIT "${ZNWLAN_ARM_CPU_FLAGS} -Wno-psabi")
