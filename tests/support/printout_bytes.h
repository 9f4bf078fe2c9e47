#pragma once

#include <string>

namespace testing_support {

// The pieces the printouts of both programs are made of.

inline std::string times(int n, const std::string& piece) {
    std::string result;
    for (int i = 0; i < n; ++i) {
        result += piece;
    }
    return result;
}

// Pica, not condensed, normal height and width, left justified.
inline const std::string mode_reset(
    "\x1bP\x12\x1bw\x00\x1bW\x00\x1b"
    "a\x00",
    12);

// A cell of the scorer matrix: the pick rank, then the points in subscript.
inline std::string pick(const std::string& rank, const std::string& points) {
    return "\xB3" + rank + "\x1bS\x01" + points + "\x1bT";
}

// A cell of the table matrix: the predicted place, then the club's points in subscript.
inline std::string cell(const std::string& place, const std::string& points) {
    return "\xB3" + place + "\x1bS\x01" + points + "\x1bT";
}

// A row of the table matrix: the club, then its cells.
inline std::string row(const std::string& heading, const std::string& cells) {
    return std::string(8, ' ') + heading + cells + "\r\n";
}

}  // namespace testing_support
