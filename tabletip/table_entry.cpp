#include "common/text_format.h"
#include "tabletip/commands.h"
#include "tabletip/data.h"
#include "tabletip/limits.h"
#include "terminal/console.h"
#include "toolkit/input_fields.h"
#include "toolkit/screen.h"

namespace tabletip {

namespace {

using limits::place_column;

int row_of(std::size_t club) { return static_cast<int>(club) + limits::first_club_row - 1; }

std::size_t next(std::size_t club) { return club == club_count ? 1 : club + 1; }
std::size_t previous(std::size_t club) { return club == 1 ? club_count : club - 1; }

}  // namespace

void enter_table() {
    platform::clear_screen();
    toolkit::use_colour(toolkit::slot::normal);
    for (std::size_t k = 1; k <= club_count; ++k) {
        toolkit::write_at(1, row_of(k), clubs[k].name);
        toolkit::write_at(place_column, row_of(k), common::right_aligned(current_places[k], 2));
    }
    std::size_t club = 1;
    do {
        toolkit::use_colour(toolkit::slot::emphasis);
        toolkit::write_at(1, row_of(club), clubs[club].name);
        platform::go_to(place_column, row_of(club));
        toolkit::read_key();
        toolkit::use_colour(toolkit::slot::normal);
        toolkit::write_at(1, row_of(club), clubs[club].name);
        // Any place is taken as typed: the table need not be complete or free of repeats.
        if (toolkit::is_character_key(toolkit::key_code)) {
            toolkit::edit_byte(place_column, row_of(club), 2, current_places[club],
                               toolkit::key_char);
            club = next(club);
        }
        // After an edit the key that ended it; only Enter and Escape do while arrows do not
        // leave a field.
        if (toolkit::key_up()) {
            club = previous(club);
        }
        if (toolkit::key_down()) {
            club = next(club);
        }
    } while (toolkit::key_code != toolkit::key_escape);
}

}  // namespace tabletip
