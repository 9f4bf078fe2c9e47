#include <cstddef>
#include <string>

#include "common/exchange_sort.h"
#include "common/report_stream.h"
#include "common/text_format.h"
#include "tabletip/commands.h"
#include "tabletip/data.h"
#include "tabletip/scoring.h"
#include "terminal/console.h"

namespace tabletip {

namespace {

// Written where the cleared screen's cursor stands, without a second clear or a line end.
const common::NotReadyNotice not_ready{"Der Drucker ist nicht eingeschaltet.", false};
const std::string title = "Spielstand Tabellentip";
const std::string first_line = common::report_codes::unidirectional_on + common::line_end;

// Clubs on the same place share the row number of the first of them, as tied tippers do.
std::string club_row(std::size_t i, int place) {
    const std::size_t k = table_order[i];
    std::string row =
        std::string(8, ' ') + common::place_label(place) + common::cut_to(clubs[k].name, 24);
    for (std::size_t p = 1; p <= tipper_count; ++p) {
        const std::size_t t = standings_order[p];
        row += common::matrix_cell(predicted_places[t][k], club_points(t, k));
    }
    return row + common::line_end;
}

}  // namespace

void print_all() {
    platform::clear_screen();
    refresh_standings();
    if (!common::start_report(first_line, not_ready)) {
        return;
    }
    common::print(common::title_line(common::report_codes::justify_centred, title));
    // No line end: the place row follows on the same printed line.
    common::print(common::mode_reset + common::report_codes::elite +
                  common::report_codes::condensed_on + common::report_codes::justify_left);

    common::print_matrix_heading(36, 3, standings_order, tipper_points, tippers);

    const auto row_places = common::place_numbers(table_order, current_places);
    for (std::size_t i = 1; i <= club_count; ++i) {
        common::print(club_row(i, row_places[i]));
    }
}

void print_standings() {
    platform::clear_screen();
    refresh_standings();
    if (!common::start_report(first_line, not_ready)) {
        return;
    }
    common::print(common::title_line(common::report_codes::justify_left, "         " + title));
    // The first standings line follows on the same printed line, in pica.
    common::print(common::mode_reset);

    const auto places = common::place_numbers(standings_order, tipper_points);
    for (std::size_t p = 1; p <= tipper_count; ++p) {
        const std::size_t t = standings_order[p];
        std::string line =
            places[p] != 0 ? common::right_aligned(places[p], 10) + ". " : std::string(12, ' ');
        line += common::cut_to(tippers[t].name, common::name_width);
        line += common::right_aligned(tipper_points[t], 4);
        common::print(line + common::line_end);
    }
}

}  // namespace tabletip
