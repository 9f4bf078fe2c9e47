#include <cstddef>
#include <string>
#include <vector>

#include "common/classic_page.h"
#include "common/exchange_sort.h"
#include "common/pages_command.h"
#include "scorertip/commands.h"
#include "scorertip/data.h"
#include "scorertip/pool.h"
#include "scorertip/scoring.h"

namespace scorertip {

namespace {

// The classic page of the standings computed: a column per tipper, a row per scorer.
std::vector<std::string> classic_page(const std::string& date) {
    // The labels of a row: the scorer's name, club and goals.
    std::vector<std::string> page =
        common::page_head(common::scorer_tip_page, common::table_tip_page, date, 3);

    // Tied tippers share the first one's place; their cells are not centred.
    const std::size_t first_cell = page.size();
    common::add_tipper_cells(page, standings_order, tipper_points, tippers, "<th><br>");
    // A tipper counted from his joining: "*" after his points, the note below the table.
    for (std::size_t p = 1; p <= tipper_count; ++p) {
        if (counted_from_joining(standings_order[p])) {
            std::string& cell = page[first_cell + p - 1];
            cell.insert(cell.size() - 5, "*");
        }
    }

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
                const int points =
                    counted_goals(standings_order[p], scorer_order[i]) * multiplier(rank);
                page.push_back("<td><b>" + std::to_string(rank) + "</b> (" +
                               std::to_string(points) + ")</td>");
            }
        }
        page.emplace_back("</tr>");
    }

    common::add_page_foot(page, common::table_tip_page);
    if (const std::string note = late_note(255); !note.empty()) {
        page.insert(page.end() - 3, "<p>" + common::to_html_entities(note) + "</p>");
    }
    return page;
}

}  // namespace

void write_web_page() { common::write_pages(pool, classic_page); }

void write_dated_web_page(const std::string& date) {
    common::write_dated_pages(pool, classic_page, date);
}

}  // namespace scorertip
