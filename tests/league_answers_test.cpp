/*
 * Checks the reading of JSON answers with football matches and tables into plain structures. Good
 * answers are compared field by field and also passed to kind_of(), which tells matches from a
 * table by the content. Bad ones must raise BadAnswer with a message naming the file and, where it
 * applies, the entry. The last test covers shown(), which makes control and direction characters
 * visible.
 */
#include "werkzeug/league_answers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace lg = werkzeug::league;

constexpr const char* one_match = R"([{
  "matchID": 7, "leagueShortcut": "bl1", "leagueSeason": 2026, "matchIsFinished": true,
  "group": {"groupName": "3. Spieltag", "groupOrderID": 3},
  "team1": {"teamId": 40, "teamName": "FC A", "shortName": "A"},
  "team2": {"teamId": 7, "teamName": "FC B", "shortName": "B"},
  "matchResults": [
    {"resultName": "Endergebnis", "pointsTeam1": 2, "pointsTeam2": 1, "resultOrderID": 1},
    {"resultName": "Halbzeit", "pointsTeam1": 1, "pointsTeam2": 0, "resultOrderID": 2}],
  "goals": [{"goalGetterID": 11, "goalGetterName": "X", "scoreTeam1": 1, "scoreTeam2": 0,
             "isOwnGoal": false, "isPenalty": true, "isOvertime": false}]
}])";

TEST(LeagueAnswers, MatchRead) {
    const auto matches = lg::read_matches(one_match, "spiele.json");
    ASSERT_EQ(matches.size(), 1U);
    const lg::Match& match = matches[0];
    EXPECT_EQ(match.id, 7);
    EXPECT_EQ(match.league, "bl1");
    EXPECT_EQ(match.matchday, 3);
    EXPECT_TRUE(match.finished);
    EXPECT_EQ(match.team2.name, "FC B");
    // The result named final counts, whatever its order.
    ASSERT_TRUE(match.result.has_value());
    // Halbzeit stands last and has the higher resultOrderID, so choosing by position at the end or
    // by the highest number would give 1:0 here.
    EXPECT_EQ(*match.result, (std::pair<long long, long long>{2, 1}));
    ASSERT_EQ(match.goals.size(), 1U);
    EXPECT_TRUE(match.goals[0].penalty);
    EXPECT_EQ(lg::kind_of(one_match, "spiele.json"), lg::Kind::matches);
}

// The same kind of keys as in one_match, but with capital first letters; TeamInfoId is what fills
// team_id.
TEST(LeagueAnswers, KeysWithoutRegardToCase) {
    const std::string pascal = R"([{"TeamInfoId": 5, "TeamName": "FC A", "ShortName": "A",
        "Points": 30, "Goals": 20, "OpponentGoals": 10, "Matches": 12}])";
    const auto table = lg::read_table(pascal, "tabelle.json");
    ASSERT_EQ(table.size(), 1U);
    EXPECT_EQ(table[0].team_id, 5);
    EXPECT_EQ(table[0].points, 30);
    EXPECT_EQ(lg::kind_of(pascal, "tabelle.json"), lg::Kind::table);
}

struct BadCase {
    std::string json;
    const char* message;
};

TEST(LeagueAnswers, BadAnswersNameWhatAndWhere) {
    // Forty levels exceed the limit of 32, and the brackets balance, so depth is the only thing
    // wrong with this text.
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    const BadCase cases[] = {
        {"<html><body>", "Ligadaten a.json: kein JSON (beginnt mit \"<html><body>\")"},
        {"{\"matchID\": 1}", "Ligadaten a.json: keine Liste"},
        {deep, "Ligadaten a.json: JSON tiefer verschachtelt als 32 Ebenen"},
        {"[1]", "Ligadaten a.json: Eintrag 1: kein Objekt"},
        {R"([{"matchID": "7"}])", "Ligadaten a.json: Eintrag 1: \"matchID\" ist keine ganze Zahl"},
        {R"([{"matchID": 7}])", "Ligadaten a.json: Eintrag 1: \"group\" fehlt"},
        {"[\"\xff\"]", "Ligadaten a.json: kein gültiges UTF-8"},
    };
    for (const BadCase& c : cases) {
        try {
            static_cast<void>(lg::read_matches(c.json, "a.json"));
            // Reached only if nothing was thrown; without it a bad answer that was accepted would
            // pass unnoticed.
            ADD_FAILURE() << c.json << " was read";
        } catch (const lg::BadAnswer& bad) {
            // Only the beginning is compared, as long as the expected message, so a message may go
            // on with further detail.
            EXPECT_EQ(std::string(bad.what()).substr(0, std::string(c.message).size()), c.message)
                << bad.what();
        }
    }
}

TEST(LeagueAnswers, TwiceTheSameMatchRefused) {
    std::string twice(one_match);
    // Dropping the closing bracket here and the opening one of the second copy joins both into one
    // valid list, [{...},{...}], with matchID 7 twice. The refusal is therefore about the
    // duplicate and not about broken JSON.
    twice.pop_back();
    twice += "," + std::string(one_match).substr(1);
    EXPECT_THROW(static_cast<void>(lg::read_matches(twice, "a.json")), lg::BadAnswer);
}

// Only the invisible character is replaced: the escape byte becomes U+001B while "[2J" stays as
// text, so a terminal no longer takes it as a command. Visible letters beyond ASCII, such as ü,
// pass unchanged.
TEST(LeagueAnswers, InvisibleCharactersShownEscaped) {
    EXPECT_EQ(lg::shown("Kane\nX"), "KaneU+000AX");
    EXPECT_EQ(lg::shown("\u202Eenak"), "U+202Eenak");
    EXPECT_EQ(lg::shown("Müller"), "Müller");
    EXPECT_EQ(lg::shown("a\x1b[2J"), "aU+001B[2J");
}

}  // namespace
