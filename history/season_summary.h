#pragma once

#include <string>
#include <vector>

#include "history/history.h"

// What a closed season leaves for the roll of honour, read from its snapshots.
namespace history {

// A matchday is a snapshot; its winners are the tippers who gained the most points since the
// snapshot before (the first: since the start, at 0), or the fewest where fewer points are
// better. A matchday on which every tipper gained the same has no winner. The count of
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
