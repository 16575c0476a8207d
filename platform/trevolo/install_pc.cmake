# Install step: writes trevolo.pc from TREVOLO_PC_TEMPLATE into TREVOLO_PC_DIR (relative to the
# prefix, or absolute) with the prefix this install is made for.
set(TREVOLO_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
if(IS_ABSOLUTE "${TREVOLO_PC_DIR}")
  set(pc_file "$ENV{DESTDIR}${TREVOLO_PC_DIR}/trevolo.pc")
else()
  set(pc_file "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${TREVOLO_PC_DIR}/trevolo.pc")
endif()
message(STATUS "Installing: ${pc_file}")
configure_file("${TREVOLO_PC_TEMPLATE}" "${pc_file}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${pc_file}")
