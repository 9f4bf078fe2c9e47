#pragma once

#include <string>
#include <string_view>

namespace common {

// A number in decimal, preceded by blanks up to width; a wider number is written in full.
std::string right_aligned(long long value, int width);

// A text filled up with blanks, or cut, to exactly width characters.
std::string cut_to(std::string_view text, int width);
// The column a tipper's name fills on the standings screens and the printouts.
inline constexpr int name_width = 20;

// A place label of the screens: the place right-aligned in two columns and ". ", or four
// blanks for a line without a place (place 0).
std::string place_label(int place);

// A name for what shows Unicode: as the season file writes it, or, for a table filled without a
// season file, its CP437 form in UTF-8 without the blanks that pad it.
std::string name_as_written(const std::string& written, const std::string& cp437);

}  // namespace common
