/*
 * Draws the standings and the tip list of one tipper. The standings are computed afresh, then
 * drawn by the common list, or line by line here when some tipper is counted from his joining. A
 * tipper's own list works out goals and points pick by pick with the same rule as compute_points,
 * so its total agrees with the standings.
 */
#include "common/standings_screens.h"

#include "common/text_format.h"
#include "scorertip/commands.h"
#include "scorertip/data.h"
#include "scorertip/limits.h"
#include "scorertip/scoring.h"
#include "terminal/console.h"
#include "text/cp437.h"
#include "toolkit/screen.h"

namespace scorertip {

namespace {

constexpr const char* tips_heading = "Po. Name          Tore  Mult.  Punkte";

}  // namespace

void show_standings() {
    refresh_standings();
    const std::string note = late_note(80);
    // An empty note means that no tipper is counted from his joining, so the note also decides
    // which way of drawing is used.
    if (note.empty()) {
        common::show_standings_list(standings_order, tipper_points, tippers);
        return;
    }
    // A tipper counted from his joining has "*" after his points, and the note says why.
    const auto places = common::place_numbers(standings_order, tipper_points);
    std::vector<std::string> lines;
    for (std::size_t i = 1; i <= tipper_count; ++i) {
        const std::size_t t = standings_order[i];
        lines.push_back(
            common::place_label(places[i]) + common::cut_to(tippers[t].name, common::name_width) +
            common::right_aligned(tipper_points[t], 5) + (counted_from_joining(t) ? "*" : ""));
    }
    lines.emplace_back();
    lines.push_back(note);
    common::show_standings_lines(lines);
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
        const int goals = counted_goals(tipper, tip_lists[tipper][r]);
        // For example, 3 goals by the second pick give 3 times 49, which is 147 points.
        const std::int32_t points = goals * multiplier(r);
        platform::write_line(
            common::right_aligned(static_cast<long long>(r), 2) + "  " +
            common::cut_to(scorer.name, limits::tips_name_width) + common::right_aligned(goals, 4) +
            common::right_aligned(multiplier(r), 7) + common::right_aligned(points, 8));
        total += points;
    }
    toolkit::use_colour(toolkit::slot::emphasis);
    // The name takes row 1, the heading row 2 and the 20 tips rows 3 to 22, which puts the total
    // on row 23. Six characters from column 31 end at column 36, so the mark follows in column 37.
    platform::go_to(31, 23);
    platform::write(common::right_aligned(total, 6));
    if (counted_from_joining(tipper)) {
        platform::write("*");
        toolkit::use_colour(toolkit::slot::normal);
        platform::go_to(1, 24);
        // Names this tipper's own snapshot, whereas late_note may have to stay general. The text
        // is converted before the cut, so that 79 counts characters and no UTF-8 sequence is
        // split.
        platform::write(
            platform::utf8_to_cp437("* Punkte ab Eintritt: nur Tore nach dem Stand vom " +
                                    tippers[tipper].joined_after)
                .substr(0, 79));
    }
}

}  // namespace scorertip
