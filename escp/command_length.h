#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The length rules of the command set: how many bytes a command takes, its parameters and data
// included, so that a command the interpreter does not carry out is skipped whole and the text
// after it stays intact. Each rule is given the stream from the command's ESC on.
namespace escp {

struct CommandLength {
    std::size_t bytes = 0;  // 0: the stream ends inside the command
    bool known = true;      // false: a parameter the command does not know; skipped whole
};

using LengthRule = CommandLength (*)(std::string_view bytes);

// n bytes, ESC and the letter included.
template <std::size_t n>
CommandLength fixed(std::string_view bytes) {
    return {bytes.size() >= n ? n : 0};
}

// A head of `head` bytes, the last two of them a count (low byte first), then count * per_unit
// bytes of data.
CommandLength counted(std::string_view bytes, std::size_t head, std::size_t per_unit);
template <std::size_t head, std::size_t per_unit>
CommandLength counted(std::string_view bytes) {
    return counted(bytes, head, per_unit);
}

// Up to `most` values ended by NUL, after a head of `head` bytes.
CommandLength until_nul(std::string_view bytes, std::size_t head, std::size_t most);
template <std::size_t head, std::size_t most>
CommandLength until_nul(std::string_view bytes) {
    return until_nul(bytes, head, most);
}

// ESC "C" n, or ESC "C" NUL n in inches.
CommandLength page_length_in_lines_or_inches(std::string_view bytes);
// ESC "*" m nL nH and the columns of density m.
CommandLength bit_image(std::string_view bytes);
// ESC "^" m nL nH and two bytes per column; m is 0 or 1.
CommandLength nine_pin_image(std::string_view bytes);
// ESC "&" NUL n m, then per character a0 a1 a2 and a1 columns of three bytes.
CommandLength user_characters(std::string_view bytes);
// ESC "." c v h m nL nH: raster rows, uncompressed or run-length coded.
CommandLength raster(std::string_view bytes);

// A command as the warnings name it: "ESC W", "ESC ( G".
std::string command_name(std::string_view command);

// A byte as it is written in a command's name: "NUL", "SO", "W", "0x8F".
std::string byte_name(std::uint8_t byte);

// Bytes of data per column of the bit-image densities of ESC "*"; 0 for an unknown density.
std::size_t bytes_per_column(unsigned char density);

}  // namespace escp
