#pragma once

#include <cstddef>

// Points of the tippers and the orders of tippers and scorers.
namespace scorertip {

// A pick at rank r earns the scorer's goals times 51 - r: 50 for the first pick, 31 for the
// twentieth.
constexpr int multiplier(std::size_t rank) { return 51 - static_cast<int>(rank); }

// The rank at which a tipper picked a scorer, 0 when he did not; a scorer put on two ranks
// counts at the later one.
std::size_t pick_rank(std::size_t tipper, std::size_t scorer);

// The points, the standings and the scorers by goals, computed afresh from the tables: what
// every command that shows, prints or writes the standings starts with.
void refresh_standings();

void compute_points();
void rank_tippers();
void rank_scorers_by_goals();
void order_scorers_for_entry();

}  // namespace scorertip
