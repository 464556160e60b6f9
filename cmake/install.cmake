# What `cmake --install` puts where, under the GNU directory names: on the host zn-wlan, the
# shared library with its SONAME, the header, the CMake package and the pkg-config file for
# developers, the manual page, the bash completion, the documentation and the C# assembly; in
# a Windows build the DLL, its import library, the export table and the header, laid out as
# Windows SDKs are. Tests, benchmarks and fuzzers install nothing.
#
# One component for each Debian package that cmake/debian_packages.cmake makes:
#   library      libZN_WLanAPI.so.1                                    libzn-wlanapi1
#   development  the header, the .so link, the CMake and pkg-config files  libzn-wlanapi-dev
#   tool         zn-wlan, its manual page and completion, the documentation  zn-wlan
#   python       the zn_wlanapi package where Debian's Python looks      python3-zn-wlanapi
#   dotnet       the assembly, its .dll.config, XML documentation and .pc  libzn-wlanapi-interop1.0-cil
# and licence, LICENSE beside the documentation, which the Debian packages carry as their
# copyright file instead. What only a Debian package holds (python, each package's copyright
# and changelog, the GAC registration) is EXCLUDE_FROM_ALL: cpack installs it component by
# component, a plain `cmake --install` leaves it out. The Python package is installed into
# venvs from its wheel (bindings/python/CMakeLists.txt).
if(NOT DEFINED CMAKE_INSTALL_DOCDIR)
  set(CMAKE_INSTALL_DOCDIR share/doc/zn-wlan CACHE PATH "Documentation")
endif()
# The library in Debian's multiarch folder (lib/x86_64-linux-gnu) under every prefix, as
# Debian's own libraries are under /usr: the loader's configuration, pkg-config and
# find_package search it under /usr/local and any other prefix too.
if(NOT DEFINED CMAKE_INSTALL_LIBDIR AND CMAKE_LIBRARY_ARCHITECTURE AND NOT WIN32)
  set(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE} CACHE PATH "Object code libraries (Debian's multiarch folder)")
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
# The MIT License, for the texts that carry it (the Windows README.txt, Debian's copyright).
file(READ ${PROJECT_SOURCE_DIR}/LICENSE ZNWLAN_LICENSE_TEXT)
string(STRIP "${ZNWLAN_LICENSE_TEXT}" ZNWLAN_LICENSE_TEXT)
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
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT library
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
  # NEWLINE_STYLE changes the template's line ends, not those of the texts put into it.
  foreach(text ZNWLAN_WINDOWS_NOTE ZNWLAN_LICENSE_TEXT)
    string(REPLACE "\n" "\r\n" ${text} "${${text}}")
  endforeach()
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in
    ${PROJECT_BINARY_DIR}/packaging/README.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/README.txt DESTINATION . COMPONENT library)
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/zn_wlan_pages.cmake)
install(TARGETS zn-wlan RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)
install(TARGETS znwlan_host_library EXPORT ZN_WLanAPITargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library NAMELINK_COMPONENT development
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

# The manual page cites the documentation where this installation puts it, which only the
# install step knows (cpack installs under /usr, cmake --install where it is told).
if(IS_ABSOLUTE "${CMAKE_INSTALL_DOCDIR}")
  set(znwlan_installed_docdir "${CMAKE_INSTALL_DOCDIR}")
else()
  set(znwlan_installed_docdir "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR}")
endif()
install(CODE "
  set(znwlan_docdir \"${znwlan_installed_docdir}\")
  # cpack installs each package into a folder of its own that stands for the system's root.
  string(REGEX REPLACE \"^.*/_CPack_Packages/[^/]+/[^/]+/[^/]+/[^/]+/\" \"/\" znwlan_docdir \"\${znwlan_docdir}\")
  execute_process(COMMAND \"${Python3_EXECUTABLE}\" \"${ZNWLAN_PAGES_SOURCE}/manpage.py\" install
    \"${ZNWLAN_MANPAGE_BUILT}\" \"\${znwlan_docdir}\" \"${ZNWLAN_MANPAGE}\" COMMAND_ERROR_IS_FATAL ANY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man1\" TYPE FILE FILES \"${ZNWLAN_MANPAGE}\")
" COMPONENT tool)
install(FILES ${ZNWLAN_COMPLETION} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  RENAME zn-wlan COMPONENT tool)

# The README with the documents it links, where its links find them (docs/, bench/), the
# examples of host-library.md with the C# sample beside them.
file(GLOB ZNWLAN_DOCUMENTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT tool)
install(FILES ${ZNWLAN_DOCUMENTS} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs COMPONENT tool)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/examples DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs COMPONENT tool)
install(FILES ${PROJECT_SOURCE_DIR}/bindings/dotnet/sample/ListProfiles.cs
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs/examples COMPONENT tool)
install(FILES ${PROJECT_SOURCE_DIR}/bench/RESULTS.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/bench COMPONENT tool)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT licence)

# The C# assembly in the folder that Debian's CLI libraries use, lib/cli/NAME-MAJOR.MINOR, with
# its .dll.config and XML documentation; mcs -pkg:ZN_WLanAPI.Interop references it. The
# pkg-config file is architecture-independent, as the assembly is: share/pkgconfig.
set(ZNWLAN_DOTNET_BUILT ${PROJECT_BINARY_DIR}/bindings/dotnet)
set(ZNWLAN_DOTNET_DIR lib/cli/ZN_WLanAPI.Interop-${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
install(FILES ${ZNWLAN_DOTNET_BUILT}/ZN_WLanAPI.Interop.dll ${ZNWLAN_DOTNET_BUILT}/ZN_WLanAPI.Interop.dll.config
  ${ZNWLAN_DOTNET_BUILT}/ZN_WLanAPI.Interop.xml DESTINATION ${ZNWLAN_DOTNET_DIR} COMPONENT dotnet)
file(RELATIVE_PATH ZNWLAN_DOTNET_PC_TO_PREFIX /${CMAKE_INSTALL_DATADIR}/pkgconfig /)
configure_file(${PROJECT_SOURCE_DIR}/packaging/ZN_WLanAPI.Interop.pc.in
  ${PROJECT_BINARY_DIR}/packaging/ZN_WLanAPI.Interop.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/ZN_WLanAPI.Interop.pc
  DESTINATION ${CMAKE_INSTALL_DATADIR}/pkgconfig COMPONENT dotnet)

# The Python package as Debian's own are installed, from the wheel's unpacked files.
install(DIRECTORY ${PROJECT_BINARY_DIR}/bindings/python/dist-packages/ DESTINATION lib/python3/dist-packages
  COMPONENT python EXCLUDE_FROM_ALL)
