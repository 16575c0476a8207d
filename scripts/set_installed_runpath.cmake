# Install step: each program installed in BIN_DIR that carries the build tree's RUNPATH
# (BUILD_RPATH) gets the installed one (INSTALLED_RPATH; none when empty), written in place.
file(GLOB programs LIST_DIRECTORIES false "${BIN_DIR}/*")
foreach(program ${programs})
  if(IS_SYMLINK "${program}")
    continue()
  endif()
  file(READ_ELF "${program}" RUNPATH runpath ERROR elf_error)
  if(elf_error OR NOT runpath STREQUAL BUILD_RPATH)
    continue()  # a script, or already written by an earlier install
  endif()
  if(INSTALLED_RPATH STREQUAL "")
    file(RPATH_REMOVE FILE "${program}")
  else()
    file(RPATH_CHANGE FILE "${program}" OLD_RPATH "${BUILD_RPATH}" NEW_RPATH "${INSTALLED_RPATH}")
  endif()
endforeach()
