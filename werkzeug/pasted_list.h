#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A list pasted from any sports site: one scorer or club a line, with a number.
namespace werkzeug {

// One line of it: a name, perhaps a club in brackets or a column, the number at its end (none
// when the line has none); source and line say where it stands.
struct PastedLine {
    std::string source;
    std::size_t line = 0;
    std::string name;
    std::string club;
    std::optional<long long> number;
};

// "1. Harry Kane (FC Bayern) 14", "Kane 14", "1<TAB>Harry Kane<TAB>FC Bayern<TAB>14"; none for
// a line without a name (blank, a comment, only numbers).
std::optional<PastedLine> pasted_line(std::string_view text);

// The text without blanks, tabs and line ends around it.
std::string trimmed(std::string_view text);

}  // namespace werkzeug
