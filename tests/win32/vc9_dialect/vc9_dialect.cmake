# The dialect of Visual C++ 2008, the handheld's compiler: clang in its Visual C++ mode at that
# version (_MSC_VER 1500, C++03) reads every source of the DLL in this build's flavour, once with
# wchar_t as a type of its own and once as unsigned short (/Zc:wchar_t-), with the warnings
# of our builds as errors. It checks the language only (-fsyntax-only), in a few seconds.
#
# Headers: the flavour's Windows declarations as the build has them (ce_declarations.h for the
# CE flavour, mingw-w64's windows.h for the desktop's), and the C and C++ run-time headers of
# mingw-w64 and its libstdc++. Those support GCC, not Visual C++, so they are read on their GNU
# path: clang announces __GNUC__ (no source of the DLL looks at it), _X86_ is defined as
# mingw's compiler defines it, and __declspec is a macro of itself as GCC has it. GCC's own
# headers (stddef.h and the like) give way to clang's. vc9_dialect/include stands for what
# Visual C++ 2008 lacks: a source that includes <stdint.h> stops there.
find_program(ZNWLAN_CLANGXX NAMES clang++ clang++-14 REQUIRED)

execute_process(COMMAND ${CMAKE_CXX_COMPILER} -xc++ -E -v -
  INPUT_FILE /dev/null OUTPUT_QUIET ERROR_VARIABLE ZNWLAN_MINGW_SEARCH RESULT_VARIABLE failed)
string(REGEX MATCH "#include <\\.\\.\\.> search starts here:\n(.*)\nEnd of search list" found "${ZNWLAN_MINGW_SEARCH}")
if(failed OR NOT found)
  message(FATAL_ERROR "${CMAKE_CXX_COMPILER} did not name its include folders")
endif()
string(REPLACE "\n" ";" ZNWLAN_MINGW_INCLUDES "${CMAKE_MATCH_1}")
set(ZNWLAN_VC9_SYSTEM_INCLUDES "")
foreach(folder IN LISTS ZNWLAN_MINGW_INCLUDES)
  string(STRIP "${folder}" folder)
  if(NOT folder MATCHES "/lib/gcc/[^/]+/[^/]+/include(-fixed)?$")
    list(APPEND ZNWLAN_VC9_SYSTEM_INCLUDES -isystem ${folder})
  endif()
endforeach()

set(ZNWLAN_VC9_DIR ${CMAKE_CURRENT_LIST_DIR})
set(ZNWLAN_VC9_OPTIONS --target=i686-pc-windows-msvc -fms-compatibility-version=15.00 -std=c++03 -fsyntax-only
  -Wall -Wextra -Werror
  -fgnuc-version=4.2.1 -D_X86_ "-D__declspec(x)=__declspec(x)"
  -I${ZNWLAN_VC9_DIR}/include -I${PROJECT_SOURCE_DIR}/ZN_WLanAPI/include -I${PROJECT_SOURCE_DIR}/ZN_WLanAPI/src
  ${ZNWLAN_VC9_SYSTEM_INCLUDES}
  "$<$<BOOL:$<TARGET_PROPERTY:znwlan_core,COMPILE_DEFINITIONS>>:-D$<JOIN:$<TARGET_PROPERTY:znwlan_core,COMPILE_DEFINITIONS>,$<SEMICOLON>-D>>")
# The defines of the device SDK's project template that the sources look at, but UNDER_CE,
# which selects the SDK's own headers, and the processor's (ARM, ARMV4I): this is x86 code.
if(ZNWLAN_WINDOWS_CE)
  set(ZNWLAN_VC9_FLAVOUR ce)
  list(APPEND ZNWLAN_VC9_OPTIONS -D_WIN32_WCE=0x502 -DWINCE -DUNICODE -D_UNICODE)
else()
  set(ZNWLAN_VC9_FLAVOUR desktop)
  list(APPEND ZNWLAN_VC9_OPTIONS -DUNICODE -D_UNICODE)
endif()
set(ZNWLAN_VC9_WCHAR_AS_UNSIGNED_SHORT -Xclang -fno-wchar -include ${ZNWLAN_VC9_DIR}/wchar_t_as_unsigned_short.h)

# Every source of ZN_WLanAPI.dll that Visual C++ compiles (our GCC start-up is GCC's alone),
# and in the CE flavour those of the device self-test, which is built with it.
set(ZNWLAN_VC9_SOURCES
  "$<TARGET_PROPERTY:znwlan_core,SOURCES>"
  "$<TARGET_PROPERTY:znwlan_platform_win32,SOURCES>"
  ${PROJECT_SOURCE_DIR}/ZN_WLanAPI/src/dll_entry/library_entry.cpp)
if(ZNWLAN_WINDOWS_CE)
  file(GLOB ZNWLAN_VC9_SELFTEST_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/device_selftest/*.cpp)
  list(REMOVE_ITEM ZNWLAN_VC9_SELFTEST_SOURCES ${PROJECT_SOURCE_DIR}/device_selftest/gcc_exe_startup.cpp)
  list(APPEND ZNWLAN_VC9_SOURCES ${ZNWLAN_VC9_SELFTEST_SOURCES})
endif()

add_test(NAME vc9_dialect_${ZNWLAN_VC9_FLAVOUR}_native_wchar_t
  COMMAND ${ZNWLAN_CLANGXX} ${ZNWLAN_VC9_OPTIONS} ${ZNWLAN_VC9_SOURCES}
  COMMAND_EXPAND_LISTS)
add_test(NAME vc9_dialect_${ZNWLAN_VC9_FLAVOUR}_wchar_t_as_unsigned_short
  COMMAND ${ZNWLAN_CLANGXX} ${ZNWLAN_VC9_OPTIONS} ${ZNWLAN_VC9_WCHAR_AS_UNSIGNED_SHORT} ${ZNWLAN_VC9_SOURCES}
  COMMAND_EXPAND_LISTS)

# The check stops what Visual C++ 2008 would: once, in the CE build.
if(ZNWLAN_WINDOWS_CE)
  add_test(NAME vc9_dialect_refuses_stdint_h
    COMMAND ${ZNWLAN_CLANGXX} ${ZNWLAN_VC9_OPTIONS} ${ZNWLAN_VC9_DIR}/includes_stdint.cpp
    COMMAND_EXPAND_LISTS)
  set_tests_properties(vc9_dialect_refuses_stdint_h PROPERTIES
    PASS_REGULAR_EXPRESSION "includes_stdint\\.cpp:2:[^\n]*\n[^\n]*error: \"Visual C\\+\\+ 2008 has no <stdint\\.h>")
  add_test(NAME vc9_dialect_refuses_wchar_t_overloads_as_unsigned_short
    COMMAND ${ZNWLAN_CLANGXX} ${ZNWLAN_VC9_OPTIONS} ${ZNWLAN_VC9_WCHAR_AS_UNSIGNED_SHORT}
      ${ZNWLAN_VC9_DIR}/wchar_t_overloads.cpp
    COMMAND_EXPAND_LISTS)
  set_tests_properties(vc9_dialect_refuses_wchar_t_overloads_as_unsigned_short PROPERTIES
    PASS_REGULAR_EXPRESSION "wchar_t_overloads\\.cpp:4:[0-9]+: error: redefinition of 'Units'")
endif()
