# A program in the build tree finds its libraries in the build tree's lib/ and nowhere else: an
# empty RUNPATH entry would have the loader search the current directory of whoever runs it.
execute_process(COMMAND readelf -d ${PROGRAM} OUTPUT_VARIABLE dyn RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf -d ${PROGRAM} failed")
endif()
if(NOT dyn MATCHES "\\((RUNPATH|RPATH)\\)[^[]*\\[([^]]*)\\]")
  message(FATAL_ERROR "${PROGRAM} carries no RUNPATH")
endif()
set(runpath "${CMAKE_MATCH_2}")
# Trailing slashes are padding the loader drops; an empty entry is the current directory.
string(REGEX REPLACE "/+(:|$)" "\\1" entries "${runpath}")
if(NOT entries STREQUAL "${WANT}")
  message(FATAL_ERROR "${PROGRAM}: RUNPATH \"${runpath}\", expected \"${WANT}\" alone")
endif()
