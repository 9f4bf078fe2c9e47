#include "scorertip/phone_view.h"

#include <cstddef>
#include <string>
#include <vector>

#include "common/phone_page.h"
#include "history/history.h"
#include "scorertip/data.h"
#include "scorertip/scoring.h"
#include "scorertip/tip_form.h"

namespace scorertip {

namespace {

history::Snapshot take_snapshot(const std::string& typed_date) {
    history::Snapshot snapshot =
        common::snapshot_of(typed_date, standings_order, tipper_points, tipper_name);
    for (std::size_t s = 1; s <= scorer_count; ++s) {
        snapshot.values.push_back({scorer_name(s), scorers[s].goals});
    }
    snapshot.season = season_name;
    snapshot.names_may_grow = true;
    return snapshot;
}

common::HtmlTable tips_of(std::size_t t) {
    common::HtmlTable table;
    table.caption = "Tips von " + common::escape_html(tipper_name(t));
    table.headers = {"Rang", "Torschütze", "Verein", "Tore", "Punkte"};
    table.numeric = {true, false, false, true, true};
    table.row_headers = 0;
    for (std::size_t r = 1; r <= ranks; ++r) {
        const std::size_t s = tip_lists[t][r];
        const Scorer& scorer = scorers[s];
        table.rows.push_back({std::to_string(r) + ".",
                              "<th scope=\"row\">" + common::escape_html(scorer_name(s)) + "</th>",
                              common::escape_html(club_code(scorer.club)),
                              std::to_string(scorer.goals),
                              std::to_string(scorer.goals * multiplier(r))});
    }
    table.foot = {"", "<th scope=\"row\">Summe</th>", "", "", std::to_string(tipper_points[t])};
    return table;
}

common::PoolTables pool_tables() {
    common::PoolTables tables;
    for (std::size_t p = 1; p <= tipper_count; ++p) {
        const std::size_t t = standings_order[p];
        tables.tips.push_back({tipper_name(t), tipper_points[t], tips_of(t)});
    }
    tables.current_heading = "Die Tore";
    tables.current.caption = "Alle Torschützen, die meisten Tore zuerst";
    tables.current.headers = {"Torschütze", "Verein", "Tore"};
    tables.current.numeric = {false, false, true};
    for (std::size_t i = 1; i <= scorer_count; ++i) {
        const std::size_t s = scorer_order[i];
        tables.current.rows.push_back({common::escape_html(scorer_name(s)),
                                       common::escape_html(club_code(scorers[s].club)),
                                       std::to_string(scorers[s].goals)});
    }
    tables.season_name = season_name;
    return tables;
}

}  // namespace

void write_phone_view(const std::string& typed_date) {
    refresh_standings();
    common::write_phone_files(common::scorer_phone_pool, common::table_phone_pool, files.history,
                              take_snapshot(typed_date), pool_tables());
    write_tip_form();
}

}  // namespace scorertip
