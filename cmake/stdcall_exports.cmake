# 32-bit Windows: a __stdcall function's symbol carries the bytes of its arguments
# (ZNAPIWLAN_ConnectAP@12), which the callee removes from the stack. GNU ld matches a .def
# entry to a symbol only by that decorated name, so the 32-bit DLL links with a copy of
# ZN_WLanAPI.def whose entries are decorated: --kill-at then exports the undecorated names,
# and dlltool -k makes the import library whose symbols a caller compiled against the header
# asks for (__imp__ZNAPIWLAN_ConnectAP@12), each bound to the undecorated name in the DLL.
#
# Every argument of the sixteen exports is a 32-bit value or a pointer, four bytes each; a
# count that does not match the compiler's own decoration fails the link (no such symbol).
function(znwlan_decorate_stdcall_def source header output)
  file(READ ${header} declarations)
  file(STRINGS ${source} lines)
  set(decorated "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([ \t]*)(ZNAPIWLAN_[A-Za-z0-9_]+)([ \t]+@[0-9]+.*)$")
      set(indent "${CMAKE_MATCH_1}")
      set(name "${CMAKE_MATCH_2}")
      set(ordinal "${CMAKE_MATCH_3}")
      if(NOT declarations MATCHES "ZNWLAN_CALL[ \t]+${name}[ \t]*\\(([^)]*)\\)")
        message(FATAL_ERROR "${header} declares no ${name}")
      endif()
      string(STRIP "${CMAKE_MATCH_1}" parameters)
      if(parameters STREQUAL "void" OR parameters STREQUAL "")
        set(bytes 0)
      else()
        string(REGEX REPLACE "[^,]" "" commas "${parameters}")
        string(LENGTH "${commas}" count)
        math(EXPR bytes "(${count} + 1) * 4")
      endif()
      string(APPEND decorated "${indent}${name}@${bytes}${ordinal}\n")
    else()
      string(APPEND decorated "${line}\n")
    endif()
  endforeach()
  file(CONFIGURE OUTPUT ${output} CONTENT "${decorated}" @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source} ${header})
endfunction()
