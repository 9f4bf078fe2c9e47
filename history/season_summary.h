#pragma once

#include <string>
#include <vector>

#include "history/history.h"

// What a closed season leaves for the roll of honour, read from its snapshots.
namespace history {

// The matchday's winners: the tippers with the best change of points between the two snapshots
// (the most gained; with fewest_points_lead, the largest drop), in standings order, with that
// change; none when no tipper was in both, or every tipper's points changed alike.
struct Winners {
    std::vector<std::string> names;
    long long change = 0;
};
Winners matchday_winners(const Snapshot& before, const Snapshot& after, bool fewest_points_lead);

// Every snapshot after the first is a matchday, won by its matchday_winners. The count of
// matchdays each tipper won, in the order of the last snapshot's standings.
struct MatchdayWins {
    std::string tipper;
    int wins = 0;
};
std::vector<MatchdayWins> matchday_wins(const std::vector<Snapshot>& snapshots,
                                        bool fewest_points_lead);

struct SeasonSummary {
    std::vector<std::string> champions;  // first place at the last snapshot, all who share it
    int points = 0;                      // the champions' points
    std::vector<int> wins;               // each champion's matchday wins
    std::size_t matchdays = 0;
};
// Empty champions when there is no snapshot.
SeasonSummary summary_of(const std::vector<Snapshot>& snapshots, bool fewest_points_lead);

}  // namespace history
