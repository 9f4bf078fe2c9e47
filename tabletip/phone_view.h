#pragma once

#include <string>

namespace tabletip {

// After the classic page: takes the snapshot of the standings under the typed date (CP437) and
// writes the tippers' view from the history. A history that cannot be opened or written is
// run-time error 110, and then nothing else is written. A table with a place outside 1..clubs or
// a place given twice takes no snapshot either. When the history was left as it was (no date,
// the date of an earlier snapshot, or such a table), the organiser is told why.
void write_phone_view(const std::string& typed_date);
// Writes the tippers' view again from the history as it stands, the tables as of its latest
// snapshot, without taking one: after the history was mended.
void write_phone_view_from_history();

}  // namespace tabletip
