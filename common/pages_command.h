#pragma once

#include <string>
#include <vector>

#include "common/pool.h"

namespace common {

// "HTML-Seiten erzeugen": asks for the date of the standings; unless Escape ended the field,
// computes the standings afresh, writes the classic page that classic_page makes of them and
// the date (its lines, CP437), and then the tippers' view.
void write_pages(const Pool& pool,
                 std::vector<std::string> (*classic_page)(const std::string& date));
// The same with the date given (CP437) instead of asked for, as the pool tool writes them.
void write_dated_pages(const Pool& pool,
                       std::vector<std::string> (*classic_page)(const std::string& date),
                       const std::string& date);

}  // namespace common
