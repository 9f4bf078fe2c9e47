#include "history/season_summary.h"

#include <algorithm>
#include <map>

namespace history {

std::vector<MatchdayWins> matchday_wins(const std::vector<Snapshot>& snapshots,
                                        bool fewest_points_lead) {
    std::map<std::string, int> wins;
    std::map<std::string, int> before;
    for (const Snapshot& snapshot : snapshots) {
        std::map<std::string, int> gained;
        for (const Standing& standing : snapshot.standings) {
            const auto earlier = before.find(standing.tipper);
            gained[standing.tipper] =
                standing.points - (earlier == before.end() ? 0 : earlier->second);
        }
        if (!gained.empty()) {
            const auto [lowest, highest] = std::minmax_element(
                gained.begin(), gained.end(),
                [](const auto& a, const auto& b) { return a.second < b.second; });
            if (lowest->second != highest->second || gained.size() == 1) {
                const int best = fewest_points_lead ? lowest->second : highest->second;
                for (const auto& [tipper, points] : gained) {
                    wins[tipper] += points == best ? 1 : 0;
                }
            }
        }
        before.clear();
        for (const Standing& standing : snapshot.standings) {
            before[standing.tipper] = standing.points;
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
