#pragma once

#include <string>

#include "common/pool.h"

// The tippers' view of a pool, written after the classic page: the phone page, the chat text,
// the spreadsheet, the feed and the tip form.
namespace common {

// Takes the snapshot of the standings under the typed date (CP437) and writes the view from the
// history. A history that cannot be opened or written is run-time error 110, and then nothing
// else is written. When the history was left as it was (no date, the date of an earlier
// snapshot, tables that can take no snapshot), the organiser is told why.
void write_phone_view(const Pool& pool, const std::string& typed_date);
// Writes the view again from the history as it stands, the tables as of its latest snapshot,
// without taking one: after the history was mended.
void write_phone_view_from_history(const Pool& pool);

}  // namespace common
