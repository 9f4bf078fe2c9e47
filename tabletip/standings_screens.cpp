#include "common/exchange_sort.h"
#include "common/text_format.h"
#include "platform/console.h"
#include "tabletip/commands.h"
#include "tabletip/data.h"
#include "tabletip/scoring.h"
#include "toolkit/screen.h"

namespace tabletip {

void show_standings() {
    compute_points();
    rank_tippers();
    toolkit::use_colour(1);
    platform::clear_screen();
    toolkit::use_colour(4);
    platform::write_line("Pl. Name               Punkte");
    toolkit::use_colour(1);
    const auto places = common::place_numbers(standings_order, tipper_points);
    for (std::size_t i = 1; i <= tipper_count; ++i) {
        const std::size_t t = standings_order[i];
        platform::write_line(common::place_label(places[i]) + common::cut_to(tippers[t].name, 20) +
                             common::right_aligned(tipper_points[t], 5));
    }
    toolkit::use_colour(4);
    platform::write_line(
        "Escape: Zur\x81"
        "ck");
    do {
        toolkit::read_key();
    } while (toolkit::key_code != toolkit::key_escape);
}

void show_tips() {
    compute_points();
    rank_tippers();
    std::size_t page = 1;
    for (;;) {
        show_tipper_tips(standings_order[page]);
        toolkit::use_colour(4);
        toolkit::write_at(1, 25,
                          "Bild unten: N\x84"
                          "chster Tipper, Bild oben: Vorheriger Tipper, Escape: Zur\x81"
                          "ck.");
        toolkit::read_key();
        if (toolkit::key_page_down()) {
            page = page == tipper_count ? 1 : page + 1;
        }
        if (toolkit::key_page_up()) {
            page = page == 1 ? tipper_count : page - 1;
        }
        if (toolkit::key_code == toolkit::key_escape) {
            return;
        }
    }
}

void show_tipper_tips(std::size_t tipper) {
    // Cleared in the colours left by the caller: after a page turn those of the help line.
    platform::clear_screen();
    toolkit::use_colour(1);
    platform::write_line(tippers[tipper].name);
    toolkit::use_colour(4);
    platform::write_line("Tip Verein               Pl. Punkte");
    toolkit::use_colour(1);
    int total = 0;
    for (std::size_t k = 1; k <= club_count; ++k) {
        // Each club stands on the row of the place the tipper predicted for it.
        const int predicted = predicted_places[tipper][k];
        const int points = club_points(tipper, k);
        platform::go_to(1, predicted + 2);
        platform::write_line(
            common::right_aligned(predicted, 2) + "  " + common::cut_to(clubs[k].name, 20) +
            common::right_aligned(current_places[k], 3) + common::right_aligned(points, 5));
        total += points;
    }
    toolkit::use_colour(4);
    toolkit::write_at(27, 21, common::right_aligned(total, 6));
}

}  // namespace tabletip
