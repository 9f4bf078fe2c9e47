/*
 * Derives winners, per-tipper figures and a closing summary from a list of snapshots in their
 * order, holding no state between calls. Tippers are matched by name from one snapshot to the
 * next, so a tipper under a new name counts as someone else. The comparison of two neighbouring
 * snapshots decides who won a matchday; the win counts and the figures build on it, and the
 * summary takes its wins from those counts. The flag for the leading direction must be the same
 * throughout, since it turns round what a better change is.
 */
#include "history/season_summary.h"

#include <algorithm>
#include <map>

namespace history {

Winners matchday_winners(const Snapshot& before, const Snapshot& after, bool fewest_points_lead) {
    std::map<std::string, int> earlier;
    for (const Standing& standing : before.standings) {
        // emplace keeps the first entry should a name occur twice.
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
        // The empty test lets the first compared tipper in whatever his change, since the initial
        // 0 is no real result: with changes -3 and -1, the -1 must win.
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
            // The lookup gives 0 for a tipper without a win; winners absent from the last
            // standings drop out here.
            counted.push_back({standing.tipper, wins[standing.tipper]});
        }
    }
    return counted;
}

std::vector<TipperFigures> tipper_figures(const std::vector<Snapshot>& snapshots,
                                          bool fewest_points_lead) {
    std::vector<TipperFigures> figures;
    if (snapshots.empty()) {
        return figures;
    }
    std::vector<std::map<std::string, Standing>> by_name(snapshots.size());
    for (std::size_t i = 0; i < snapshots.size(); ++i) {
        for (const Standing& standing : snapshots[i].standings) {
            by_name[i].emplace(standing.tipper, standing);
        }
    }
    // winners[i - 1] belongs to snapshot i, as the first snapshot is no matchday.
    std::vector<std::vector<std::string>> winners;
    for (std::size_t i = 1; i < snapshots.size(); ++i) {
        winners.push_back(
            matchday_winners(snapshots[i - 1], snapshots[i], fewest_points_lead).names);
    }
    const auto better = [fewest_points_lead](long long a, long long b) {
        return fewest_points_lead ? a < b : a > b;
    };
    for (const Standing& last : snapshots.back().standings) {
        TipperFigures tipper;
        tipper.tipper = last.tipper;
        for (std::size_t i = 0; i < snapshots.size(); ++i) {
            const auto now = by_name[i].find(last.tipper);
            if (now == by_name[i].end()) {
                // changes and won grow together, one entry for each snapshot after the first, so
                // that an index means the same matchday in both.
                if (i > 0) {
                    tipper.changes.emplace_back();
                    tipper.won.push_back(false);
                }
                continue;
            }
            const int place = now->second.place;
            if (place > 0) {
                // 0 stands for no place yet; a plain minimum would stay at 0.
                tipper.best_place =
                    tipper.best_place == 0 ? place : std::min(tipper.best_place, place);
                tipper.worst_place = std::max(tipper.worst_place, place);
            }
            if (i == 0) {
                continue;
            }
            const auto before = by_name[i - 1].find(last.tipper);
            const auto& won = winners[i - 1];
            tipper.won.push_back(std::find(won.begin(), won.end(), last.tipper) != won.end());
            tipper.wins += tipper.won.back() ? 1 : 0;
            if (before == by_name[i - 1].end()) {
                tipper.changes.emplace_back();
                continue;
            }
            // Wide, as for the matchday's winners.
            const long long change =
                static_cast<long long>(now->second.points) - before->second.points;
            const std::size_t matchday = tipper.changes.size();
            tipper.changes.emplace_back(change);
            tipper.total_change += change;
            ++tipper.matchdays;
            // Strict comparison keeps the first matchday on a tie: changes none, 4, 4 leave best
            // and worst at index 1. Both indexes point at entries that hold a value.
            if (!tipper.best || better(change, *tipper.changes[*tipper.best])) {
                tipper.best = matchday;
            }
            if (!tipper.worst || better(*tipper.changes[*tipper.worst], change)) {
                tipper.worst = matchday;
            }
        }
        figures.push_back(std::move(tipper));
    }
    return figures;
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
            // wins has one entry for each of the last standings in the same order, so i fits both.
            summary.wins.push_back(wins[i].wins);
        }
    }
    return summary;
}

}  // namespace history
