# cpack: on the host the five Debian packages of the project, split as Debian splits a library
# (cpack -G DEB), for Windows a ZIP of the DLL for SDK users (bin/, lib/, include/).
#
# cpack, not dpkg-buildpackage: it packages the build that the tests have just run, component
# by component (cmake/install.cmake), with dpkg-shlibdeps for the dependencies; a debian/
# folder would rebuild everything from source once more, and needs debhelper besides.
set(CPACK_PACKAGE_NAME ZN_WLanAPI)
set(CPACK_PACKAGE_VENDOR "The ZN_WLanAPI authors")
set(ZNWLAN_MAINTAINER_ADDRESS "zn-wlanapi@example.org" CACHE STRING
  "Mail address of the Debian packages' maintainer, ZN_WLanAPI maintainers")
set(ZNWLAN_PACKAGE_MAINTAINER "ZN_WLanAPI maintainers <${ZNWLAN_MAINTAINER_ADDRESS}>")
set(CPACK_PACKAGE_CONTACT ${ZNWLAN_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  # Unpacked, ZN_WLanAPI-1.0-win64\ with bin\, lib\, include\ and README.txt in it.
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_COMPONENTS_ALL library development)
  include(CPack)
else()
  include(${CMAKE_CURRENT_LIST_DIR}/debian_packages.cmake)
endif()

# The tests of what cmake --install and cpack make, where they make what users get: the host
# build (the sanitizer builds install the same) and each Windows build.
if(ZNWLAN_BUILD_TESTS AND (WIN32 OR NOT CMAKE_CROSSCOMPILING) AND NOT ZNWLAN_SANITIZE
   AND NOT ZNWLAN_SANITIZE_THREAD AND NOT ZNWLAN_FUZZ)
  add_subdirectory(tests/packaging)
endif()
