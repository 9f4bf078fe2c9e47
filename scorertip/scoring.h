#pragma once

// Points of the tippers and the orders of tippers and scorers.
namespace scorertip {

void compute_points();
void rank_tippers();
void rank_scorers_by_goals();
void order_scorers_for_entry();

}  // namespace scorertip
