#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/pool_files.h"
#include "runtime/one_based.h"
#include "season/season_keys.h"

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

// Its files, every one named from the program's name (inline: ready before any other static).
inline const common::PoolFiles files{"VINDEL01", "DAT"};

// Names are CP437, as the screens, the printer and the classic page show them; name_as_written
// is the name as the season file writes it (UTF-8, in normal form), for what shows Unicode.
struct Scorer {
    std::string name;
    std::uint8_t club = 0;
    std::uint8_t goals = 0;
    std::string name_as_written{};
};

struct Club {
    std::string code;
    std::string code_as_written{};
};

struct Tipper {
    std::string name;
    std::string short_name;
    std::string name_as_written{};
    // A tipper taken in after the season began: the label of the snapshot before he joined
    // (UTF-8, "" for one there from the start), and when the season counts him from there
    // (nachzuegler = "ab_eintritt"), every scorer's goals at that snapshot, which earn him
    // nothing; empty when he earns on every goal.
    std::string joined_after{};
    std::vector<std::uint8_t> goals_at_joining{};
};

extern platform::OneBased<Scorer> scorers;
extern platform::OneBased<Club> clubs;
extern platform::OneBased<Tipper> tippers;
// tip_lists[t][r]: the scorer that tipper t put at rank r.
extern platform::OneBased<platform::OneBased<std::uint8_t, ranks, "tip_lists">> tip_lists;

// Computed afresh by every command that shows them.
extern platform::OneBased<std::int32_t> tipper_points;
extern platform::OneBased<std::uint8_t> standings_order;
extern platform::OneBased<std::uint8_t> scorer_order;

// The names as the tippers' view writes them, in UTF-8: the one place that turns the season's
// names into text for the phone page, the chat text and the spreadsheet.
std::string tipper_name(std::size_t tipper);
// The season file's keys (its name, the tip form's address, the phone page's address, the
// deadline, ...) as read at the start: what the pages, the form and the snapshots take of them.
const season::SeasonKeys& season_keys();
std::string scorer_name(std::size_t scorer);
std::string club_code(std::size_t club);

// The season of seasons/VINDEL01.toml, built into the program.
extern const std::string_view built_in_season;

// Reads and checks the season file, or takes the built-in season when there is none; a faulty
// one is a run-time error after its problems are written out. Runs before the terminal is set up.
void read_season_file();
// Reads the season file for the tip form alone, which is written before the tippers are there:
// a file without [[tipper]] is sound, and the data file is not looked at.
void read_season_file_for_tip_form();
// Fills the season tables from the season read, the built-in one unless read_season_file read
// another.
void build_season_data();
// The goals of the goal file; where its record names fewer scorers than the season (scorers
// added at the end in mid-season), the added ones start at 0. A goal file of another season is
// run-time error 107.
void load_goal_file();
// Saves the goals, and beside them the record of the scorers they belong to.
void save_goal_file();
// The names the goal file's record holds: the scorers as written, in order.
std::vector<std::string> scorer_names_as_written();

}  // namespace scorertip
