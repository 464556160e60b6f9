# GoogleTest built from Debian's sources (package googletest) with the compiler of this build:
# the libgtest of the build machine serves only programs built for it. GoogleTest's own build
# offers the targets that FindGTest would, GTest::gtest and GTest::gtest_main.
# ZNWLAN_GOOGLETEST_SOURCE_DIR is set in the top-level CMakeLists.txt.
if(NOT EXISTS ${ZNWLAN_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
  message(FATAL_ERROR "The tests need GoogleTest's sources, which are not in ${ZNWLAN_GOOGLETEST_SOURCE_DIR}: "
    "install Debian's googletest, set ZNWLAN_GOOGLETEST_SOURCE_DIR, or configure with -DZNWLAN_BUILD_TESTS=OFF")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${ZNWLAN_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# GoogleTest's own warnings are not ours to fix.
set_property(TARGET gtest gtest_main APPEND PROPERTY COMPILE_OPTIONS -Wno-error)
