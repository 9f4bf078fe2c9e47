#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The lines the organiser reads on his terminal once a command has ended.
namespace werkzeug {

// The width of the closing lines: one less than the terminal's columns on standard output, at
// most 80, or than 80.
std::size_t terminal_width();

// Each line of text (lines end in '\n') broken between words so that none is wider than width
// characters; a word too long for any line (a file's path) stands on a line of its own, never
// broken. A line's continuation is indented two blanks beyond the line's own indent.
std::string wrapped(std::string_view text, std::size_t width);

}  // namespace werkzeug
