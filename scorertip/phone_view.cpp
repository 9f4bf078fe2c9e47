/*
 * Turns the goals, tips and standings into a snapshot for the history and into HTML tables for the
 * phone page, and puts a snapshot's goals back into the scorers table. Tippers and scorers are
 * addressed by number, while standings_order and scorer_order translate a position in a ranking
 * into such a number. Those orders and tipper_points are read as they stand, so they must have
 * been computed from the current goals before the snapshot or the tables are built.
 */
#include "scorertip/phone_view.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/phone_page.h"
#include "common/tippers_view.h"
#include "history/history.h"
#include "scorertip/data.h"
#include "scorertip/pool.h"
#include "scorertip/scoring.h"
#include "scorertip/tip_form.h"
#include "season/tip_blocks.h"

namespace scorertip {

history::Snapshot take_snapshot(const std::string& typed_date) {
    history::Snapshot snapshot =
        common::snapshot_of(typed_date, standings_order, tipper_points, tipper_name);
    // Each value carries the scorer's name, because restore_values finds him again by name and not
    // by position.
    for (std::size_t s = 1; s <= scorer_count; ++s) {
        snapshot.values.push_back({scorer_name(s), scorers[s].goals});
    }
    snapshot.season = season_keys().name;
    snapshot.names_may_grow = true;
    return snapshot;
}

namespace {

common::HtmlTable tips_of(std::size_t t) {
    common::HtmlTable table;
    table.caption = "Tips von " + common::escape_html(tipper_name(t));
    // Headers, the numeric flags, each row and the foot hold five entries in the same order; a new
    // column has to be added to all of them.
    table.headers = {"Rang", "Torschütze", "Verein", "Tore", "Punkte"};
    table.numeric = {true, false, false, true, true};
    table.row_headers = 0;
    for (std::size_t r = 1; r <= ranks; ++r) {
        const std::size_t s = tip_lists[t][r];
        const Scorer& scorer = scorers[s];
        // Cells are written as HTML, so names and codes are escaped one by one while the th tags
        // stay as markup. Points are the counted goals times the rank's multiplier: 3 goals at
        // rank 5 give 3 * (51 - 5) = 138.
        table.rows.push_back({std::to_string(r) + ".",
                              "<th scope=\"row\">" + common::escape_html(scorer_name(s)) + "</th>",
                              common::escape_html(club_code(scorer.club)),
                              std::to_string(counted_goals(t, s)),
                              std::to_string(counted_goals(t, s) * multiplier(r))});
    }
    // The total comes from tipper_points and is not summed from the rows, so it agrees with them
    // only when the points were computed from the same goals.
    table.foot = {"", "<th scope=\"row\">Summe</th>", "", "", std::to_string(tipper_points[t])};
    return table;
}

// Every scorer that someone picked, the most goals first: who picked him at which rank, and
// what the pick brought.
common::PicksSection picks_of() {
    common::PicksSection picks;
    picks.table.caption =
        "Jeder getippte Torschütze: wer ihn auf welchem Rang getippt hat und "
        "was der Tipp gebracht hat";
    picks.table.headers = {"Torschütze", "Tore", "Getippt von (Rang: Punkte)"};
    picks.table.numeric = {false, true, false};
    picks.table.css_class = "picks";
    std::size_t most_picks = 0;
    std::vector<std::string> most_picked;
    int best_points = 0;
    std::vector<std::string> best_picks;
    // One pass over the scorers builds the rows and, along the way, collects the two summary
    // lines: the scorers picked by the most tippers and the single picks that earned the most.
    for (std::size_t i = 1; i <= scorer_count; ++i) {
        const std::size_t s = scorer_order[i];
        std::vector<std::string> pickers;
        // Going through the standings lists the pickers in each cell from the leader down.
        for (std::size_t p = 1; p <= tipper_count; ++p) {
            const std::size_t t = standings_order[p];
            // Every rank he put the scorer on: each earns its own multiple.
            std::string ranks_text;
            for (std::size_t r = 1; r <= ranks; ++r) {
                if (tip_lists[t][r] != s) {
                    continue;
                }
                const int points = counted_goals(t, s) * multiplier(r);
                ranks_text += (ranks_text.empty() ? "" : ", ") + std::to_string(r) + ": " +
                              std::to_string(points);
                const std::string pick = common::escape_html(tipper_name(t)) + " mit " +
                                         common::escape_html(scorer_name(s)) + " auf Rang " +
                                         std::to_string(r);
                // A higher score starts the list afresh and an equal one joins it. Picks worth
                // 138, 150 and 150 leave the two with 150. As best_points starts at 0 and a tie
                // must be above 0, picks that earned nothing never get in, and the list stays
                // empty while no pick has earned points.
                if (points > best_points) {
                    best_points = points;
                    best_picks = {pick};
                } else if (points == best_points && points > 0) {
                    best_picks.push_back(pick);
                }
            }
            // An empty text means that this tipper has the scorer at no rank.
            if (!ranks_text.empty()) {
                pickers.push_back("<span class=\"pick\">" + common::escape_html(tipper_name(t)) +
                                  " (" + ranks_text + ")</span>");
            }
        }
        if (pickers.empty()) {
            continue;
        }
        // This counts tippers, not ranks: someone who put the scorer on two ranks counts once. A
        // new maximum only clears the list; the test after it then adds the scorer, as it does for
        // a tie. Counts of 2, 3 and 3 leave the second and third scorer.
        if (pickers.size() > most_picks) {
            most_picks = pickers.size();
            most_picked.clear();
        }
        if (pickers.size() == most_picks) {
            most_picked.push_back(common::escape_html(scorer_name(s)));
        }
        std::string cell;
        for (const std::string& picker : pickers) {
            cell += (cell.empty() ? "" : ", ") + picker;
        }
        // The goals shown here are all the scorer's goals, while the points in the cell rest on
        // the goals counted for each tipper.
        picks.table.rows.push_back(
            {common::escape_html(scorer_name(s)), std::to_string(scorers[s].goals), cell});
    }
    if (!most_picked.empty()) {
        picks.summary.push_back("Am häufigsten getippt: " + common::joined(most_picked) + " (von " +
                                std::to_string(most_picks) +
                                (most_picks == 1 ? " Tipper)." : " Tippern)."));
    }
    if (!best_picks.empty()) {
        picks.summary.push_back(std::string(best_picks.size() == 1 ? "Der beste Einzeltipp: "
                                                                   : "Die besten Einzeltipps: ") +
                                common::joined(best_picks) + ", " + std::to_string(best_points) +
                                " Punkte.");
    }
    return picks;
}

// The scorer who brought the tipper most, the higher rank on a tie.
std::string best_pick_of(std::size_t t) {
    int best_points = 0;
    std::size_t best_rank = 0;
    for (std::size_t r = 1; r <= ranks; ++r) {
        const int points = scorers[tip_lists[t][r]].goals * multiplier(r);
        if (points > best_points) {
            best_points = points;
            best_rank = r;
        }
    }
    if (best_rank == 0) {
        return "noch kein Tor";
    }
    const std::size_t s = tip_lists[t][best_rank];
    return common::escape_html(scorer_name(s)) + " (Rang " + std::to_string(best_rank) + ", " +
           std::to_string(scorers[s].goals) + (scorers[s].goals == 1 ? " Tor" : " Tore") +
           "): " + std::to_string(best_points) + " Punkte";
}

}  // namespace

common::PoolTables pool_tables() {
    common::PoolTables tables;
    tables.tips =
        common::tips_in_standings_order(standings_order, tipper_points, tipper_name, tips_of);
    // tables.tips starts at 0 and the standings at 1, so entry p - 1 belongs to the tipper in
    // position p. This relies on tips_in_standings_order having filled one entry for each tipper.
    for (std::size_t p = 1; p <= tipper_count; ++p) {
        tables.tips[p - 1].best_pick = best_pick_of(standings_order[p]);
    }
    tables.picks = picks_of();
    // Only tippers whose goals count from their joining are listed, in standings order, each with
    // the label of the snapshot before he joined.
    for (std::size_t p = 1; p <= tipper_count; ++p) {
        if (const std::size_t t = standings_order[p]; counted_from_joining(t)) {
            tables.late.push_back({tipper_name(t), tippers[t].joined_after});
        }
    }
    std::vector<std::string> names;
    for (std::size_t t = 1; t <= tipper_count; ++t) {
        names.push_back(tipper_name(t));
    }
    const season::SeasonKeys& keys = season_keys();
    tables.season_name = keys.name;
    tables.page_address = keys.page_address;
    // The expected names are compared with those of the tippers in the season, and the current
    // time is passed along with the deadline, so the result can differ from one run to the next.
    tables.missing = {
        season::missing_tippers(keys.expected, names, keys.deadline, common::seconds_now()),
        keys.deadline_text};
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
    return tables;
}

void restore_values(const std::vector<history::Value>& values) {
    // By name: a scorer the snapshot does not name keeps his goals.
    for (const history::Value& value : values) {
        // The names are compared in the form scorer_name gives, the same one take_snapshot stores.
        // A value whose name fits no scorer is passed over. Only the goals change here: points and
        // orders stay as they were until they are computed again.
        for (std::size_t s = 1; s <= scorer_count; ++s) {
            if (scorer_name(s) == value.name) {
                scorers[s].goals = static_cast<std::uint8_t>(value.value);
            }
        }
    }
}

void write_phone_view(const std::string& typed_date) { common::write_phone_view(pool, typed_date); }

void write_phone_view_from_history() { common::write_phone_view_from_history(pool); }

}  // namespace scorertip
