#include "common/web_page.h"

#include <cstddef>
#include <string>
#include <vector>

#include "common/exchange_sort.h"
#include "scorertip/commands.h"
#include "scorertip/data.h"
#include "scorertip/scoring.h"

namespace scorertip {

void write_web_page() {
    const auto date = common::ask_page_date();
    if (!date) {
        return;
    }
    compute_points();
    rank_tippers();
    rank_scorers_by_goals();

    std::vector<std::string> page = {
        "<html><head>",
        "<title>Spielstand Torsch&uuml;tzentips</title>",
        "<link rel=stylesheet type=\"text/css\" href=\"formate.css\">",
        "</HEAD>",
        "<BODY bgcolor=#000000 text=#FFFFFF link=#00D000 vlink=#00D000 alink=#00E000>",
        "<div align=center><p>",
        "<a href=\"butips.htm\">Ergebnistip</a>",
        " - <a href=\"tabtip.htm\">Tabellentip</a></p>",
        "<H2>Spielstand Torsch&uuml;tzentip</H2>",
        "<p>Stand vom: " + common::to_html_entities(*date) + "</p></div>",
        "<table>",
        "<tr><td colspan=3></td>",
    };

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

    page.emplace_back("</table>");
    page.emplace_back("<div align=center><p>");
    page.emplace_back("<a href=\"butips.htm\">Ergebnistip</a>");
    page.emplace_back(" - <a href=\"tabtip.htm\">Tabellentip</a></p></div>");
    common::write_page("tortip.htm", page);
}

}  // namespace scorertip
