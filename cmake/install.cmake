# What `cmake --install` puts where, under the GNU directory names: on the host zn-wlan, the
# shared library with its SONAME, the header, the CMake package and the pkg-config file for
# developers, the manual page, the bash completion and the documentation; in a Windows build
# the DLL, its import library, the export table and the header, laid out as Windows SDKs are.
# Tests, benchmarks and fuzzers install nothing.
#
# Components: runtime (what a user of zn-wlan and of the library needs), development (what
# building against the library needs), dotnet (the C# assembly); cmake/packaging.cmake adds
# debian (the package's changelog and copyright). The Debian package holds all but dotnet.
if(NOT DEFINED CMAKE_INSTALL_DOCDIR)
  set(CMAKE_INSTALL_DOCDIR share/doc/zn-wlan CACHE PATH "Documentation")
endif()
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# One version for everything: the SONAME's 1 is the major version of project(); the Python
# package states it in a file of its own, which must agree.
file(STRINGS ${PROJECT_SOURCE_DIR}/bindings/python/zn_wlanapi/_version.py ZNWLAN_PYTHON_VERSION
  REGEX "^__version__ = ")
if(NOT ZNWLAN_PYTHON_VERSION STREQUAL "__version__ = \"${PROJECT_VERSION}\"")
  message(FATAL_ERROR "bindings/python/zn_wlanapi/_version.py says ${ZNWLAN_PYTHON_VERSION}; "
    "project() says ${PROJECT_VERSION}: make them the same")
endif()
# The library is one target per platform, each named ZN_WLanAPI on disk: the DLL on Windows,
# libZN_WLanAPI.so over the simulated handheld elsewhere.
if(WIN32)
  set(ZNWLAN_LIBRARY_TARGET znwlan_dll)
else()
  set(ZNWLAN_LIBRARY_TARGET znwlan_host_library)
endif()
set_target_properties(${ZNWLAN_LIBRARY_TARGET} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})

install(FILES ${PROJECT_SOURCE_DIR}/ZN_WLanAPI/include/ZN_WLanAPI.h
  ${PROJECT_SOURCE_DIR}/ZN_WLanAPI/include/ZN_WLanAPI_stdint.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)

if(WIN32)
  install(TARGETS znwlan_dll
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
  # The export table as the DLL has it: undecorated names and their ordinals, for a linker
  # of another vendor that makes its own import library.
  install(FILES ${PROJECT_SOURCE_DIR}/ZN_WLanAPI/ZN_WLanAPI.def
    DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(ZNWLAN_WINDOWS_ARCH "32-bit x86")
    set(ZNWLAN_WINDOWS_NOTE "On 32-bit x86 the import library offers the decorated symbols that a caller
compiled against the header asks for (_ZNAPIWLAN_ConnectAP@12), each bound to the
undecorated name that the DLL exports (ZNAPIWLAN_ConnectAP).
")
  else()
    set(ZNWLAN_WINDOWS_ARCH "x86-64")
    set(ZNWLAN_WINDOWS_NOTE "")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in
    ${PROJECT_BINARY_DIR}/packaging/README.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/README.txt DESTINATION . COMPONENT runtime)
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/zn_wlan_pages.cmake)
install(TARGETS zn-wlan RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
install(TARGETS znwlan_host_library EXPORT ZN_WLanAPITargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# find_package(ZN_WLanAPI CONFIG): the imported target ZN_WLanAPI::ZN_WLanAPI.
set(ZNWLAN_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ZN_WLanAPI)
install(EXPORT ZN_WLanAPITargets NAMESPACE ZN_WLanAPI:: DESTINATION ${ZNWLAN_CMAKE_DIR} COMPONENT development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/packaging/ZN_WLanAPIConfig.cmake.in
  ${PROJECT_BINARY_DIR}/packaging/ZN_WLanAPIConfig.cmake INSTALL_DESTINATION ${ZNWLAN_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/packaging/ZN_WLanAPIConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/packaging/ZN_WLanAPIConfig.cmake
  ${PROJECT_BINARY_DIR}/packaging/ZN_WLanAPIConfigVersion.cmake
  DESTINATION ${ZNWLAN_CMAKE_DIR} COMPONENT development)

# pkg-config --cflags --libs ZN_WLanAPI; the paths are relative to the file's own place, so
# the prefix may move.
file(RELATIVE_PATH ZNWLAN_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
configure_file(${PROJECT_SOURCE_DIR}/packaging/ZN_WLanAPI.pc.in ${PROJECT_BINARY_DIR}/packaging/ZN_WLanAPI.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/ZN_WLanAPI.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)

install(FILES ${ZNWLAN_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT runtime)
install(FILES ${ZNWLAN_COMPLETION} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  RENAME zn-wlan COMPONENT runtime)

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/zn-wlan.md
  ${PROJECT_SOURCE_DIR}/docs/device-folder.md ${PROJECT_SOURCE_DIR}/docs/host-library.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT runtime)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/examples DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT runtime)

# The C# assembly with its XML documentation (built with the bindings' tests), and its sample.
if(TARGET znwlan_dotnet_assembly)
  set(ZNWLAN_DOTNET_DIR ${PROJECT_BINARY_DIR}/bindings/dotnet)
  install(FILES ${ZNWLAN_DOTNET_DIR}/ZN_WLanAPI.Interop.dll ${ZNWLAN_DOTNET_DIR}/ZN_WLanAPI.Interop.xml
    DESTINATION lib/cli/ZN_WLanAPI COMPONENT dotnet)
  install(FILES ${PROJECT_SOURCE_DIR}/bindings/dotnet/sample/ListProfiles.cs
    DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples COMPONENT dotnet)
endif()
