# How the tests start the build's programs, and which runtimes load its library. On the build
# machine: directly, with the machine's own Python and Mono. On a cross build the kernel cannot
# start the target's programs, and qemu-user does not follow an execve into one: each program
# that a test starts in a process of its own gets a small script that runs it under the
# emulator (CMAKE_CROSSCOMPILING_EMULATOR), and the library is loaded by a Python and a Mono
# built for the target, which run under the emulator too. Each folder whose tests need these
# includes this file.

# A shell script that runs the emulator with the words given after its own, and the script's
# arguments after them.
function(znwlan_emulated_script script)
  set(line "exec")
  foreach(word IN LISTS CMAKE_CROSSCOMPILING_EMULATOR ARGN)
    string(APPEND line " '${word}'")
  endforeach()
  file(GENERATE OUTPUT ${script} CONTENT "#!/bin/sh\n${line} \"$@\"\n"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()

# The file a test executes to run the program of target, with the arguments it passes.
function(znwlan_program_file target out)
  if(NOT CMAKE_CROSSCOMPILING)
    set(${out} $<TARGET_FILE:${target}> PARENT_SCOPE)
    return()
  endif()
  set(script ${CMAKE_BINARY_DIR}/emulated/${target})
  get_property(made GLOBAL PROPERTY ZNWLAN_EMULATED_PROGRAMS)
  if(NOT target IN_LIST made)
    set_property(GLOBAL APPEND PROPERTY ZNWLAN_EMULATED_PROGRAMS ${target})
    znwlan_emulated_script(${script} $<TARGET_FILE:${target}>)
  endif()
  set(${out} ${script} PARENT_SCOPE)
endfunction()

# ZNWLAN_TARGET_PYTHON, the Python of an add_test COMMAND, and ZNWLAN_TARGET_PYTHON_PROGRAM, the
# file a test executes to run it. Debian installs the python3 program for one architecture at
# a time but libpython for several side by side: a cross build's Python is Python's own entry
# point over the target's libpython.
if(CMAKE_CROSSCOMPILING)
  file(GLOB ZNWLAN_TARGET_LIBPYTHON /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/libpython3.*.so.1.0)
  if(NOT ZNWLAN_TARGET_LIBPYTHON)
    message(FATAL_ERROR "No libpython for ${CMAKE_LIBRARY_ARCHITECTURE}: scripts/deps.sh arm installs it")
  endif()
  if(NOT TARGET znwlan_target_python)
    add_executable(znwlan_target_python ${PROJECT_SOURCE_DIR}/tests/python/target_python.c)
    # libpython's own dependencies lie beside it, outside the cross sysroot.
    target_link_libraries(znwlan_target_python PRIVATE ${ZNWLAN_TARGET_LIBPYTHON}
      -Wl,-rpath-link,/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE})
  endif()
  set(ZNWLAN_TARGET_PYTHON znwlan_target_python)
  znwlan_program_file(znwlan_target_python ZNWLAN_TARGET_PYTHON_PROGRAM)
else()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(ZNWLAN_TARGET_PYTHON Python3::Interpreter)
  set(ZNWLAN_TARGET_PYTHON_PROGRAM ${Python3_EXECUTABLE})
endif()

# ZNWLAN_TARGET_MONO: the file a test executes to run a .NET program. Debian's Mono runtime
# cannot be installed beside the machine's own for another architecture: scripts/deps.sh
# unpacks the target's into ZNWLAN_TARGET_ROOT, where the emulator looks first for every path
# the runtime opens: its native helpers and its configuration are found there, the rest (the
# managed assemblies among it) is the machine's own Mono of the same version.
if(CMAKE_CROSSCOMPILING)
  set(ZNWLAN_TARGET_ROOT ${PROJECT_SOURCE_DIR}/build/target-root/${CMAKE_LIBRARY_ARCHITECTURE} CACHE PATH
    "Target packages unpacked by scripts/deps.sh")
  if(NOT EXISTS ${ZNWLAN_TARGET_ROOT}/usr/bin/mono-sgen)
    message(FATAL_ERROR "No Mono for ${CMAKE_LIBRARY_ARCHITECTURE} in ${ZNWLAN_TARGET_ROOT}: scripts/deps.sh arm unpacks it")
  endif()
  set(ZNWLAN_TARGET_MONO ${CMAKE_BINARY_DIR}/emulated/mono)
  get_property(made GLOBAL PROPERTY ZNWLAN_EMULATED_PROGRAMS)
  if(NOT "mono" IN_LIST made)
    set_property(GLOBAL APPEND PROPERTY ZNWLAN_EMULATED_PROGRAMS mono)
    znwlan_emulated_script(${ZNWLAN_TARGET_MONO} -L ${ZNWLAN_TARGET_ROOT} ${ZNWLAN_TARGET_ROOT}/usr/bin/mono-sgen)
  endif()
else()
  find_program(ZNWLAN_TARGET_MONO mono REQUIRED)
endif()
