#pragma once

#include <array>
#include <string_view>

#include "tabletip/data.h"

// The season as it comes from the pool's organiser: every list in the order the tables number
// their entries. Strings are CP437.
namespace tabletip::season {

// Each name exactly 20 characters.
extern const std::array<std::string_view, club_count> club_names;
// Each exactly 3 characters: two capitals and a blank, or three letters.
extern const std::array<std::string_view, tipper_count> tipper_short_names;
// Each exactly 20 characters.
extern const std::array<std::string_view, tipper_count> tipper_names;
// Row t is tipper t's predicted table: the place of club k in characters 3k-2 and 3k-1.
extern const std::array<std::string_view, tipper_count> tip_rows;

}  // namespace tabletip::season
