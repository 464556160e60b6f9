# zn-wlan(1) and the bash completion of zn-wlan, made from the built program's verb table
# (zn-wlan --help-json, read by packaging/zn-wlan/verb_table.py), so that both follow its
# verbs, options and texts. The manual page cites the documentation where it is installed.
# A cross build runs the program under its emulator.
include(${PROJECT_SOURCE_DIR}/cmake/target_programs.cmake)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
znwlan_program_file(zn-wlan ZNWLAN_CLI_PROGRAM)

set(ZNWLAN_PAGES_SOURCE ${PROJECT_SOURCE_DIR}/packaging/zn-wlan)
set(ZNWLAN_MANPAGE_BUILT ${PROJECT_BINARY_DIR}/packaging/zn-wlan.1)
set(ZNWLAN_MANPAGE ${PROJECT_BINARY_DIR}/packaging/zn-wlan.1.gz)  # made when installed
set(ZNWLAN_COMPLETION ${PROJECT_BINARY_DIR}/packaging/zn-wlan.bash)
add_custom_command(OUTPUT ${ZNWLAN_MANPAGE_BUILT}
  COMMAND ${Python3_EXECUTABLE} ${ZNWLAN_PAGES_SOURCE}/manpage.py build ${ZNWLAN_MANPAGE_BUILT}
    ${ZNWLAN_PAGES_SOURCE}/sections.roff ${ZNWLAN_CLI_PROGRAM}
  DEPENDS zn-wlan ${ZNWLAN_PAGES_SOURCE}/manpage.py ${ZNWLAN_PAGES_SOURCE}/verb_table.py ${ZNWLAN_PAGES_SOURCE}/sections.roff
  COMMENT "zn-wlan(1) from zn-wlan --help-json")
add_custom_command(OUTPUT ${ZNWLAN_COMPLETION}
  COMMAND ${Python3_EXECUTABLE} ${ZNWLAN_PAGES_SOURCE}/completion.py ${ZNWLAN_COMPLETION}
    ${ZNWLAN_PAGES_SOURCE}/completion.bash ${ZNWLAN_CLI_PROGRAM}
  DEPENDS zn-wlan ${ZNWLAN_PAGES_SOURCE}/completion.py ${ZNWLAN_PAGES_SOURCE}/verb_table.py ${ZNWLAN_PAGES_SOURCE}/completion.bash
  COMMENT "bash completion of zn-wlan from zn-wlan --help-json")
add_custom_target(znwlan_pages ALL DEPENDS ${ZNWLAN_MANPAGE_BUILT} ${ZNWLAN_COMPLETION})
