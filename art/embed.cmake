# Writes OUTPUT, a C++ file that defines ProgramIcon and ProgramIconSize from the bytes of INPUT.
#   cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -P embed.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
if(digits EQUAL 0)
  message(FATAL_ERROR "${INPUT} is empty")
endif()
# Sixteen bytes a line, each as 0xNN.
string(REGEX REPLACE "(................................)" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
string(STRIP "${hex}" hex)
string(REPLACE "\n" "\n    " hex "${hex}")
file(WRITE "${OUTPUT}" "// Made from art/icon.ico at build time by art/embed.cmake; not to be edited.
#include \"program_icon.h\"

// Aligned like resource data in a Windows image, so a reader may view the headers in place.
alignas(8) extern const unsigned char ProgramIcon[] = {
    ${hex}
};
extern const size_t ProgramIconSize = sizeof ProgramIcon;
")
