#pragma once

#include <cstddef>
#include <string>

// Points of the tippers and the orders of tippers and scorers.
namespace scorertip {

// A pick at rank r earns the scorer's goals times 51 - r: 50 for the first pick, 31 for the
// twentieth.
constexpr int multiplier(std::size_t rank) { return 51 - static_cast<int>(rank); }

// The goals of a scorer that count for a tipper: all of them, or for a tipper counted from his
// joining, those scored since (never fewer than none, should goals have been taken back).
int counted_goals(std::size_t tipper, std::size_t scorer);
// Whether a tipper's points count from his joining only.
bool counted_from_joining(std::size_t tipper);
// The note under standings that mark such tippers with "*", CP437, at most width characters:
// "* Punkte ab Eintritt: nur Tore nach dem Stand vom 3. Spieltag", for one of them, or
// "* Punkte ab Eintritt: nur Tore nach dem Stand vor dem Eintritt"; "" when there is none.
std::string late_note(std::size_t width);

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
