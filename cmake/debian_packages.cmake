# The Debian packages, one for each install component (cmake/install.cmake), named as Debian
# names a library's parts:
#   libzn-wlanapi1                the shared library, by its SONAME, with shlibs and symbols
#   libzn-wlanapi-dev             what building against it needs
#   zn-wlan                       the tool, its manual page and completion, the documentation
#   python3-zn-wlanapi            the Python binding
#   libzn-wlanapi-interop1.0-cil  the C# assembly, installed into the GAC (Debian's CLI policy:
#                                 lib, the assembly's name, its MAJOR.MINOR, -cil)
# each with its own copyright (DEP-5, the MIT License) and changelog. The paths the packages
# hold are those of the build's install rules under /usr.
set(ZNWLAN_LIBRARY_PACKAGE libzn-wlanapi${PROJECT_VERSION_MAJOR})
set(ZNWLAN_PYTHON_PACKAGE python3-zn-wlanapi)
set(ZNWLAN_CIL_PACKAGE libzn-wlanapi-interop${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}-cil)
# The sixteen exports have been the library's whole interface since this version: packages built
# against it need no later one.
set(ZNWLAN_EXPORTS_SINCE 1.0)
set(ZNWLAN_DEBIAN_SOURCE ${PROJECT_SOURCE_DIR}/packaging/debian)
set(ZNWLAN_DEBIAN_BUILT ${PROJECT_BINARY_DIR}/packaging/debian)

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING IGNORE)
set(CPACK_COMPONENTS_ALL library development tool python dotnet)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SOURCE zn-wlanapi)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZNWLAN_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(ZNWLAN_DEBIAN_VERSION ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
# Each description: its synopsis, then a paragraph about the project, then one about the package
# (cpack indents the lines and writes an empty one as " .").
set(ZNWLAN_ABOUT "ZN_WLanAPI is the wireless LAN library of a rugged Windows CE handheld:
sixteen C exports that keep the radio's profiles, connect, switch the radio,
report the connection and back the configuration up. On Linux it runs over a
simulated handheld kept in a device folder, which zn-wlan makes.")

set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME ${ZNWLAN_LIBRARY_PACKAGE})
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SUGGESTS zn-wlan)
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION "wireless LAN library of a handheld, over a simulated handheld
${ZNWLAN_ABOUT}

This package holds the shared library libZN_WLanAPI.so.${PROJECT_VERSION_MAJOR}.")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libzn-wlanapi-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${ZNWLAN_LIBRARY_PACKAGE} (= ${ZNWLAN_DEBIAN_VERSION})")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "development files of the handheld's wireless LAN library
${ZNWLAN_ABOUT}

This package holds the header ZN_WLanAPI.h, the CMake package (find_package
ZN_WLanAPI) and the pkg-config file for building against libZN_WLanAPI.so.")
set(CPACK_DEBIAN_TOOL_PACKAGE_NAME zn-wlan)
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_TOOL_PACKAGE_RECOMMENDS bash-completion)
set(CPACK_DEBIAN_TOOL_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_TOOL_DESCRIPTION "command-line tool for the handheld's wireless LAN library
${ZNWLAN_ABOUT}

zn-wlan makes device folders and runs the library's exports on them, one verb
for each thing a person does with the radio. This package also holds the
documentation of the library and its bindings, with their examples.")
set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME ${ZNWLAN_PYTHON_PACKAGE})
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_DEBIAN_PYTHON_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "python3:any (>= 3.8), ${ZNWLAN_LIBRARY_PACKAGE} (>= ${ZNWLAN_EXPORTS_SINCE})")
set(CPACK_DEBIAN_PYTHON_DESCRIPTION "Python 3 binding of the handheld's wireless LAN library
${ZNWLAN_ABOUT}

This package holds the module zn_wlanapi, which loads libZN_WLanAPI.so.${PROJECT_VERSION_MAJOR}
through ctypes.")
set(CPACK_DEBIAN_DOTNET_PACKAGE_NAME ${ZNWLAN_CIL_PACKAGE})
set(CPACK_DEBIAN_DOTNET_PACKAGE_SECTION cli-mono)
set(CPACK_DEBIAN_DOTNET_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DOTNET_PACKAGE_DEPENDS
  "libmono-corlib4.5-cil, mono-runtime, cli-common (>= 0.5.1), ${ZNWLAN_LIBRARY_PACKAGE} (>= ${ZNWLAN_EXPORTS_SINCE})")
set(CPACK_DEBIAN_DOTNET_DESCRIPTION "CLI binding of the handheld's wireless LAN library
${ZNWLAN_ABOUT}

This package holds the assembly ZN_WLanAPI.Interop, installed into the GAC,
with its XML documentation and its pkg-config file, for
mcs -pkg:ZN_WLanAPI.Interop.")

# Each package's copyright and changelog, in its own folder of /usr/share/doc.
configure_file(${ZNWLAN_DEBIAN_SOURCE}/changelog.in ${ZNWLAN_DEBIAN_BUILT}/changelog.Debian @ONLY)
execute_process(COMMAND gzip -9nf ${ZNWLAN_DEBIAN_BUILT}/changelog.Debian COMMAND_ERROR_IS_FATAL ANY)
# DEP-5 wants the licence's text with each blank line a " ." and every other line indented.
string(REPLACE "\n\n" "\n.\n" ZNWLAN_LICENSE_TERMS "${ZNWLAN_LICENSE_TEXT}")
string(REGEX REPLACE "^MIT License\n\\.\nCopyright[^\n]*\n\\.\n" "" ZNWLAN_LICENSE_TERMS "${ZNWLAN_LICENSE_TERMS}")
string(REPLACE "\n" "\n " ZNWLAN_LICENSE_TERMS " ${ZNWLAN_LICENSE_TERMS}")
configure_file(${ZNWLAN_DEBIAN_SOURCE}/copyright.in ${ZNWLAN_DEBIAN_BUILT}/copyright @ONLY)
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER ${component} upper)
  install(FILES ${ZNWLAN_DEBIAN_BUILT}/changelog.Debian.gz ${ZNWLAN_DEBIAN_BUILT}/copyright
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME} COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()

# The library: ldconfig by the trigger; the shlibs and symbols files for the packages built
# against it, the symbols from the export table.
configure_file(${ZNWLAN_DEBIAN_SOURCE}/shlibs.in ${ZNWLAN_DEBIAN_BUILT}/shlibs @ONLY)
file(STRINGS ${PROJECT_SOURCE_DIR}/ZN_WLanAPI/ZN_WLanAPI.def ZNWLAN_EXPORTS REGEX "^ +ZNAPIWLAN_[A-Za-z]+ ")
set(symbols "libZN_WLanAPI.so.${PROJECT_VERSION_MAJOR} ${ZNWLAN_LIBRARY_PACKAGE} #MINVER#\n"
  "* Build-Depends-Package: libzn-wlanapi-dev\n")
foreach(line IN LISTS ZNWLAN_EXPORTS)
  string(REGEX MATCH "ZNAPIWLAN_[A-Za-z]+" name "${line}")
  list(APPEND symbols " ${name}@Base ${ZNWLAN_EXPORTS_SINCE}\n")
endforeach()
list(JOIN symbols "" symbols)
file(WRITE ${ZNWLAN_DEBIAN_BUILT}/symbols "${symbols}")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${ZNWLAN_DEBIAN_SOURCE}/triggers ${ZNWLAN_DEBIAN_BUILT}/shlibs
  ${ZNWLAN_DEBIAN_BUILT}/symbols)

# The Python package: byte-compiled at installation, cleaned before removal.
foreach(script postinst prerm)
  configure_file(${ZNWLAN_DEBIAN_SOURCE}/python.${script}.in ${ZNWLAN_DEBIAN_BUILT}/python/${script} @ONLY)
  configure_file(${ZNWLAN_DEBIAN_SOURCE}/cil.${script}.in ${ZNWLAN_DEBIAN_BUILT}/cil/${script} @ONLY)
endforeach()
set(CPACK_DEBIAN_PYTHON_PACKAGE_CONTROL_EXTRA ${ZNWLAN_DEBIAN_BUILT}/python/postinst ${ZNWLAN_DEBIAN_BUILT}/python/prerm)

# The CLI library: registered with cli-common, which installs it into each runtime's GAC; its
# clilibs file comes from the built assembly (packaging/debian/cpack_project.cmake.in).
configure_file(${ZNWLAN_DEBIAN_SOURCE}/installcligac.in ${ZNWLAN_DEBIAN_BUILT}/${ZNWLAN_CIL_PACKAGE}.installcligac @ONLY)
install(FILES ${ZNWLAN_DEBIAN_BUILT}/${ZNWLAN_CIL_PACKAGE}.installcligac
  DESTINATION ${CMAKE_INSTALL_DATADIR}/cli-common/packages.d COMPONENT dotnet EXCLUDE_FROM_ALL)
set(CPACK_DEBIAN_DOTNET_PACKAGE_CONTROL_EXTRA ${ZNWLAN_DEBIAN_BUILT}/cil/postinst ${ZNWLAN_DEBIAN_BUILT}/cil/prerm)

set(ZNWLAN_DOTNET_ASSEMBLY ${PROJECT_BINARY_DIR}/bindings/dotnet/ZN_WLanAPI.Interop.dll)
configure_file(${ZNWLAN_DEBIAN_SOURCE}/cpack_project.cmake.in ${ZNWLAN_DEBIAN_BUILT}/cpack_project.cmake.in @ONLY)
file(GENERATE OUTPUT ${ZNWLAN_DEBIAN_BUILT}/cpack_project.cmake INPUT ${ZNWLAN_DEBIAN_BUILT}/cpack_project.cmake.in)
set(CPACK_PROJECT_CONFIG_FILE ${ZNWLAN_DEBIAN_BUILT}/cpack_project.cmake)
include(CPack)
