/*
 * Brings the season file into the shared tables of scorers, clubs, tippers and tips. One of the
 * two reading functions parks the season in season_of_start; build_season_data then copies it into
 * tables numbered from 1. If the season asks for it, read_goals_at_joining adds from the history
 * the goals that late tippers started from. Reading therefore comes before building.
 */
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "history/history.h"
#include "scorertip/data.h"
#include "season/scorer_season.h"
#include "season/season_file.h"
#include "season/season_record.h"
#include "text/cp437.h"
#include "toolkit/screen.h"

namespace scorertip {

namespace {

// Constant initialisation has this object ready before any dynamic initialisation of statics runs.
constinit season::SeasonOfStart<season::ScorerSeason> season_of_start{
    "seasons/VINDEL01.toml", built_in_season, season::read_scorer_season};

// The snapshot a late tipper joined after: the one his eintritt names, or, when that label is
// gone (renamed or removed with tippspiel verlauf), the last one before the first that lists
// him; none when every snapshot lists him.
const history::Snapshot* joined_after(const std::vector<history::Snapshot>& all,
                                      std::size_t tipper) {
    const std::string& label = tippers[tipper].joined_after;
    // Searched from the back, so of two snapshots with the same label the later one is taken.
    for (auto snapshot = all.rbegin(); snapshot != all.rend(); ++snapshot) {
        if (snapshot->label == label) {
            return &*snapshot;
        }
    }
    const std::string name = tipper_name(tipper);
    const auto listed = std::find_if(all.begin(), all.end(), [&](const history::Snapshot& s) {
        return std::any_of(
            s.standings.begin(), s.standings.end(),
            [&](const history::Standing& standing) { return standing.tipper == name; });
    });
    // If the third snapshot is the first to list him, the second is returned; if none lists him,
    // listed is the end and the last one is returned. With an empty history begin equals end,
    // which gives none. The pointer reaches into all and is valid no longer than that vector.
    return listed == all.begin() ? nullptr : &*(listed - 1);
}

// The goals of the snapshot each late tipper joined after, from the history.
void read_goals_at_joining() {
    std::error_code unknown;
    const bool late_tipper = std::any_of(tippers.begin(), tippers.end(),
                                         [](const Tipper& t) { return !t.joined_after.empty(); });
    // On this return goals_at_joining stays empty, so late tippers are counted with all goals. The
    // error code keeps the file test from throwing; a failed test counts as no history.
    if (!late_tipper || !std::filesystem::is_regular_file(files.history, unknown)) {
        return;
    }
    const history::History history(files.history);
    const std::vector<history::Snapshot> all = history.snapshots();
    for (std::size_t t = 1; t <= tipper_count; ++t) {
        Tipper& tipper = tippers[t];
        const history::Snapshot* snapshot =
            tipper.joined_after.empty() ? nullptr : joined_after(all, t);
        if (snapshot == nullptr) {
            continue;
        }
        // The snapshot may have come from the fallback, so the label is replaced for the notes to
        // name the one really used.
        tipper.joined_after = snapshot->label;
        // Zeros first, so that a scorer the snapshot does not hold counts in full. Filling the
        // vector is also what makes counted_from_joining true for this tipper.
        tipper.goals_at_joining.assign(scorer_count, 0);
        for (const history::Value& value : snapshot->values) {
            for (std::size_t s = 1; s <= scorer_count; ++s) {
                if (scorer_name(s) == value.name) {
                    tipper.goals_at_joining[s - 1] = static_cast<std::uint8_t>(value.value);
                }
            }
        }
    }
}

}  // namespace

const season::SeasonKeys& season_keys() { return season_of_start.in_use().keys; }

void read_season_file() {
    season::ScorerSeason read =
        season::read_season(files.season, built_in_season, season::read_scorer_season);
    std::vector<std::string> names;
    for (const season::ScorerSeason::Scorer& scorer : read.scorers) {
        names.push_back(scorer.written_name);
    }
    // A goal file of another season stops the start here, before the terminal is touched.
    season::records_of_season(files.data, files.season, names, true);
    // The season is taken over last, after the goal file has been checked against its scorer
    // names.
    season_of_start.take(std::move(read));
}

// Differs from read_season_file in that the season may lack tippers and no goal file is checked.
void read_season_file_for_tip_form() {
    season_of_start.take(season::read_season(
        files.season, built_in_season, season::read_scorer_season, season::Tippers::optional));
}

void build_season_data() {
    toolkit::init_colours();
    toolkit::keep_value = true;
    const season::ScorerSeason& season = season_of_start.in_use();
    scorer_count = season.scorers.size();
    club_count = season.club_codes.size();
    tipper_count = season.tippers.size();
    scorers.resize(scorer_count);
    clubs.resize(club_count);
    tippers.resize(tipper_count);
    tip_lists.resize(tipper_count);
    tipper_points.resize(tipper_count);
    standings_order.resize(tipper_count);
    scorer_order.resize(scorer_count);
    for (std::size_t s = 1; s <= scorer_count; ++s) {
        scorers[s].name = season.scorers[s - 1].name;
        scorers[s].name_as_written = season.scorers[s - 1].written_name;
        scorers[s].club = static_cast<std::uint8_t>(season.scorers[s - 1].club);
    }
    for (std::size_t c = 1; c <= club_count; ++c) {
        clubs[c].code = season.club_codes[c - 1];
        clubs[c].code_as_written = platform::cp437_to_utf8(season.club_codes[c - 1]);
    }
    for (std::size_t t = 1; t <= tipper_count; ++t) {
        tippers[t].name = season.tippers[t - 1].name;
        tippers[t].name_as_written = season.tippers[t - 1].written_name;
        tippers[t].short_name = season.tippers[t - 1].short_name;
        tippers[t].joined_after = season.tippers[t - 1].joined_after;
        // Emptied so that a rebuild does not keep the goals of an earlier reading of the history.
        tippers[t].goals_at_joining.clear();
        for (std::size_t r = 1; r <= ranks; ++r) {
            tip_lists[t][r] = static_cast<std::uint8_t>(season.tippers[t - 1].tips[r - 1]);
        }
    }
    // Runs after the loops, since it needs the counts, the names and joined_after set above.
    // Without the key joined_after is still stored, but all goals count.
    if (season.keys.late_from_joining) {
        read_goals_at_joining();
    }
}

}  // namespace scorertip
