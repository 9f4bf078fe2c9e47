#pragma once

#include <optional>
#include <string>
#include <string_view>

// The command line of a program that is started without arguments: besides the start itself it
// answers only --help and --version.
namespace platform {

// The version of this build: the project's version, as CMake has it.
std::string_view version();

// What --version writes: "PROGRAM (Tippspiel) VERSION" and a line end.
std::string version_text(std::string_view program);

// Nothing for a command line without arguments (argc 1): the program starts. Otherwise the exit
// status, once the answer is written: the help for a first argument --help and the version for
// --version on standard output (0), a line on what is wrong and the usage on standard error for
// anything else (2). The help's first line is the usage.
std::optional<int> answer_command_line(std::string_view program, int argc, const char* const* argv,
                                       std::string_view help);

}  // namespace platform
