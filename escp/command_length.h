#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// How many bytes an ESC command takes, its parameters and data included, so that a command the
// interpreter does not carry out is skipped whole and the text after it stays intact.
namespace escp {

struct CommandLength {
    std::size_t bytes = 0;  // 0: the stream ends inside the command
    bool known = true;      // false: an unknown command, taken as ESC and its letter
};

// bytes starts with ESC.
CommandLength command_length(std::string_view bytes);

// A command as the warnings name it: "ESC W", "ESC ( G".
std::string command_name(std::string_view command);

// A byte as it is written in a command's name: "NUL", "SO", "W", "0x8F".
std::string byte_name(std::uint8_t byte);

// Bytes of data per column of the bit-image densities of ESC "*"; 0 for an unknown density.
std::size_t bytes_per_column(unsigned char density);

}  // namespace escp
