# cpack: on the host a Debian package of zn-wlan and the library (cpack -G DEB), for Windows
# a ZIP of the DLL for SDK users (bin/, lib/, include/).
set(CPACK_PACKAGE_NAME ZN_WLanAPI)
set(CPACK_PACKAGE_VENDOR "ZN_WLanAPI developers")
set(ZNWLAN_PACKAGE_MAINTAINER "ZN_WLanAPI developers <zn-wlanapi@example.org>" CACHE STRING
  "Maintainer of the Debian package: name <address>")
set(CPACK_PACKAGE_CONTACT ${ZNWLAN_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "wireless LAN library of the handheld, over a simulated handheld")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  # Unpacked, ZN_WLanAPI-1.0-win64\ with bin\, lib\, include\ and README.txt in it.
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_COMPONENTS_ALL runtime development)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_COMPONENTS_ALL runtime development debian)
  set(CPACK_DEBIAN_PACKAGE_NAME zn-wlan)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_PACKAGE_DESCRIPTION "zn-wlan runs the sixteen ZNAPIWLAN_ exports of the handheld's
wireless LAN library on a simulated handheld kept in a device folder;
libZN_WLanAPI.so offers the same exports to any program, with its header,
CMake package and pkg-config file.")
  # Depends from what the binaries link (dpkg-shlibdeps); the library's own shlibs file.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
  # ldconfig runs once for all packages that activate its trigger.
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/debian/triggers)
  # What Debian wants in every package's doc folder, compressed as it wants it.
  configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog.Debian @ONLY)
  execute_process(COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/packaging/changelog.Debian COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
    DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
endif()
include(CPack)

# The tests of what cmake --install and cpack make, where they make what users get: the host
# build (the sanitizer builds install the same) and each Windows build.
if(ZNWLAN_BUILD_TESTS AND (WIN32 OR NOT CMAKE_CROSSCOMPILING) AND NOT ZNWLAN_SANITIZE
   AND NOT ZNWLAN_SANITIZE_THREAD AND NOT ZNWLAN_FUZZ)
  add_subdirectory(tests/packaging)
endif()
