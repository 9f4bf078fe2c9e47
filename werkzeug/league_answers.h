#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The answers of the league's open data service, read into plain records. The service has
// written its keys in camelCase and in PascalCase over the years: keys are compared without
// regard to case. Every text is UTF-8 as the service sent it, untrusted.
namespace werkzeug::league {

// One answer is at most this large, and nested at most this deep: a season's matches are a few
// MiB, four levels deep.
inline constexpr std::size_t largest_answer = std::size_t{16} * 1024 * 1024;
inline constexpr std::size_t deepest_answer = 32;

// An answer that is no JSON, or JSON of another shape: the message, in German, names the source
// and where in it.
class BadAnswer : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Team {
    long long id = 0;
    std::string name;
    std::string short_name;
};

struct Goal {
    long long getter_id = 0;
    std::string getter_name;
    long long score1 = 0;  // the score after this goal
    long long score2 = 0;
    bool own_goal = false;
    bool penalty = false;
};

struct Match {
    long long id = 0;
    std::string league;  // the league's shortcut, empty when the answer gives none
    long long season = 0;
    long long matchday = 0;  // the group's order number
    bool finished = false;
    Team team1;
    Team team2;
    // The final result, when the match has one: the result of the highest order.
    std::optional<std::pair<long long, long long>> result;
    std::vector<Goal> goals;
};

struct TableRow {
    long long team_id = 0;
    std::string name;
    std::string short_name;
    long long points = 0;
    long long goals = 0;
    long long opponent_goals = 0;
    long long matches = 0;
};

struct GoalGetter {
    long long id = 0;
    std::string name;
    long long goals = 0;
};

enum class Kind { matches, table, teams, goal_getters };

// What an answer is, from the keys of its first entry; none for an empty list. BadAnswer when
// it is no JSON list of objects of one of the kinds.
std::optional<Kind> kind_of(std::string_view json, const std::string& source);

// Each reads an answer of its kind; BadAnswer names the source and the entry that is wrong.
// Matches given twice are refused.
std::vector<Match> read_matches(std::string_view json, const std::string& source);
std::vector<TableRow> read_table(std::string_view json, const std::string& source);
std::vector<Team> read_teams(std::string_view json, const std::string& source);
std::vector<GoalGetter> read_goal_getters(std::string_view json, const std::string& source);

// A text from the service as it may be shown on a terminal: control characters, bidi controls
// and other invisible format characters written as U+XXXX.
std::string shown(std::string_view text);

}  // namespace werkzeug::league
