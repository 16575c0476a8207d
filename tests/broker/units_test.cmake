# The systemd units as systemd reads them: systemd-analyze verify, with the service pointed at
# the built daemon. Skipped (77) where systemd-analyze is not installed.
#   -DSOCKET=<trevolo-portd.socket> -DSERVICE=<trevolo-portd.service> -DPORTD=<daemon> -DWORK=<dir>
find_program(ANALYZE systemd-analyze)
if(NOT ANALYZE)
  message("systemd-analyze is not installed; the units are not checked")
  cmake_language(EXIT 77)
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${SOCKET} DESTINATION ${WORK})
file(READ ${SERVICE} service)
string(REGEX REPLACE "ExecStart=[^\n]*" "ExecStart=${PORTD}" service "${service}")
file(WRITE ${WORK}/trevolo-portd.service "${service}")
execute_process(COMMAND ${ANALYZE} verify --man=no ${WORK}/trevolo-portd.socket
                        ${WORK}/trevolo-portd.service
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "systemd-analyze verify (${rc}):\n${out}")
endif()
