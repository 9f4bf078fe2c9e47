#include "common/exchange_sort.h"
#include "common/text_format.h"
#include "platform/console.h"
#include "scorertip/commands.h"
#include "scorertip/data.h"
#include "scorertip/scoring.h"
#include "toolkit/screen.h"

namespace scorertip {

namespace {

constexpr const char* standings_heading = "Pl. Name               Punkte";
constexpr const char* tips_heading = "Po. Name          Tore  Mult.  Punkte";
constexpr const char* tips_help =
    "Bild unten: N\x84"
    "chster Tipper, Bild oben: Vorheriger Tipper, Escape: Zur\x81"
    "ck.";
constexpr const char* back_help =
    "Escape: Zur\x81"
    "ck";

constexpr int multiplier(std::size_t rank) { return 51 - static_cast<int>(rank); }

}  // namespace

void show_standings() {
    compute_points();
    rank_tippers();
    platform::clear_screen();
    toolkit::use_colour(4);
    platform::write_line(standings_heading);
    toolkit::use_colour(1);
    const auto places = common::place_numbers(standings_order, tipper_points);
    for (std::size_t i = 1; i <= tipper_count; ++i) {
        const std::size_t t = standings_order[i];
        platform::write_line(common::place_label(places[i]) + common::cut_to(tippers[t].name, 20) +
                             common::right_aligned(tipper_points[t], 5));
    }
    toolkit::use_colour(4);
    platform::write_line(back_help);
    do {
        toolkit::read_key();
    } while (toolkit::key_code != toolkit::key_escape);
}

void show_tips() {
    compute_points();
    rank_tippers();
    std::size_t position = 1;
    for (;;) {
        show_tipper_tips(standings_order[position]);
        toolkit::use_colour(4);
        toolkit::write_at(1, 25, tips_help);
        toolkit::read_key();
        if (toolkit::key_page_down()) {
            position = position == tipper_count ? 1 : position + 1;
        }
        if (toolkit::key_page_up()) {
            position = position == 1 ? tipper_count : position - 1;
        }
        if (toolkit::key_code == toolkit::key_escape) {
            return;
        }
    }
}

void show_tipper_tips(std::size_t tipper) {
    platform::clear_screen();
    toolkit::use_colour(1);
    platform::write_line(tippers[tipper].name);
    toolkit::use_colour(4);
    platform::write_line(tips_heading);
    toolkit::use_colour(1);
    std::int32_t total = 0;
    for (std::size_t r = 1; r <= ranks; ++r) {
        const Scorer& scorer = scorers[tip_lists[tipper][r]];
        const std::int32_t points = scorer.goals * multiplier(r);
        platform::write_line(
            common::right_aligned(static_cast<long long>(r), 2) + "  " +
            common::cut_to(scorer.name, 13) + common::right_aligned(scorer.goals, 4) +
            common::right_aligned(multiplier(r), 7) + common::right_aligned(points, 8));
        total += points;
    }
    toolkit::use_colour(4);
    platform::go_to(31, 23);
    platform::write(common::right_aligned(total, 6));
}

}  // namespace scorertip
