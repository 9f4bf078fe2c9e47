#include <cstddef>
#include <string>
#include <vector>

#include "common/classic_page.h"
#include "common/exchange_sort.h"
#include "common/pages_command.h"
#include "common/text_format.h"
#include "tabletip/commands.h"
#include "tabletip/data.h"
#include "tabletip/pool.h"
#include "tabletip/scoring.h"

namespace tabletip {

namespace {

// The classic page of the standings computed: a column per tipper, a row per club.
std::vector<std::string> classic_page(const std::string& date) {
    // The labels of a row: the club's place and name.
    std::vector<std::string> page =
        common::page_head(common::table_tip_page, common::scorer_tip_page, date, 2);

    // Unlike the scorer page, a cell without a place stays centred.
    common::add_tipper_cells(page, standings_order, tipper_points, tippers,
                             "<th align=center><br>");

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
    return page;
}

}  // namespace

void write_web_page() { common::write_pages(pool, classic_page); }

void write_dated_web_page(const std::string& date) {
    common::write_dated_pages(pool, classic_page, date);
}

}  // namespace tabletip
