/*
 * Prints two reports: the full matrix of scorers against tippers, and the plain standings. Both
 * first refresh the standings, because headings, rows and points are read from the shared tables,
 * then open the report, send text mixed with printer codes, and close it. If the report cannot be
 * started they return at once, with nothing printed and nothing to close.
 */
#include <algorithm>
#include <cstddef>
#include <string>

#include "common/exchange_sort.h"
#include "common/report_stream.h"
#include "common/text_format.h"
#include "scorertip/commands.h"
#include "scorertip/data.h"
#include "scorertip/scoring.h"
#include "terminal/console.h"
#include "text/cp437.h"

namespace scorertip {

using namespace platform::literals;

namespace {

const common::NotReadyNotice not_ready{"Drucker ist nicht eingeschaltet.", true};
const std::string title{"Spielstand Torschützen"_cp437};

// Width of the scorer name and goals in a matrix row; goals stand right-aligned at its end.
constexpr int name_and_goals_width = 16;
// Holds the place of a tipper who did not pick the scorer, so that the cells after it stay under
// their own tippers.
const std::string empty_cell = common::vertical_line + std::string(5, ' ');

std::string matrix_row(std::size_t s) {
    const std::string goals = std::to_string(scorers[s].goals);
    // The name gives up as many columns as the goals need: with 12 goals it gets 16 - 2 = 14, with
    // 7 goals 15.
    std::string row =
        std::string(8, ' ') +
        common::cut_to(scorers[s].name, name_and_goals_width - static_cast<int>(goals.size())) +
        goals;
    for (std::size_t p = 1; p <= tipper_count; ++p) {
        // Real ranks start at 1, so 0 is free to mean that the tipper did not pick this scorer.
        if (const std::size_t r = pick_rank(standings_order[p], s); r != 0) {
            const long long points =
                static_cast<long long>(counted_goals(standings_order[p], s)) * multiplier(r);
            row += common::matrix_cell(static_cast<long long>(r), points);
        } else {
            row += empty_cell;
        }
    }
    return row + common::line_end;
}

}  // namespace

void print_all() {
    platform::clear_screen();
    refresh_standings();
    if (!common::start_report(common::report_codes::unidirectional_on +
                                  common::report_codes::line_spacing_55_360 + common::line_end,
                              not_ready)) {
        return;
    }
    common::print(common::title_line(common::report_codes::justify_centred, title));
    common::print(common::mode_reset + common::report_codes::elite +
                  common::report_codes::condensed_on + common::report_codes::justify_left +
                  common::line_end);

    // The heading runs through standings_order just as the cells of matrix_row do; both must use
    // the same order or the points would stand under the wrong tipper.
    common::print_matrix_heading(24, 4, standings_order, tipper_points, tippers,
                                 counted_from_joining);

    for (std::size_t i = 1; i <= scorer_count; ++i) {
        common::print(matrix_row(scorer_order[i]));
    }
    if (const std::string note = late_note(120); !note.empty()) {
        common::print(common::line_end + std::string(8, ' ') + note + common::line_end);
    }
    // Replaces the line spacing set when this report was started, before the report is closed.
    common::print(common::report_codes::line_spacing_one_sixth);
    common::end_report();
}

void print_standings() {
    platform::clear_screen();
    refresh_standings();
    if (!common::start_report(common::report_codes::unidirectional_on + common::line_end,
                              not_ready)) {
        return;
    }
    common::print(
        common::title_line(common::report_codes::justify_left, std::string(40, ' ') + title));
    // The first standings line follows on the same printed line, in pica.
    common::print(common::mode_reset);

    const auto places = common::place_numbers(standings_order, tipper_points);
    for (std::size_t p = 1; p <= tipper_count; ++p) {
        const std::size_t t = standings_order[p];
        // The asterisk marks a tipper whose goals count only from his joining.
        common::print(std::string(45, ' ') + common::place_label(places[p]) +
                      common::cut_to(tippers[t].name, common::name_width) +
                      common::right_aligned(tipper_points[t], 5) +
                      (counted_from_joining(t) ? "*" : "") + common::line_end);
    }
    // Beneath the list, as far to the left as the page needs for the note.
    if (const std::string note = late_note(80); !note.empty()) {
        // A note of 30 characters is indented by 45 like the list, one of 60 only by 80 - 60 = 20.
        // The subtraction is unsigned, so it relies on late_note keeping to the 80 characters it
        // is given.
        common::print(common::line_end +
                      std::string(std::min<std::size_t>(45, 80 - note.size()), ' ') + note +
                      common::line_end);
    }
    common::end_report();
}

}  // namespace scorertip
