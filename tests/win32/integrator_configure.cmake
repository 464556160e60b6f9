# The device integrator's first step, tried here: configuring for Windows without GoogleTest's
# sources, with mingw-w64 (the Windows CE flavour) and with a compiler that takes Visual C++'s
# command line (clang in its cl mode, standing in for Visual C++, which this machine lacks).
# Each configure must succeed with the one line that turns the tests off and why; the Visual
# C++ one must give the DLL's targets none of GCC's compile or link options. Configure only:
# nothing is compiled. The folders it makes are removed again.
#
# cmake -DSOURCE_DIR=... -DWORK_DIR=... -DMINGW_TOOLCHAIN=... -DCLANG=... -P integrator_configure.cmake
foreach(variable SOURCE_DIR WORK_DIR MINGW_TOOLCHAIN CLANG)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

set(failures "")
function(configure name expected_line)
  set(build ${WORK_DIR}/${name})
  file(REMOVE_RECURSE ${build})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G "Unix Makefiles"
      -DZNWLAN_GOOGLETEST_SOURCE_DIR=${WORK_DIR}/no-googletest ${ARGN}
    RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(failed)
    list(APPEND failures "${name}: the configure failed:\n${output}${errors}")
  elseif(NOT output MATCHES "-- ZN_WLanAPI: tests off by default: ${expected_line}[^\n]*; -DZNWLAN_BUILD_TESTS=ON builds them\n")
    list(APPEND failures "${name}: no line turning the tests off for ${expected_line}:\n${output}")
  elseif(EXISTS ${build}/tests)
    list(APPEND failures "${name}: tests were configured")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

configure(mingw-ce "no GoogleTest sources in "
  --toolchain ${MINGW_TOOLCHAIN} -DZNWLAN_WINDOWS_CE=ON)

# clang chooses its cl mode by the name it is started under. Visual C++'s linker, archiver and
# manifest tool are never run by a configure of this kind: /bin/true stands in for them, and
# the word size that CMake would learn from a linked program is given.
set(cl ${WORK_DIR}/visual-c++/clang-cl)
file(MAKE_DIRECTORY ${WORK_DIR}/visual-c++)
file(CREATE_LINK ${CLANG} ${cl} SYMBOLIC)
configure(visual-c++-ce "Visual C\\+\\+ builds the DLL alone"
  -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_C_COMPILER=${cl} -DCMAKE_CXX_COMPILER=${cl}
  -DCMAKE_LINKER=/bin/true -DCMAKE_AR=/bin/true -DCMAKE_MT=/bin/true -DCMAKE_RC_COMPILER=/bin/true
  -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY -DCMAKE_SIZEOF_VOID_P=4 -DZNWLAN_WINDOWS_CE=ON)
set(targets ${WORK_DIR}/visual-c++-ce/ZN_WLanAPI/CMakeFiles)
foreach(target znwlan_core znwlan_platform_win32 znwlan_dll)
  if(NOT EXISTS ${targets}/${target}.dir/flags.make)
    list(APPEND failures "visual-c++-ce: no ${target}")
    continue()
  endif()
  file(READ ${targets}/${target}.dir/flags.make flags)
  if(EXISTS ${targets}/${target}.dir/link.txt)
    file(READ ${targets}/${target}.dir/link.txt link)
    string(APPEND flags "${link}")
  endif()
  string(REGEX MATCHALL "(^| )(-W[a-z]|-f[a-z]|-pedantic|-nostdlib|-static|-std=|-l[a-z])[^ \n]*" gcc_options "${flags}")
  if(gcc_options)
    list(APPEND failures "visual-c++-ce: ${target} is given GCC's options:${gcc_options}")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
if(failures)
  string(JOIN "\n" text ${failures})
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "Configured for Windows without GoogleTest with mingw-w64 and with Visual C++'s command line; "
  "the tests off, no GCC option for Visual C++")
