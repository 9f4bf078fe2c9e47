#pragma once

#include <string_view>

#include "common/pool.h"

namespace common {

// Tells the organiser something he must know once the full-screen program has ended: the line
// is appended to the pool's log beside the history as "YYYY-MM-DD HH:MM:SS LINE" (local time,
// UTF-8), and the launcher shows the lines a run appended when the program has ended. A log
// that cannot be written loses the line: it tells, it never stops the program.
void tell_organiser(const Pool& pool, std::string_view line);

}  // namespace common
