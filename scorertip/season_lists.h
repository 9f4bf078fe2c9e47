#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "scorertip/data.h"

// The season as it comes from the pool's organiser: every list in the order the tables number
// their entries. Strings are CP437.
namespace scorertip::season {

extern const std::array<std::string_view, scorer_count> scorer_names;
extern const std::array<std::uint8_t, scorer_count> scorer_clubs;
extern const std::array<std::string_view, tipper_count> tipper_short_names;
extern const std::array<std::string_view, club_count> club_codes;
extern const std::array<std::string_view, tipper_count> tipper_names;
// Row s holds the tips given to scorer s: eleven two-character fields, one per tipper, each the
// rank (1 to 20) that tipper gave him, right-aligned, or two blanks; separated by commas.
extern const std::array<std::string_view, scorer_count> tip_rows;

}  // namespace scorertip::season
