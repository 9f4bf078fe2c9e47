#include "common/standings_screens.h"

#include "common/text_format.h"
#include "tabletip/commands.h"
#include "tabletip/data.h"
#include "tabletip/limits.h"
#include "tabletip/scoring.h"
#include "terminal/console.h"
#include "toolkit/screen.h"

namespace tabletip {

namespace {

void show_tipper_tips(std::size_t tipper) {
    // Cleared in the colours left by the caller: after a page turn those of the help line.
    platform::clear_screen();
    toolkit::use_colour(toolkit::slot::normal);
    platform::write_line(tippers[tipper].name);
    toolkit::use_colour(toolkit::slot::emphasis);
    platform::write_line("Tip Verein               Pl. Punkte");
    toolkit::use_colour(toolkit::slot::normal);
    int total = 0;
    for (std::size_t k = 1; k <= club_count; ++k) {
        // Each club stands on the row of the place the tipper predicted for it.
        const int predicted = predicted_places[tipper][k];
        const int points = club_points(tipper, k);
        platform::go_to(1, predicted + 2);
        platform::write_line(common::right_aligned(predicted, 2) + "  " +
                             common::cut_to(clubs[k].name, limits::tips_name_width) +
                             common::right_aligned(current_places[k], 3) +
                             common::right_aligned(points, 5));
        total += points;
    }
    // Under the last club's row.
    toolkit::use_colour(toolkit::slot::emphasis);
    toolkit::write_at(27, static_cast<int>(club_count) + 3, common::right_aligned(total, 6));
}

}  // namespace

void show_standings() {
    common::show_standings<refresh_standings, standings_order, tipper_points, tippers>();
}

void show_tips() { common::show_tips<refresh_standings, standings_order, show_tipper_tips>(); }

}  // namespace tabletip
