#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace season {

// One fault of a season file: the line it is on and what is wrong there (German, UTF-8).
struct Problem {
    std::size_t line;
    std::string message;

    bool operator==(const Problem&) const = default;
};

using Problems = std::vector<Problem>;

// How many entries a list of the season may hold.
struct Count {
    std::size_t least;
    std::size_t most;
};

}  // namespace season
