#pragma once

#include <string>

namespace tabletip {

// After the classic page: takes the snapshot of the standings under the typed date (CP437) and
// writes the tippers' view from the history. A history that cannot be opened or written is
// run-time error 110, and then nothing else is written.
void write_phone_view(const std::string& typed_date);

}  // namespace tabletip
