# A program that is not instrumented itself (the Python interpreter, the Mono runtime) can load
# the instrumented library of the asan preset only with the sanitizer runtimes loaded first.
# The program's own allocations are not ours to check for leaks.
include_guard(GLOBAL)

function(znwlan_preload_sanitizer_runtimes test)
  # ThreadSanitizer cannot be loaded into a program that was not built with it; the tsan
  # preset is for the library's own threads, which its GoogleTest suites drive.
  if(ZNWLAN_SANITIZE_THREAD)
    set_property(TEST ${test} PROPERTY DISABLED TRUE)
    return()
  endif()
  if(NOT ZNWLAN_SANITIZE)
    return()
  endif()
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
    OUTPUT_VARIABLE asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libubsan.so
    OUTPUT_VARIABLE ubsan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
    "LD_PRELOAD=${asan_runtime}:${ubsan_runtime}" "ASAN_OPTIONS=detect_leaks=0")
endfunction()
