#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/one_based.h"

// The scorer-tip pool's tables. The season file fills everything but the goals, which the
// organiser enters and the goal file keeps.
namespace scorertip {

// The counts of the season the tables hold, set by build_season_data. They start as those of
// the built-in season.
inline std::size_t scorer_count = 45;
inline std::size_t club_count = 18;
inline std::size_t tipper_count = 11;
// Every tipper ranks this many scorers: the multiplier 51 - rank is defined for them.
inline constexpr std::size_t ranks = 20;

inline constexpr const char* goal_file_name = "VINDEL01.DAT";
inline constexpr const char* season_file_name = "VINDEL01.toml";
inline constexpr const char* colour_file_name = "VINDEL01.COL";
// The season's history of snapshots, one each time the pages are written.
inline constexpr const char* history_file_name = "VINDEL01.sqlite";
// Held while the program runs, so that a second copy in the same directory is refused.
inline constexpr const char* lock_file_name = ".VINDEL01.lock";

struct Scorer {
    std::string name;
    std::uint8_t club = 0;
    std::uint8_t goals = 0;
};

struct Club {
    std::string code;
};

struct Tipper {
    std::string name;
    std::string short_name;
};

extern platform::OneBased<Scorer> scorers;
extern platform::OneBased<Club> clubs;
extern platform::OneBased<Tipper> tippers;
// tip_lists[t][r]: the scorer that tipper t put at rank r.
extern platform::OneBased<platform::OneBased<std::uint8_t, ranks>> tip_lists;

// Computed afresh by every command that shows them.
extern platform::OneBased<std::int32_t> tipper_points;
extern platform::OneBased<std::uint8_t> standings_order;
extern platform::OneBased<std::uint8_t> scorer_order;

// The names as the tippers' view writes them, in UTF-8: the one place that turns the season's
// names into text for the phone page, the chat text and the spreadsheet.
std::string tipper_name(std::size_t tipper);
std::string scorer_name(std::size_t scorer);
std::string club_code(std::size_t club);

// The season of seasons/VINDEL01.toml, built into the program.
extern const std::string_view built_in_season;

// Reads and checks the season file, or takes the built-in season when there is none; a faulty
// one is a run-time error after its problems are written out. Runs before the terminal is set up.
void read_season_file();
// Fills the season tables from the season read, the built-in one unless read_season_file read
// another.
void build_season_data();
void load_goal_file();
void save_goal_file();

}  // namespace scorertip
