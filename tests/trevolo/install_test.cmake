# Installs the library into a fresh prefix, builds a small C program against the installed copy
# with pkg-config alone, and runs it on the simulated machine. Then checks the RUNPATH of the
# installed programs: none under a system prefix, else the configured library directory first,
# which the loader still honours for a program given file capabilities.
#   -DBUILD_DIR=... -DWORK_DIR=... -DC_COMPILER=... [-DEXTRA_CFLAGS=...]
#   -DINSTALL_PREFIX=... -DINSTALL_FULL_LIBDIR=... -DINSTALL_LIBDIR=...
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --component runtime)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --component development)

file(GLOB_RECURSE pc_files ${prefix}/*/trevolo.pc)
list(LENGTH pc_files n)
if(NOT n EQUAL 1)
  message(FATAL_ERROR "expected one installed trevolo.pc, found: ${pc_files}")
endif()
get_filename_component(pc_dir ${pc_files} DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pc_dir})
run(pkg-config --cflags --libs trevolo)
string(STRIP "${out}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
separate_arguments(extra UNIX_COMMAND "${EXTRA_CFLAGS}")

file(WRITE ${WORK_DIR}/user.c [=[
#include <trevolo.h>
#include <stdio.h>
#include <string.h>

int main(void) {
  char state[32];
  Outport(0x80, 0x5a);
  unsigned v = Inport(0x80);
  unsigned failed = GetLastState(state);
  printf("%x %u %s %x\n", v, failed, state, GetDallixAddress(1));
  return v == 0x5a && !failed && !strcmp(state, "OK") ? 0 : 1;
}
]=])
run(${C_COMPILER} -std=c11 -Wall -Werror ${extra} ${WORK_DIR}/user.c ${flags} -o ${WORK_DIR}/user)

get_filename_component(lib_dir ${pc_dir} DIRECTORY)
set(ENV{LD_LIBRARY_PATH} ${lib_dir})
set(ENV{TREVOLO_BACKEND} sim)
unset(ENV{TREVOLO_SIM_CONFIG})
unset(ENV{TREVOLO_TRACE})
run(${WORK_DIR}/user)
if(NOT out STREQUAL "5a 0 OK 378\n")
  message(FATAL_ERROR "unexpected output: ${out}")
endif()
foreach(f include/trevolo.h)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(GLOB libs ${lib_dir}/libtrevolo.so*)
list(LENGTH libs n)
if(NOT n EQUAL 3)
  message(FATAL_ERROR "expected libtrevolo.so, .so.1 and .so.1.0.0 in ${lib_dir}: ${libs}")
endif()

function(runpath file out_var)
  execute_process(COMMAND readelf -d ${file} OUTPUT_VARIABLE dyn RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "readelf -d ${file} failed")
  endif()
  set(path "")
  if(dyn MATCHES "\\((RUNPATH|RPATH)\\)[^[]*\\[([^]]*)\\]")
    set(path "${CMAKE_MATCH_2}")
  endif()
  set(${out_var} "${path}" PARENT_SCOPE)
endfunction()

set(programs ${WORK_DIR}/programs)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${programs} --component runtime)
file(GLOB installed_libs ${lib_dir}/libtrevolo.so.1.*)
runpath(${installed_libs} lib_runpath)
if(NOT lib_runpath STREQUAL "")
  message(FATAL_ERROR "the library carries a RUNPATH: ${lib_runpath}")
endif()
if(INSTALL_PREFIX STREQUAL "/usr" OR INSTALL_PREFIX STREQUAL "/")
  set(want "")
else()
  set(want "${INSTALL_FULL_LIBDIR}:$ORIGIN/../${INSTALL_LIBDIR}")
endif()
file(GLOB bins ${programs}/bin/*)
if(NOT bins)
  message(FATAL_ERROR "no programs installed in ${programs}/bin")
endif()
foreach(bin ${bins})
  runpath(${bin} got)
  # trevolo-io has the library linked in and looks for none.
  if(bin MATCHES "/trevolo-io$")
    set(expected "")
  else()
    set(expected "${want}")
  endif()
  if(NOT got STREQUAL expected)
    message(FATAL_ERROR "${bin}: RUNPATH \"${got}\", expected \"${expected}\"")
  endif()
endforeach()
