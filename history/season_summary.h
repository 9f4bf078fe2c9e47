#pragma once

#include <cstddef>
#include <optional>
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

// A tipper's season in figures, from the snapshots: every snapshot after the first is a matchday.
struct TipperFigures {
    std::string tipper;
    // Per matchday (the snapshot numbered i + 1 against the one before): the change of his
    // points, none where he is not in both; and whether he won it (alone or shared).
    std::vector<std::optional<long long>> changes;
    std::vector<bool> won;
    // The matchdays (indexes into changes) of his best and worst change, the first of them on a
    // tie; none without a matchday. With fewest_points_lead the largest drop is the best.
    std::optional<std::size_t> best;
    std::optional<std::size_t> worst;
    // The sum of his changes and the number of matchdays he was in, for the average.
    long long total_change = 0;
    std::size_t matchdays = 0;
    // His best (smallest) and worst place over the snapshots he has one in; 0 for none.
    int best_place = 0;
    int worst_place = 0;
    int wins = 0;
};
// Every tipper of the last snapshot's standings, in their order.
std::vector<TipperFigures> tipper_figures(const std::vector<Snapshot>& snapshots,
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
