#pragma once

#include <cstddef>

// Points of the tippers and their order: the points are a penalty, the fewest lead.
namespace tabletip {

// How far tipper's predicted place for club lies from the club's current place.
int club_points(std::size_t tipper, std::size_t club);
// The points, the standings and the clubs in table order, computed afresh from the tables:
// what every command that shows, prints or writes the standings starts with.
void refresh_standings();

void compute_points();
void rank_tippers();
// Fills table_order: club numbers, lowest current place first; clubs on the same place in the
// order the exchange sort leaves them.
void rank_clubs();

}  // namespace tabletip
