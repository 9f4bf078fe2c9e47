#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/pool_files.h"
#include "runtime/one_based.h"
#include "season/season_keys.h"

// The table-tip pool's tables. The season file fills everything but the current table, which
// the organiser enters and the table file keeps.
namespace tabletip {

// The counts of the season the tables hold, set by build_season_data. They start as those of
// the built-in season.
inline std::size_t club_count = 18;
inline std::size_t tipper_count = 13;

// Its files, every one named from the program's name (inline: ready before any other static).
inline const common::PoolFiles files{"marost01", "dat"};

// Names are CP437, as the screens, the printer and the classic page show them (club and tipper
// names padded to their column); name_as_written is the name as the season file writes it
// (UTF-8, in normal form, not padded), for what shows Unicode.
struct Club {
    std::string name;
    std::string name_as_written{};
};

struct Tipper {
    std::string name;
    std::string short_name;
    std::string name_as_written{};
};

extern platform::OneBased<Club> clubs;
extern platform::OneBased<Tipper> tippers;
// predicted_places[t][k]: the final place that tipper t predicted for club k.
extern platform::OneBased<platform::OneBased<std::uint8_t>> predicted_places;
// current_places[k]: club k's place in the table as entered; not checked for range or repeats.
extern platform::OneBased<std::uint8_t> current_places;

// Computed afresh by every command that shows them.
extern platform::OneBased<std::int32_t> tipper_points;
extern platform::OneBased<std::uint8_t> standings_order;
// Club numbers, lowest current place first.
extern platform::OneBased<std::uint8_t> table_order;

// The names as the tippers' view writes them, in UTF-8: the one place that turns the season's
// names into text for the phone page, the chat text and the spreadsheet.
std::string tipper_name(std::size_t tipper);
// The season file's keys (its name, the tip form's address, the phone page's address, the
// deadline, ...) as read at the start: what the pages, the form and the snapshots take of them.
const season::SeasonKeys& season_keys();
std::string club_name(std::size_t club);

// The season of seasons/marost01.toml, built into the program.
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
// The current places of the table file; one of another season (its record names other clubs)
// is run-time error 107.
void load_table_file();
// Saves the places, and beside them the record of the clubs they belong to.
void save_table_file();
// The names the table file's record holds: the clubs as written, in order.
std::vector<std::string> club_names_as_written();

}  // namespace tabletip
