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

# The target's run-time: Debian's packages for the target, unpacked by scripts/deps.sh into
# ZNWLAN_TARGET_ROOT, which the toolchain names and the emulator looks in first.
if(CMAKE_CROSSCOMPILING)
  if(NOT ZNWLAN_TARGET_ROOT)
    message(FATAL_ERROR "The toolchain file names no ZNWLAN_TARGET_ROOT, the root of the target's run-time")
  endif()
  set(ZNWLAN_TARGET_LIBRARIES ${ZNWLAN_TARGET_ROOT}/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE})
endif()

# ZNWLAN_TARGET_PYTHON, the Python of an add_test COMMAND, and ZNWLAN_TARGET_PYTHON_PROGRAM, the
# file a test executes to run it. Debian's python3 program is for one architecture at a time: a
# cross build's Python is Python's own entry point over the target's libpython. The emulator
# shows a program the root's files when it opens them but not when it asks for their status
# (qemu-arm 7.2 passes statx through), and Python's import looks a module up by its status:
# the Python is given its home by the root's real path.
if(CMAKE_CROSSCOMPILING)
  file(GLOB ZNWLAN_TARGET_LIBPYTHON ${ZNWLAN_TARGET_LIBRARIES}/libpython3.*.so.1.0)
  if(NOT ZNWLAN_TARGET_LIBPYTHON)
    message(FATAL_ERROR "No libpython in ${ZNWLAN_TARGET_LIBRARIES}: scripts/deps.sh arm unpacks it")
  endif()
  if(NOT TARGET znwlan_target_python)
    add_executable(znwlan_target_python ${PROJECT_SOURCE_DIR}/tests/python/target_python.c)
    # libpython's own dependencies lie beside it and in the root's /lib, outside the cross sysroot.
    target_link_libraries(znwlan_target_python PRIVATE ${ZNWLAN_TARGET_LIBPYTHON}
      -Wl,-rpath-link,${ZNWLAN_TARGET_LIBRARIES} -Wl,-rpath-link,${ZNWLAN_TARGET_ROOT}/lib/${CMAKE_LIBRARY_ARCHITECTURE})
  endif()
  set(ZNWLAN_TARGET_PYTHON ${CMAKE_BINARY_DIR}/emulated/python)
  set(ZNWLAN_TARGET_PYTHON_PROGRAM ${ZNWLAN_TARGET_PYTHON})
  get_property(made GLOBAL PROPERTY ZNWLAN_EMULATED_PROGRAMS)
  if(NOT "python" IN_LIST made)
    set_property(GLOBAL APPEND PROPERTY ZNWLAN_EMULATED_PROGRAMS python)
    znwlan_emulated_script(${ZNWLAN_TARGET_PYTHON} -E PYTHONHOME=${ZNWLAN_TARGET_ROOT}/usr
      $<TARGET_FILE:znwlan_target_python>)
  endif()
else()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(ZNWLAN_TARGET_PYTHON Python3::Interpreter)
  set(ZNWLAN_TARGET_PYTHON_PROGRAM ${Python3_EXECUTABLE})
endif()

# ZNWLAN_TARGET_MONO: the file a test executes to run a .NET program. The target's Mono runtime
# comes from the root, where the emulator finds its native helpers and its configuration; the
# rest (the managed assemblies among it) is the machine's own Mono of the same version. On a
# processor without a floating-point unit, Debian's Mono 6.8 for armel turns double arithmetic
# into calls of its soft-float helpers but has no such path for single precision, which its JIT
# keeps as single precision by default: it aborts ("should not be reached at decompose.c") on
# the first single-precision operation it compiles. -O=-float32 has it compute single-precision
# values in double precision.
if(CMAKE_CROSSCOMPILING)
  if(NOT EXISTS ${ZNWLAN_TARGET_ROOT}/usr/bin/mono-sgen)
    message(FATAL_ERROR "No Mono for ${CMAKE_LIBRARY_ARCHITECTURE} in ${ZNWLAN_TARGET_ROOT}: scripts/deps.sh arm unpacks it")
  endif()
  set(ZNWLAN_TARGET_MONO ${CMAKE_BINARY_DIR}/emulated/mono)
  get_property(made GLOBAL PROPERTY ZNWLAN_EMULATED_PROGRAMS)
  if(NOT "mono" IN_LIST made)
    set_property(GLOBAL APPEND PROPERTY ZNWLAN_EMULATED_PROGRAMS mono)
    znwlan_emulated_script(${ZNWLAN_TARGET_MONO} ${ZNWLAN_TARGET_ROOT}/usr/bin/mono-sgen -O=-float32)
  endif()
else()
  find_program(ZNWLAN_TARGET_MONO mono REQUIRED)
endif()
