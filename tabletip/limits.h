#pragma once

#include <cstddef>

#include "common/standings_screens.h"
#include "season/table_season.h"
#include "terminal/screen_buffer.h"

// What the table-tip screens hold, and the season's limits checked against it here: a season the
// checker lets through fits every screen, and a change to one side that the other does not follow
// fails the build.
namespace tabletip::limits {

// The table entry screen: a row for each club from the third row on, the name, then the place.
inline constexpr int first_club_row = 3;
inline constexpr int place_column = 22;
// The tips screen: from the third row on, the club on the row of its predicted place; the total
// below the last.
inline constexpr int tips_name_width = 20;

static_assert(static_cast<int>(season::table_name_length) < place_column,
              "a blank between the longest club name and its place");
static_assert(first_club_row + static_cast<int>(season::table_season_clubs.most) <=
                  platform::screen_rows,
              "the table entry screen has a row for every club and one for the help line");
static_assert(static_cast<int>(season::table_name_length) == tips_name_width,
              "the tips screen shows the longest club name whole");
static_assert(static_cast<int>(season::table_season_clubs.most) + 3 <= platform::screen_rows,
              "the tips screen has a row for every place and one for the total");
static_assert(static_cast<int>(season::table_name_length) == common::name_width,
              "the standings show the longest tipper name whole");
static_assert(season::table_season_tippers.most <= common::standings_lines,
              "the standings screen has a line for every tipper");

}  // namespace tabletip::limits
