# GoogleTest built from Debian's sources (package googletest) with the compiler of this build:
# the libgtest of the build machine serves only programs built for it. GoogleTest's own build
# offers the targets that FindGTest would, GTest::gtest and GTest::gtest_main.
set(ZNWLAN_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH
  "GoogleTest sources to build for a cross-built test program (Debian package googletest)")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${ZNWLAN_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# GoogleTest's own warnings are not ours to fix.
set_property(TARGET gtest gtest_main APPEND PROPERTY COMPILE_OPTIONS -Wno-error)
