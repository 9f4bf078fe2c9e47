#pragma once

#include <string>
#include <string_view>

namespace common {

// The files of a pool in its directory, every one named from the program's name.
struct PoolFiles {
    PoolFiles(std::string_view program, std::string_view data_extension)
        : data(std::string(program) + "." + std::string(data_extension)),
          season(std::string(program) + ".toml"),
          colour(std::string(program) + ".COL"),
          history(std::string(program) + ".sqlite"),
          lock("." + std::string(program) + ".lock"),
          log(std::string(program) + ".log") {}

    std::string data;     // the goals or the current table
    std::string season;   // the season file the organiser edits
    std::string colour;   // the colour slots
    std::string history;  // the snapshots, one each time the pages are written
    std::string lock;     // held while the program runs: a second copy is refused
    std::string log;      // what the organiser is told once the full-screen program has ended
};

}  // namespace common
