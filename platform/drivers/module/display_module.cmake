# Display drivers as modules, libtrevolo-<name>.so, that the process entry loads only when their
# display is chosen (platform/entry/src/display_module.cpp), so a program on another display never
# loads their libraries and a packager can ship them apart. One loader, one interface check and
# one rule for where a module is looked for serve every such driver:
#
#   trevolo_display_module(<name> <driver target>...)   the module trevolo-<name>
#   trevolo_display_module_exports()                    after the last module: the core's symbols
#                                                       the modules take, exported by each program
#
# A module lives where the programs' private modules do (the root CMakeLists.txt): in the same
# place relative to the program in the build tree as in the install tree; a program in
# secure-execution mode looks in the configured directory alone.
set(TREVOLO_DISPLAY_MODULE_DIR ${TREVOLO_MODULE_DIR})
set(module_from_bin ${TREVOLO_MODULE_FROM_BIN})
# For the tests, which put a module where a copied program looks for it.
set_property(GLOBAL PROPERTY TREVOLO_DISPLAY_MODULE_FROM_BIN ${module_from_bin})

# What the process entry and a module agree on: the one symbol, and the interface's version, a
# digest of the headers a module is built against (win32/, drivers/), so a module of another
# build is refused before anything of it runs.
set(TREVOLO_DISPLAY_MODULE_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})
add_library(driver_module_interface INTERFACE)
target_include_directories(driver_module_interface
                           INTERFACE ${TREVOLO_DISPLAY_MODULE_SOURCE_DIR}/include ${CMAKE_CURRENT_BINARY_DIR}/module/include)
target_link_libraries(driver_module_interface INTERFACE win32_headers)
file(GLOB_RECURSE interface_headers CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/platform/win32/include/*.h
     ${PROJECT_SOURCE_DIR}/platform/drivers/include/*.h
     ${TREVOLO_DISPLAY_MODULE_SOURCE_DIR}/include/*.h)
list(SORT interface_headers)
string(REPLACE ";" "|" header_args "${interface_headers}")
set(interface_header ${CMAKE_CURRENT_BINARY_DIR}/module/include/drivers/display_module_interface.h)
add_custom_command(OUTPUT ${interface_header}
  COMMAND ${CMAKE_COMMAND} -DOUT=${interface_header} -DVERSION=${PROJECT_VERSION}
          -DHEADERS=${header_args} -P ${TREVOLO_DISPLAY_MODULE_SOURCE_DIR}/interface_version.cmake
  DEPENDS ${interface_headers} ${TREVOLO_DISPLAY_MODULE_SOURCE_DIR}/interface_version.cmake
  COMMENT "Versioning the display module interface" VERBATIM)
add_custom_target(driver_module_interface_version DEPENDS ${interface_header})
add_dependencies(driver_module_interface driver_module_interface_version)

# The module trevolo-<name> (libtrevolo-<name>.so) from the driver's targets and one source that
# says TREVOLO_DISPLAY_MODULE(its factory). It exports that one symbol, and needs nothing from the
# build's own libraries, so it carries no RUNPATH: the core is the program's.
function(trevolo_display_module name)
  cmake_parse_arguments(M "" "" "SOURCES;LIBS" ${ARGN})
  set(target trevolo-${name})
  add_library(${target} MODULE ${M_SOURCES})
  target_link_libraries(${target} PRIVATE ${M_LIBS} driver_module_interface)
  target_link_options(${target} PRIVATE -Wl,--version-script=${TREVOLO_DISPLAY_MODULE_SOURCE_DIR}/module.map)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${TREVOLO_BUILD_MODULE_DIR}
    SKIP_BUILD_RPATH ON
    INSTALL_RPATH ""
    LINK_DEPENDS ${TREVOLO_DISPLAY_MODULE_SOURCE_DIR}/module.map)
  install(TARGETS ${target} LIBRARY DESTINATION ${TREVOLO_DISPLAY_MODULE_DIR} COMPONENT runtime)
  set_property(GLOBAL APPEND PROPERTY TREVOLO_DISPLAY_MODULES ${target})
endfunction()

# A module takes the core from the program, so there is one window table: the core symbols the
# modules use are exported from each program (--dynamic-list) and kept in it even where the
# program itself calls none of them (--undefined), read from the linked modules, so the list
# follows the drivers' code. A shared core library would do the same at the price of one more
# object loaded, and calls through the PLT, at every start of every program. What a program links
# to give them is driver_core_exports (the process entry links it); without modules it is empty.
function(trevolo_display_module_exports)
  add_library(driver_core_exports INTERFACE)
  get_property(modules GLOBAL PROPERTY TREVOLO_DISPLAY_MODULES)
  if(NOT modules)
    return()
  endif()
  set(files "")
  foreach(module ${modules})
    list(APPEND files "$<TARGET_FILE:${module}>")
  endforeach()
  string(REPLACE ";" "|" module_args "${files}")
  set(core_archives "$<TARGET_FILE:win32_core>|$<TARGET_FILE:driver_common>")
  set(exports ${CMAKE_CURRENT_BINARY_DIR}/core_exports.rsp)
  add_custom_command(OUTPUT ${exports} ${CMAKE_CURRENT_BINARY_DIR}/core_exports.list
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DMODULES=${module_args}
            -DARCHIVES=${core_archives} -DOUT=${exports}
            -DLIST=${CMAKE_CURRENT_BINARY_DIR}/core_exports.list
            -P ${TREVOLO_DISPLAY_MODULE_SOURCE_DIR}/core_exports.cmake
    DEPENDS ${modules} win32_core driver_common ${TREVOLO_DISPLAY_MODULE_SOURCE_DIR}/core_exports.cmake
    COMMENT "Listing the core symbols the display modules take from the program" VERBATIM)
  add_custom_target(driver_core_list DEPENDS ${exports})
  target_link_options(driver_core_exports INTERFACE -Wl,@${exports})
  set_target_properties(driver_core_exports PROPERTIES INTERFACE_LINK_DEPENDS ${exports})
  add_dependencies(driver_core_exports driver_core_list)
endfunction()
