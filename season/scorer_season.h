#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "season/problems.h"
#include "season/season_keys.h"

// The scorer-tip pool's season file:
//   vereine = ["FCB", ...]                       club codes, in club-number order
//   [[torschuetzen]] name = "...", verein = "…"  in scorer-number order
//   [[tipper]] name, kurz, tips = ["...", ...]   in tipper-number order, tips rank 1 first
namespace season {

// What the screens, printouts and pages hold: the goal grid has three columns of 22 scorers, the
// standings screen a row for each of 20 tippers; the multiplier 51 - rank is defined for 20
// ranks.
inline constexpr Count scorer_season_clubs{1, 66};
inline constexpr Count scorer_season_scorers{20, 66};
inline constexpr Count scorer_season_tippers{1, 20};
inline constexpr std::size_t tips_per_tipper = 20;
// The widest scorer name the goal entry grid and the tips page show whole.
inline constexpr std::size_t scorer_name_length = 13;
inline constexpr std::size_t tipper_name_length = 20;

// Text is CP437 but for the names as written (UTF-8, in normal form), numbers count from 1 as
// the tables do.
struct ScorerSeason {
    struct Scorer {
        std::string name;
        std::string written_name;
        std::size_t club = 0;
    };
    struct Tipper {
        std::string name;
        std::string written_name;
        std::string short_name;
        std::vector<std::size_t> tips;  // scorer numbers, rank 1 first
        std::string joined_after;       // eintritt, "" when he was there from the start
    };
    std::vector<std::string> club_codes;
    std::vector<Scorer> scorers;
    std::vector<Tipper> tippers;
    SeasonKeys keys;
};

// Reads and checks a season file; problems holds every fault of it, none when it is sound.
ScorerSeason read_scorer_season(std::string_view text, Problems& problems,
                                Tippers tippers = Tippers::required);

}  // namespace season
