#include "common/standings_screens.h"

#include "common/text_format.h"
#include "scorertip/commands.h"
#include "scorertip/data.h"
#include "scorertip/limits.h"
#include "scorertip/scoring.h"
#include "terminal/console.h"
#include "toolkit/screen.h"

namespace scorertip {

namespace {

constexpr const char* tips_heading = "Po. Name          Tore  Mult.  Punkte";

}  // namespace

void show_standings() {
    common::show_standings<refresh_standings, standings_order, tipper_points, tippers>();
}

void show_tips() { common::show_tips<refresh_standings, standings_order, show_tipper_tips>(); }

void show_tipper_tips(std::size_t tipper) {
    platform::clear_screen();
    toolkit::use_colour(toolkit::slot::normal);
    platform::write_line(tippers[tipper].name);
    toolkit::use_colour(toolkit::slot::emphasis);
    platform::write_line(tips_heading);
    toolkit::use_colour(toolkit::slot::normal);
    std::int32_t total = 0;
    for (std::size_t r = 1; r <= ranks; ++r) {
        const Scorer& scorer = scorers[tip_lists[tipper][r]];
        const std::int32_t points = scorer.goals * multiplier(r);
        platform::write_line(common::right_aligned(static_cast<long long>(r), 2) + "  " +
                             common::cut_to(scorer.name, limits::tips_name_width) +
                             common::right_aligned(scorer.goals, 4) +
                             common::right_aligned(multiplier(r), 7) +
                             common::right_aligned(points, 8));
        total += points;
    }
    toolkit::use_colour(toolkit::slot::emphasis);
    platform::go_to(31, 23);
    platform::write(common::right_aligned(total, 6));
}

}  // namespace scorertip
