# Runs the device self-test under Wine as the integrator runs it on the handheld: with no
# argument, so that it writes its report to \ZN_WLanAPI_selftest.txt (under the test
# coredll.dll the root of drive C: of the Wine prefix). Prints the report, removes it, and
# fails unless every check passed: the exit code is 0, the summary counts no failure, and each
# of the checks below has its PASS line.
#
# cmake -DEMULATOR=env|WINEPREFIX=...|wine -DWINEPREFIX=... -DPROGRAM=ZN_WLanAPI_selftest.exe
#       -P run_device_selftest.cmake
foreach(variable EMULATOR WINEPREFIX PROGRAM)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()
string(REPLACE "|" ";" emulator "${EMULATOR}")
set(drive ${WINEPREFIX}/drive_c)
set(report ${drive}/ZN_WLanAPI_selftest.txt)
# The handheld has its flash volume; the prefix gets the folder that stands for it.
file(MAKE_DIRECTORY ${drive}/Nand)
file(REMOVE ${report})

execute_process(COMMAND ${emulator} ${PROGRAM} RESULT_VARIABLE code)
if(NOT EXISTS ${report})
  message(FATAL_ERROR "The self-test (exit code ${code}) wrote no report to ${report}")
endif()
file(READ ${report} text)
file(REMOVE ${report})
message("${text}")

set(expected "exports by ordinal" "scrambler" "RegDeleteKeyW" "NKDbgPrintfW" "MoveFileW on \\\\Nand"
  "the library's replace on \\\\Nand" "profile mutex")
set(failures "")
foreach(check IN LISTS expected)
  if(NOT text MATCHES "(^|\n)PASS +${check}: ")
    list(APPEND failures "no PASS line for \"${check}\"")
  endif()
endforeach()
if(NOT code EQUAL 0)
  list(APPEND failures "exit code ${code}")
endif()
if(NOT text MATCHES "\nSUMMARY [0-9]+ passed, 0 failed, [0-9]+ observed[\r\n]*$")
  list(APPEND failures "the summary counts failures, or is not the last line")
endif()
if(failures)
  string(JOIN "; " failures ${failures})
  message(FATAL_ERROR "The device self-test did not pass under Wine: ${failures}")
endif()
