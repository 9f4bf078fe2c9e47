#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "season/problems.h"
#include "season/season_keys.h"

// The table-tip pool's season file:
//   vereine = ["FC ...", ...]                      club names, in club-number order
//   [[tipper]] name, kurz, tabelle = ["...", ...]  in tipper-number order, place 1 first
namespace season {

// A predicted table is a whole table, so of at least two clubs; the entry screen and the tips
// page have a row for each of 20 clubs, the standings screen one for each of 20 tippers.
inline constexpr Count table_season_clubs{2, 20};
inline constexpr Count table_season_tippers{1, 20};
// Club and tipper names fill a column of this width on every screen, printout and page.
inline constexpr std::size_t table_name_length = 20;

// Text is CP437 but for the names as written (UTF-8, in normal form), numbers count from 1 as
// the tables do.
struct TableSeason {
    struct Tipper {
        std::string name;
        std::string written_name;
        std::string short_name;
        std::vector<std::size_t> predicted_places;  // the place predicted for each club in order
        std::string joined_after;                   // eintritt, "" when there from the start
    };
    std::vector<std::string> club_names;
    std::vector<std::string> written_club_names;
    std::vector<Tipper> tippers;
    SeasonKeys keys;
};

// Reads and checks a season file; problems holds every fault of it, none when it is sound.
TableSeason read_table_season(std::string_view text, Problems& problems,
                              Tippers tippers = Tippers::required);

}  // namespace season
