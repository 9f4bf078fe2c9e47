#include "common/web_page.h"

#include <cstddef>
#include <string>
#include <vector>

#include "common/exchange_sort.h"
#include "common/text_format.h"
#include "tabletip/commands.h"
#include "tabletip/data.h"
#include "tabletip/phone_view.h"
#include "tabletip/scoring.h"
#include "toolkit/screen.h"

namespace tabletip {

void write_web_page() {
    const auto date = common::ask_page_date(toolkit::key_char);
    if (!date) {
        return;
    }
    refresh_standings();

    // The labels of a row: the club's place and name.
    std::vector<std::string> page =
        common::page_head(common::table_tip_page, common::scorer_tip_page, *date, 2);

    const auto places = common::place_numbers(standings_order, tipper_points);
    for (std::size_t p = 1; p <= tipper_count; ++p) {
        const std::size_t t = standings_order[p];
        // Unlike the scorer page, a cell without a place stays centred.
        const std::string place = places[p] != 0
                                      ? "<th align=center>" + std::to_string(places[p]) + ".<br>"
                                      : "<th align=center><br>";
        page.push_back(place + common::to_html_entities(tippers[t].short_name) + "<br>" +
                       std::to_string(tipper_points[t]) + "</th>");
    }
    page.emplace_back("</tr>");

    // Clubs on the same place share the row number of the first of them.
    const auto row_places = common::place_numbers(table_order, current_places);
    for (std::size_t i = 1; i <= club_count; ++i) {
        const std::size_t k = table_order[i];
        std::string row = "<tr><td>";
        if (row_places[i] != 0) {
            row += common::right_aligned(row_places[i], 2) + ".";
        }
        row += "</td><td>" + common::to_html_entities(clubs[k].name) + "</td>";
        for (std::size_t p = 1; p <= tipper_count; ++p) {
            const std::size_t t = standings_order[p];
            row += "<td><b>" + std::to_string(predicted_places[t][k]) + "</b> (" +
                   std::to_string(club_points(t, k)) + ")</td>";
        }
        page.push_back(row + "</tr>");
    }

    common::add_page_foot(page, common::scorer_tip_page);
    common::write_page(common::table_tip_page.file_name, page);
    write_phone_view(*date);
}

}  // namespace tabletip
