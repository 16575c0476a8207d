# Install step: the program just installed (PROGRAM), which carries the build tree's RUNPATH
# (BUILD_RPATH), gets the installed one (INSTALLED_RPATH; none when empty), written in place.
file(READ_ELF "${PROGRAM}" RUNPATH runpath ERROR elf_error)
if(elf_error OR NOT runpath STREQUAL BUILD_RPATH)
  return()  # already written by an earlier install
endif()
# Installed under /usr (or /) with `cmake --install --prefix`, whatever the build was configured
# for, the loader finds the library itself: a RUNPATH there would name the configured prefix.
if(CMAKE_INSTALL_PREFIX MATCHES "^/(usr/?)?$")
  set(INSTALLED_RPATH "")
endif()
if(INSTALLED_RPATH STREQUAL "")
  file(RPATH_REMOVE FILE "${PROGRAM}")
else()
  file(RPATH_CHANGE FILE "${PROGRAM}" OLD_RPATH "${BUILD_RPATH}" NEW_RPATH "${INSTALLED_RPATH}")
endif()
