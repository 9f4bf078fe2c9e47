# Writes a C++ source that defines the std::string_view NAME (with its namespace) as the bytes
# of INPUT: cmake -DINPUT=... -DOUTPUT=... -DNAME=... -P embed_file.cmake
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n"
       bytes "${bytes}")
string(REGEX REPLACE "::[^:]*$" "" namespace "${NAME}")
string(REGEX REPLACE "^.*::" "" variable "${NAME}")
file(WRITE "${OUTPUT}"
     "// Generated from ${INPUT}.\n#include <string_view>\n\nnamespace ${namespace} {\n\n"
     "namespace {\nconst unsigned char bytes[] = {\n${bytes}};\n}  // namespace\n\n"
     "extern const std::string_view ${variable};\n"
     "const std::string_view ${variable}(reinterpret_cast<const char*>(bytes), sizeof bytes);\n\n"
     "}  // namespace ${namespace}\n")
