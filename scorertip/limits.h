#pragma once

#include <cstddef>

#include "common/standings_screens.h"
#include "scorertip/data.h"
#include "season/scorer_season.h"
#include "terminal/screen_buffer.h"

// What the scorer-tip screens hold, and the season's limits checked against it here: a season
// the checker lets through fits every screen, and a change to one side that the other does not
// follow fails the build.
namespace scorertip::limits {

// The goal entry grid: three screen columns of 22 cells, filled top to bottom, then left to
// right. Within a cell, from its first column: the name, the club code, then the goals.
inline constexpr std::size_t grid_columns = 3;
inline constexpr std::size_t cells_per_column = 22;
inline constexpr int cell_width = 26;
inline constexpr int first_row = 2;
inline constexpr int code_offset = 14;
inline constexpr int goals_offset = 18;
inline constexpr int goals_digits = 2;
// The tips screen's column of scorer names.
inline constexpr int tips_name_width = 13;

static_assert(season::scorer_season_scorers.most == grid_columns * cells_per_column,
              "every scorer the season may name has a cell of the goal grid, and no cell is idle");
static_assert(grid_columns * cell_width <= platform::screen_columns);
static_assert(first_row + static_cast<int>(cells_per_column) <= platform::screen_rows,
              "the grid leaves the last row to the help line");
static_assert(static_cast<int>(season::scorer_name_length) < code_offset,
              "a blank between the longest name and the club code");
static_assert(static_cast<int>(season::scorer_name_length) == tips_name_width,
              "the tips screen shows the longest name whole");
static_assert(season::tips_per_tipper == ranks, "a tipper's tip list has a rank for every tip");
static_assert(static_cast<int>(season::tipper_name_length) == common::name_width,
              "the standings show the longest tipper name whole");
static_assert(season::scorer_season_tippers.most <= common::standings_lines,
              "the standings screen has a line for every tipper");
// The tips screen: a line for each rank under the name and the heading, the total below.
static_assert(2 + static_cast<int>(ranks) < platform::screen_rows);

}  // namespace scorertip::limits
