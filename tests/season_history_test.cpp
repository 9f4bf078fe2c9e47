/*
 * Checks how a history file is tied to one season and how a season's winners are computed from its
 * snapshots. The SeasonHistory tests record snapshots through a History on a database file and
 * read back the season it holds; their order of calls matters, since every snapshot is compared
 * with what earlier ones left there. The SeasonSummary test needs no file: it passes a list of
 * snapshots straight to the summary functions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/history.h"
#include "history/season_summary.h"
#include "runtime/run_time_error.h"
#include "support/working_directory.h"

namespace {

using testing_support::WorkingDirectory;

// Each name becomes a value of 0 in the given order, and that order counts, because the history
// compares names place by place. The list is taken by value so its strings can be moved out.
history::Snapshot of_season(const std::string& label, const std::string& season,
                            std::vector<std::string> names, bool may_grow = false) {
    history::Snapshot snapshot;
    snapshot.label = label;
    snapshot.taken = "2026-09-01T18:00:00Z";
    for (std::string& name : names) {
        snapshot.values.push_back({std::move(name), 0});
    }
    snapshot.standings = {{"Anna", 10, 1}};
    snapshot.season = season;
    snapshot.names_may_grow = may_grow;
    return snapshot;
}

// The explanation of the run-time error 111 a snapshot gives, "" when it is taken.
std::string refusal(history::History& history, const history::Snapshot& snapshot) {
    try {
        history.record(snapshot);
    } catch (const platform::RunTimeError& error) {
        // These expectations don't abort the function, so the explanation is still returned and
        // compared when the number or report differs.
        EXPECT_EQ(error.number(), 111);
        EXPECT_EQ(error.report(),
                  "Laufzeitfehler 111: Verlauf gehört zu einer anderen Saison (VINDEL01.sqlite)");
        return error.explanation();
    }
    return {};
}

TEST(SeasonHistory, TheFirstSnapshotRecordsTheSeasonAndAnotherSeasonIsRefused) {
    // Declared before the history, so it is destroyed after it.
    WorkingDirectory directory("season-history");
    history::History history("VINDEL01.sqlite");
    history.record(of_season("1. Spieltag", "2026/27", {"Rößler", "Hansen"}, true));
    // Appended scorers and changing tippers belong to the season.
    history::Snapshot second =
        of_season("2. Spieltag", "2026/27", {"Rößler", "Hansen", "Neu"}, true);
    // Replaces the single Anna row, so this snapshot differs from the first in its tippers as well
    // as in the appended "Neu".
    second.standings = {{"Bernd", 12, 1}, {"Anna", 10, 2}};
    EXPECT_EQ(refusal(history, second), "");
    EXPECT_EQ(history.season().names, (std::vector<std::string>{"Rößler", "Hansen", "Neu"}));

    struct Case {
        const char* fault;
        history::Snapshot snapshot;
        std::string explanation;
    };
    const std::string fix =
        ". Für eine neue Saison zuerst die alte abschließen: tippspiel neue-saison; wer mitten in "
        "der Saison hinzukommt, gehört ans Ende der Liste.";
    // Each case departs in one respect from the recorded "2026/27" with Rößler, Hansen, Neu.
    // Places in the messages count from 1: "Jansen" at index 1 is reported as place 2. Removing
    // "Neu" is refused even though growth is allowed, while the added "X" is refused because it
    // isn't.
    const std::vector<Case> cases = {
        {"another name", of_season("3. Spieltag", "2027/28", {"Rößler", "Hansen", "Neu"}, true),
         "VINDEL01.sqlite gehört zu einer anderen Saison: im Verlauf steht die Saison "
         "\"2026/27\", in der Saisondatei \"2027/28\"" +
             fix},
        {"a scorer renamed", of_season("3. Spieltag", "2026/27", {"Rößler", "Jansen", "Neu"}, true),
         "VINDEL01.sqlite gehört zu einer anderen Saison: an Stelle 2 steht im Verlauf "
         "\"Hansen\", in der Saisondatei \"Jansen\"" +
             fix},
        {"a scorer removed", of_season("3. Spieltag", "2026/27", {"Rößler", "Hansen"}, true),
         "VINDEL01.sqlite gehört zu einer anderen Saison: an Stelle 3 steht im Verlauf \"Neu\", "
         "in der Saisondatei nichts mehr" +
             fix},
        {"a club added where none may be",
         of_season("3. Spieltag", "2026/27", {"Rößler", "Hansen", "Neu", "X"}, false),
         "VINDEL01.sqlite gehört zu einer anderen Saison: an Stelle 4 steht in der Saisondatei "
         "\"X\", im Verlauf nichts mehr" +
             fix},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        EXPECT_EQ(refusal(history, c.snapshot), c.explanation);
        // A refused snapshot must leave nothing behind; the count stays at the two recorded above,
        // so every case meets the same state.
        EXPECT_EQ(history.snapshots().size(), 2U);
    }
}

TEST(SeasonHistory, AHistoryWithoutARecordTakesTheCurrentSeason) {
    WorkingDirectory directory("season-history");
    history::History history("VINDEL01.sqlite");
    // Growth stays off by default here, so both snapshots must carry the same list.
    history.record(of_season("1. Spieltag", "", {"A", "B"}));
    EXPECT_EQ(history.season().name, "");
    // A name given later is taken, not refused.
    history.record(of_season("2. Spieltag", "2026/27", {"A", "B"}));
    EXPECT_EQ(history.season().name, "2026/27");
    EXPECT_EQ(history.season().names, (std::vector<std::string>{"A", "B"}));
}

// Fills just the label and the rows of tipper, points and place; the season and its names stay at
// their defaults.
history::Snapshot standings(const std::string& label, std::vector<history::Standing> rows) {
    history::Snapshot snapshot;
    snapshot.label = label;
    snapshot.standings = std::move(rows);
    return snapshot;
}

TEST(SeasonSummary, TheChampionsAndTheirMatchdayWins) {
    // The first snapshot is the start; Bernd wins matchday 2 (+8 against +1 and +2), Bernd and
    // Anna tie on 3 (+5), Anna wins 4 (+1 against 0).
    const std::vector<history::Snapshot> season = {
        standings("1.", {{"Anna", 10, 1}, {"Bernd", 4, 2}, {"Cleo", 0, 3}}),
        standings("2.", {{"Bernd", 12, 1}, {"Anna", 11, 2}, {"Cleo", 2, 3}}),
        standings("3.", {{"Bernd", 17, 1}, {"Anna", 16, 2}, {"Cleo", 2, 3}}),
        standings("4.", {{"Bernd", 17, 1}, {"Anna", 17, 1}, {"Cleo", 2, 3}}),
    };
    const history::SeasonSummary most = history::summary_of(season, false);
    EXPECT_EQ(most.champions, (std::vector<std::string>{"Bernd", "Anna"}));
    EXPECT_EQ(most.points, 17);
    // A shared matchday counts in full for each winner: Bernd has 2 and 3, Anna 3 and 4. The order
    // follows the champions, Bernd first.
    EXPECT_EQ(most.wins, (std::vector<int>{2, 2}));
    // The start snapshot is counted too, although only the three steps between snapshots can be
    // won.
    EXPECT_EQ(most.matchdays, 4U);
    // Where fewer points are better, who gained the fewest wins the matchday: Anna on 2, Cleo on
    // 3, Bernd and Cleo on 4.
    const std::vector<history::MatchdayWins> fewest = history::matchday_wins(season, true);
    // Stops the test here if the size is wrong, as the lines below index into the list.
    ASSERT_EQ(fewest.size(), 3U);
    EXPECT_EQ(fewest[2].tipper, "Cleo");
    EXPECT_EQ(fewest[2].wins, 2);
    // Anna and Bernd have one win each, so this holds whichever of them comes first.
    EXPECT_EQ(fewest[0].wins, 1);
    // Without snapshots there is no final table, and the champions are empty rather than an error.
    EXPECT_TRUE(history::summary_of({}, false).champions.empty());
}

}  // namespace
