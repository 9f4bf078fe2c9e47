#include "history/season_summary.h"

#include <algorithm>
#include <map>

namespace history {

Winners matchday_winners(const Snapshot& before, const Snapshot& after, bool fewest_points_lead) {
    std::map<std::string, int> earlier;
    for (const Standing& standing : before.standings) {
        earlier.emplace(standing.tipper, standing.points);
    }
    Winners winners;
    std::size_t compared = 0;
    for (const Standing& standing : after.standings) {
        const auto found = earlier.find(standing.tipper);
        if (found == earlier.end()) {
            continue;
        }
        // Wide: the points of a damaged or crafted history may lie at the ends of int.
        const long long change = static_cast<long long>(standing.points) - found->second;
        const bool better = fewest_points_lead ? change < winners.change : change > winners.change;
        if (winners.names.empty() || better) {
            winners = {{standing.tipper}, change};
        } else if (change == winners.change) {
            winners.names.push_back(standing.tipper);
        }
        ++compared;
    }
    // Nobody wins a matchday on which every tipper's points changed alike (nothing was entered).
    if (winners.names.size() == compared) {
        return {};
    }
    return winners;
}

std::vector<MatchdayWins> matchday_wins(const std::vector<Snapshot>& snapshots,
                                        bool fewest_points_lead) {
    std::map<std::string, int> wins;
    for (std::size_t i = 1; i < snapshots.size(); ++i) {
        for (const std::string& name :
             matchday_winners(snapshots[i - 1], snapshots[i], fewest_points_lead).names) {
            ++wins[name];
        }
    }
    std::vector<MatchdayWins> counted;
    if (!snapshots.empty()) {
        for (const Standing& standing : snapshots.back().standings) {
            counted.push_back({standing.tipper, wins[standing.tipper]});
        }
    }
    return counted;
}

SeasonSummary summary_of(const std::vector<Snapshot>& snapshots, bool fewest_points_lead) {
    SeasonSummary summary;
    if (snapshots.empty()) {
        return summary;
    }
    summary.matchdays = snapshots.size();
    const std::vector<MatchdayWins> wins = matchday_wins(snapshots, fewest_points_lead);
    const std::vector<Standing>& last = snapshots.back().standings;
    for (std::size_t i = 0; i < last.size(); ++i) {
        if (last[i].place == 1) {
            summary.champions.push_back(last[i].tipper);
            summary.points = last[i].points;
            summary.wins.push_back(wins[i].wins);
        }
    }
    return summary;
}

}  // namespace history
