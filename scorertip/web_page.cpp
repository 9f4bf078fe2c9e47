#include "common/web_page.h"

#include <cstddef>
#include <string>
#include <vector>

#include "common/exchange_sort.h"
#include "scorertip/commands.h"
#include "scorertip/data.h"
#include "scorertip/phone_view.h"
#include "scorertip/scoring.h"
#include "toolkit/screen.h"

namespace scorertip {

void write_web_page() {
    const auto date = common::ask_page_date(toolkit::key_char);
    if (!date) {
        return;
    }
    refresh_standings();

    // The labels of a row: the scorer's name, club and goals.
    std::vector<std::string> page =
        common::page_head(common::scorer_tip_page, common::table_tip_page, *date, 3);

    const auto places = common::place_numbers(standings_order, tipper_points);
    for (std::size_t p = 1; p <= tipper_count; ++p) {
        const std::size_t t = standings_order[p];
        // Tied tippers share the first one's place; their cells are not centred.
        const std::string place =
            places[p] != 0 ? "<th align=center>" + std::to_string(places[p]) + ".<br>" : "<th><br>";
        page.push_back(place + common::to_html_entities(tippers[t].short_name) + "<br>" +
                       std::to_string(tipper_points[t]) + "</th>");
    }
    page.emplace_back("</tr>");

    for (std::size_t i = 1; i <= scorer_count; ++i) {
        const Scorer& scorer = scorers[scorer_order[i]];
        page.push_back("<tr><td>" + common::to_html_entities(scorer.name) + "</td><td>" +
                       common::to_html_entities(clubs[scorer.club].code) + "</td><td>" +
                       std::to_string(scorer.goals) + "</td>");
        for (std::size_t p = 1; p <= tipper_count; ++p) {
            const std::size_t rank = pick_rank(standings_order[p], scorer_order[i]);
            if (rank == 0) {
                page.emplace_back("<td></td>");
            } else {
                const int points = scorer.goals * multiplier(rank);
                page.push_back("<td><b>" + std::to_string(rank) + "</b> (" +
                               std::to_string(points) + ")</td>");
            }
        }
        page.emplace_back("</tr>");
    }

    common::add_page_foot(page, common::table_tip_page);
    common::write_page(common::scorer_tip_page.file_name, page);
    write_phone_view(*date);
}

}  // namespace scorertip
