/*
 * Lets the user type goals into a grid of scorers and move through it with the cursor keys. The
 * order of the scorers is set once on entry and then left alone, so a scorer keeps his cell while
 * his goals change. Entries go straight into the scorers table; saving them to the file is left to
 * the caller.
 */
#include "common/text_format.h"
#include "scorertip/commands.h"
#include "scorertip/data.h"
#include "scorertip/limits.h"
#include "scorertip/scoring.h"
#include "terminal/console.h"
#include "text/cp437.h"
#include "toolkit/input_fields.h"
#include "toolkit/screen.h"

namespace scorertip {

using namespace platform::literals;

namespace {

constexpr platform::Cp437Text help_line =
    "Cursortasten: steuern, Zahlen: Eingeben, Escape: Hauptmenü."_cp437;

using limits::cell_width;
using limits::cells_per_column;
using limits::code_offset;
using limits::first_row;
using limits::goals_digits;
using limits::goals_offset;

struct CellPlace {
    int x;
    int y;
};

// Positions count from 1, down each column first. Position 23 has index 22, so it lands in the
// second column at x = 26 * 1 + 1 = 27 and y = 0 + 2 = 2.
CellPlace place_of(std::size_t position) {
    const auto index = position - 1;
    return {cell_width * static_cast<int>(index / cells_per_column) + 1,
            static_cast<int>(index % cells_per_column) + first_row};
}

// Takes a position in the grid, not a scorer number, and returns a reference so that an edit
// changes the table itself.
Scorer& scorer_at(std::size_t position) { return scorers[scorer_order[position]]; }

void draw_cell(std::size_t position) {
    const CellPlace place = place_of(position);
    const Scorer& scorer = scorer_at(position);
    toolkit::write_at(place.x, place.y, scorer.name);
    toolkit::write_at(place.x + code_offset, place.y, clubs[scorer.club].code);
    toolkit::write_at(place.x + goals_offset, place.y,
                      common::right_aligned(scorer.goals, goals_digits));
}

}  // namespace

void enter_goals() {
    platform::clear_screen();
    toolkit::use_colour(toolkit::slot::normal);
    order_scorers_for_entry();
    for (std::size_t p = 1; p <= scorer_count; ++p) {
        draw_cell(p);
    }
    toolkit::use_colour(toolkit::slot::emphasis);
    toolkit::write_at(1, 25, help_line);

    std::size_t p = 1;
    do {
        const CellPlace place = place_of(p);
        toolkit::use_colour(toolkit::slot::emphasis);
        toolkit::write_at(place.x, place.y, scorer_at(p).name);
        platform::go_to(place.x + goals_offset, place.y);
        toolkit::read_key();
        // The name goes back to the normal colour before p moves, otherwise the old cell would
        // stay highlighted.
        toolkit::use_colour(toolkit::slot::normal);
        toolkit::write_at(place.x, place.y, scorer_at(p).name);

        // A character key starts an entry; it is the field's first key. Whatever key then
        // leaves the field (Enter or Escape), the next scorer is the current one.
        if (toolkit::is_character_key(toolkit::key_code)) {
            toolkit::edit_byte(place.x + goals_offset, place.y, goals_digits, scorer_at(p).goals,
                               toolkit::key_char);
            p = p == scorer_count ? 1 : p + 1;
        }
        if (toolkit::key_up()) {
            p = p == 1 ? scorer_count : p - 1;
        }
        if (toolkit::key_down()) {
            p = p == scorer_count ? 1 : p + 1;
        }
        // No wrap sideways: with 45 scorers, 20 moves to 42, but 24 stays because 46 has no
        // scorer.
        if (toolkit::key_right() && p + cells_per_column <= scorer_count) {
            p += cells_per_column;
        }
        if (toolkit::key_left() && p > cells_per_column) {
            p -= cells_per_column;
        }
    } while (toolkit::key_code != toolkit::key_escape);
}

}  // namespace scorertip
