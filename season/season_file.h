#pragma once

#include <string>
#include <string_view>

#include "season/problems.h"

namespace season {

// The season file of that name in the working directory, or the built-in season's text when
// there is none there.
std::string season_text(const std::string& file_name, std::string_view built_in);

// A faulty season stops the start before any screen: each problem is a line "FILE:LINE:
// message" on stderr, then the run-time error report of a faulty season file follows.
void refuse_faulty(const std::string& file_name, const Problems& problems);

}  // namespace season
