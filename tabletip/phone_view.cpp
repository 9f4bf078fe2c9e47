#include "tabletip/phone_view.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "common/exchange_sort.h"
#include "common/phone_page.h"
#include "common/text_format.h"
#include "history/history.h"
#include "tabletip/data.h"
#include "tabletip/scoring.h"
#include "tabletip/tip_form.h"

namespace tabletip {

namespace {

history::Snapshot take_snapshot(const std::string& typed_date) {
    history::Snapshot snapshot =
        common::snapshot_of(typed_date, standings_order, tipper_points, tipper_name);
    for (std::size_t k = 1; k <= club_count; ++k) {
        snapshot.values.push_back({club_name(k), current_places[k]});
    }
    snapshot.season = season_name;
    snapshot.names_may_grow = false;
    return snapshot;
}

// A tipper's clubs in the order of his predicted table.
common::HtmlTable tips_of(std::size_t t) {
    common::HtmlTable table;
    table.caption = "Tips von " + common::escape_html(tipper_name(t)) +
                    ": Abstand zwischen getipptem und aktuellem Platz";
    table.headers = {"Verein", "Tipp", "Platz", "Abstand"};
    table.numeric = {false, true, true, true};
    std::vector<std::size_t> by_tip;
    for (std::size_t k = 1; k <= club_count; ++k) {
        by_tip.push_back(k);
    }
    std::stable_sort(by_tip.begin(), by_tip.end(), [t](std::size_t a, std::size_t b) {
        return predicted_places[t][a] < predicted_places[t][b];
    });
    for (const std::size_t k : by_tip) {
        table.rows.push_back(
            {common::escape_html(club_name(k)), std::to_string(predicted_places[t][k]) + ".",
             std::to_string(current_places[k]) + ".", std::to_string(club_points(t, k))});
    }
    table.foot = {"Summe", "", "", std::to_string(tipper_points[t])};
    return table;
}

common::PoolTables pool_tables() {
    common::PoolTables tables;
    for (std::size_t p = 1; p <= tipper_count; ++p) {
        const std::size_t t = standings_order[p];
        tables.tips.push_back({tipper_name(t), tipper_points[t], tips_of(t)});
    }
    tables.current_heading = "Die Tabelle";
    tables.current.caption = "Die aktuelle Tabelle, wie eingegeben";
    tables.current.headers = {"Platz", "Verein"};
    tables.current.numeric = {true, false};
    tables.current.row_headers = 0;
    // Clubs on the same place share the number of the first of them.
    const auto row_places = common::place_numbers(table_order, current_places);
    for (std::size_t i = 1; i <= club_count; ++i) {
        const std::size_t k = table_order[i];
        tables.current.rows.push_back(
            {row_places[i] != 0 ? std::to_string(row_places[i]) + "." : "",
             "<th scope=\"row\">" + common::escape_html(club_name(k)) + "</th>"});
    }
    tables.season_name = season_name;
    return tables;
}

}  // namespace

void write_phone_view(const std::string& typed_date) {
    refresh_standings();
    common::write_phone_files(common::table_phone_pool, common::scorer_phone_pool, files.history,
                              take_snapshot(typed_date), pool_tables());
    write_tip_form();
}

}  // namespace tabletip
