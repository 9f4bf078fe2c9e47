/*
 * Turns the table-tip globals into what the tippers' web view needs: a snapshot for the history,
 * tables of tips, picks and current places, and the reason why an entered table cannot be taken.
 * The builders read points and orders as they stand and compute none themselves, so
 * refresh_standings must have run since the last change to a place. restore_values goes the other
 * way and puts the places of a snapshot back into current_places. Clubs, tippers and ranks are
 * numbered from 1.
 */
#include "tabletip/phone_view.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/exchange_sort.h"
#include "common/phone_page.h"
#include "common/text_format.h"
#include "common/tippers_view.h"
#include "history/history.h"
#include "season/tip_blocks.h"
#include "tabletip/data.h"
#include "tabletip/pool.h"
#include "tabletip/scoring.h"
#include "tabletip/tip_form.h"

namespace tabletip {

// Adds each club's place, under the club's name, to the snapshot begun from the tippers' points;
// restore_values finds the places again by that name.
history::Snapshot take_snapshot(const std::string& typed_date) {
    history::Snapshot snapshot =
        common::snapshot_of(typed_date, standings_order, tipper_points, tipper_name);
    for (std::size_t k = 1; k <= club_count; ++k) {
        snapshot.values.push_back({club_name(k), current_places[k]});
    }
    snapshot.season = season_keys().name;
    snapshot.names_may_grow = false;
    return snapshot;
}

namespace {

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
    // Sorts club numbers, not places, so that each row below can look up its name, place and
    // distance. The sort is stable: clubs with equal predictions stay in club order.
    std::stable_sort(by_tip.begin(), by_tip.end(), [t](std::size_t a, std::size_t b) {
        return predicted_places[t][a] < predicted_places[t][b];
    });
    for (const std::size_t k : by_tip) {
        table.rows.push_back(
            {common::escape_html(club_name(k)), std::to_string(predicted_places[t][k]) + ".",
             std::to_string(current_places[k]) + ".", std::to_string(club_points(t, k))});
    }
    // The stored points equal the sum of the rows above only while compute_points has run since
    // the last change to a place.
    table.foot = {"Summe", "", "", std::to_string(tipper_points[t])};
    return table;
}

// Every club with its place and each tipper's prediction of it, the nearest first; the best and
// the worst prediction of all.
common::PicksSection picks_of() {
    common::PicksSection picks;
    picks.table.caption =
        "Jeder Verein: sein Platz und der Tipp jedes Tippers, in Klammern der "
        "Abstand, der nächste zuerst";
    picks.table.headers = {"Verein", "Platz", "Getippt (Abstand)"};
    picks.table.numeric = {false, true, false};
    picks.table.css_class = "picks";
    // These starting values decide nothing: the first pick finds both lists empty and sets best
    // and worst itself.
    int best = 0;
    int worst = -1;
    std::vector<std::string> best_picks;
    std::vector<std::string> worst_picks;
    for (std::size_t i = 1; i <= club_count; ++i) {
        const std::size_t k = table_order[i];
        std::vector<std::size_t> by_distance;
        for (std::size_t p = 1; p <= tipper_count; ++p) {
            // Filled in standings order, so that the stable sort leaves tippers with the same
            // distance in the order of the standings.
            by_distance.push_back(standings_order[p]);
        }
        std::stable_sort(by_distance.begin(), by_distance.end(), [k](std::size_t a, std::size_t b) {
            return club_points(a, k) < club_points(b, k);
        });
        std::string cell;
        for (const std::size_t t : by_distance) {
            const int distance = club_points(t, k);
            cell += (cell.empty() ? "" : ", ") + std::string("<span class=\"pick\">") +
                    common::escape_html(tipper_name(t)) + " " +
                    std::to_string(predicted_places[t][k]) + ". (" + std::to_string(distance) +
                    ")</span>";
            const std::string pick = common::escape_html(tipper_name(t)) + " mit " +
                                     common::escape_html(club_name(k)) + " (getippt " +
                                     std::to_string(predicted_places[t][k]) + ".)";
            // A new extreme starts its list afresh, an equal one joins it: distances 2, 4, 4 end
            // with worst 4 and two picks, best 2 and one pick.
            if (worst_picks.empty() || distance > worst) {
                worst = distance;
                worst_picks = {pick};
            } else if (distance == worst) {
                worst_picks.push_back(pick);
            }
            if (best_picks.empty() || distance < best) {
                best = distance;
                best_picks = {pick};
            } else if (distance == best) {
                best_picks.push_back(pick);
            }
        }
        picks.table.rows.push_back(
            {common::escape_html(club_name(k)), std::to_string(current_places[k]) + ".", cell});
    }
    // With many exact hits the sentence counts them rather than naming them all.
    constexpr std::size_t named_at_most = 5;
    // Up to five picks are named, with the singular opening for exactly one. Six exact hits read
    // "Die besten Tipps: 6 Tipps (Abstand 0).".
    const auto sentence = [&](const char* one, const char* many,
                              const std::vector<std::string>& found, int distance) {
        const std::string end = " (Abstand " + std::to_string(distance) + ").";
        if (found.size() > named_at_most) {
            return std::string(many) + std::to_string(found.size()) + " Tipps" + end;
        }
        return std::string(found.size() == 1 ? one : many) + common::joined(found) + end;
    };
    // The first pick enters both lists, so this one check covers the worst picks too. Without
    // clubs or tippers the summary stays empty.
    if (!best_picks.empty()) {
        picks.summary.push_back(
            sentence("Der beste Tipp: ", "Die besten Tipps: ", best_picks, best));
        picks.summary.push_back(
            sentence("Am weitesten daneben: ", "Am weitesten daneben: ", worst_picks, worst));
    }
    return picks;
}

// The club the tipper placed nearest its current place, the higher predicted place on a tie.
std::string best_pick_of(std::size_t t) {
    std::size_t best = 0;
    for (std::size_t k = 1; k <= club_count; ++k) {
        // Club numbers start at 1, so 0 means none chosen yet, and testing it first keeps
        // club_points from being asked about club 0. Of two clubs both 1 place off, predicted on 7
        // and 4, the one on 4 wins.
        if (best == 0 || club_points(t, k) < club_points(t, best) ||
            (club_points(t, k) == club_points(t, best) &&
             predicted_places[t][k] < predicted_places[t][best])) {
            best = k;
        }
    }
    if (best == 0) {
        return {};
    }
    const int distance = club_points(t, best);
    return common::escape_html(club_name(best)) + " (getippt " +
           std::to_string(predicted_places[t][best]) + "., jetzt " +
           std::to_string(current_places[best]) + ".): Abstand " + std::to_string(distance);
}

}  // namespace

// Gathers everything the view shows besides the history: tips, picks, the season's keys, the
// tippers still missing and the current table.
common::PoolTables pool_tables() {
    common::PoolTables tables;
    tables.tips =
        common::tips_in_standings_order(standings_order, tipper_points, tipper_name, tips_of);
    for (std::size_t p = 1; p <= tipper_count; ++p) {
        // The tips stand in standings order but count from 0, so rank p belongs to entry p - 1.
        tables.tips[p - 1].best_pick = best_pick_of(standings_order[p]);
    }
    tables.picks = picks_of();
    std::vector<std::string> names;
    for (std::size_t t = 1; t <= tipper_count; ++t) {
        names.push_back(tipper_name(t));
    }
    const season::SeasonKeys& keys = season_keys();
    tables.season_name = keys.name;
    tables.page_address = keys.page_address;
    // Measured against the clock at the moment of the call, so the same season can give another
    // result after the deadline.
    tables.missing = {
        season::missing_tippers(keys.expected, names, keys.deadline, common::seconds_now()),
        keys.deadline_text};
    tables.current_heading = "Die Tabelle";
    tables.current.caption = "Die aktuelle Tabelle, wie eingegeben";
    tables.current.headers = {"Platz", "Verein"};
    tables.current.numeric = {true, false};
    // The row's header is the club in the second column; its cell brings its own th tag below.
    tables.current.row_headers = 0;
    // Clubs on the same place share the number of the first of them.
    const auto row_places = common::place_numbers(table_order, current_places);
    for (std::size_t i = 1; i <= club_count; ++i) {
        const std::size_t k = table_order[i];
        // A row place of 0 leaves the place cell blank.
        tables.current.rows.push_back(
            {row_places[i] != 0 ? std::to_string(row_places[i]) + "." : "",
             "<th scope=\"row\">" + common::escape_html(club_name(k)) + "</th>"});
    }
    return tables;
}

// What makes the table as entered no table: a place outside 1..clubs, or a place given twice.
std::optional<std::string> table_fault() {
    std::string faults;
    const auto add = [&faults](const std::string& fault) {
        faults += (faults.empty() ? "" : "; ") + fault;
    };
    // One list for each place; index 0 stays unused so that a place is its own index.
    std::vector<std::vector<std::string>> on_place(club_count + 1);
    for (std::size_t k = 1; k <= club_count; ++k) {
        const std::size_t place = current_places[k];
        // Such a place must not reach on_place, which ends at club_count: with 18 clubs, 0 and 19
        // are reported here instead.
        if (place < 1 || place > club_count) {
            add("Platz " + std::to_string(place) + ": " + club_name(k));
        } else {
            on_place[place].push_back(club_name(k));
        }
    }
    // Gaps need no check of their own: when every club has a place within 1..clubs and none is
    // shared, every place is taken.
    for (std::size_t place = 1; place <= club_count; ++place) {
        if (on_place[place].size() > 1) {
            add("Platz " + std::to_string(place) + " mehrfach: " + common::joined(on_place[place]));
        }
    }
    if (faults.empty()) {
        return std::nullopt;
    }
    return "Tabelle nicht stimmig (" + faults + "): Verlauf nicht geändert";
}

// Passes over values whose name fits no club. Only current_places changes, so points and both
// orders are out of date until refresh_standings runs.
void restore_values(const std::vector<history::Value>& values) {
    // By name: a club the snapshot does not name keeps his place.
    for (const history::Value& value : values) {
        for (std::size_t k = 1; k <= club_count; ++k) {
            if (club_name(k) == value.name) {
                current_places[k] = static_cast<std::uint8_t>(value.value);
            }
        }
    }
}

void write_phone_view(const std::string& typed_date) { common::write_phone_view(pool, typed_date); }

void write_phone_view_from_history() { common::write_phone_view_from_history(pool); }

}  // namespace tabletip
