#pragma once

// The clubs in the order of the current table, for the matrix printout and the web page.
namespace tabletip {

// Fills table_order: club numbers, lowest current place first; clubs on the same place in the
// order the exchange sort leaves them.
void rank_clubs();

}  // namespace tabletip
