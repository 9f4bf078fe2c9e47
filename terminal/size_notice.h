#pragma once

#include <string>
#include <vector>

namespace platform {

// The notice a terminal smaller than the screen shows instead of it (UTF-8), broken between
// words into lines that fit a window of columns x rows: what to do, and after a blank line the
// size found and how to change it. A window too small for all of it gets less of it, or a
// shorter sentence; a window too small for any gets none.
std::vector<std::string> size_notice(int columns, int rows);

}  // namespace platform
