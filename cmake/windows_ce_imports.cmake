# The Windows CE flavour of ZN_WLanAPI.dll links against import libraries made from its list
# of allowed imports (ZN_WLanAPI/src/platform/win32/ce_imports.txt), not against mingw-w64's
# desktop libraries: a call to anything the list lacks does not link.
#
# Each entry line of the list is "<dll> <function> <convention> <reference>", the convention
# being "@N" for a __stdcall function that removes N bytes of arguments (the Windows API's
# convention on 32-bit x86) or "cdecl" (the C run-time and the variadic NKDbgPrintfW). Indented
# lines are notes. For every DLL of the list this makes a .def with the decorated names and an
# import library whose symbols (__imp__RegOpenKeyExW@20, _memcpy) bind to the undecorated
# names the DLL exports, and adds an imported target <prefix>_<dll stem> for it; the prefix is
# znwlan_ce_import unless a third argument names another (a second list, the device
# self-test's, makes its import libraries beside the first's).
function(znwlan_ce_import_libraries list_file output_dir)
  set(prefix znwlan_ce_import)
  if(ARGC GREATER 2)
    set(prefix ${ARGV2})
  endif()
  file(STRINGS ${list_file} lines REGEX "^[A-Za-z]")
  set(dlls "")
  foreach(line IN LISTS lines)
    # A compiler helper of the device's ARM compiler ("helper:" and the GCC and clang names it
    # stands in for): the ARM build's, never imported by an x86 build.
    if(line MATCHES "^[A-Za-z0-9_]+\\.dll[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]+helper:")
      continue()
    endif()
    if(NOT line MATCHES "^([A-Za-z0-9_]+)\\.dll[ \t]+([A-Za-z_][A-Za-z0-9_]*)[ \t]+(@[0-9]+|cdecl)[ \t]+https://")
      message(FATAL_ERROR "${list_file}: cannot read the entry \"${line}\"")
    endif()
    set(stem "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_2}")
    if(CMAKE_MATCH_3 STREQUAL "cdecl")
      set(symbol "${name}")
    else()
      set(symbol "${name}${CMAKE_MATCH_3}")
    endif()
    if(NOT stem IN_LIST dlls)
      list(APPEND dlls ${stem})
      set(exports_${stem} "")
    endif()
    string(APPEND exports_${stem} "  ${symbol}\n")
  endforeach()

  foreach(stem IN LISTS dlls)
    set(def ${output_dir}/${stem}.def)
    set(library ${output_dir}/lib${stem}-ce.a)
    file(CONFIGURE OUTPUT ${def} CONTENT "LIBRARY ${stem}.dll\nEXPORTS\n${exports_${stem}}" @ONLY)
    # Made while the build is configured, so that every target can link it at once; the
    # list is a configure dependency.
    execute_process(
      COMMAND ${ZNWLAN_DLLTOOL} --kill-at --input-def ${def} --dllname ${stem}.dll --output-lib ${library}
      RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "${ZNWLAN_DLLTOOL} could not make ${library} from ${def}")
    endif()
    add_library(${prefix}_${stem} STATIC IMPORTED GLOBAL)
    set_target_properties(${prefix}_${stem} PROPERTIES IMPORTED_LOCATION ${library})
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
endfunction()
