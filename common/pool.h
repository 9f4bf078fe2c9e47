#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/main_menu.h"
#include "common/phone_page.h"
#include "common/pool_files.h"

// The frame both programs are built in: each describes its pool once, and the start, the menu
// loop and the tools around the programs work from that description.
namespace common {

struct Pool {
    std::string_view program;  // "VINDEL01", "marost01"
    const PoolFiles& files;
    const PhonePool& phone;
    // Reads and checks the season file before the terminal is taken over.
    void (*read_season_file)();
    // Fills the season tables from the season read.
    void (*build_season_data)();
    // The goals or the table the organiser entered.
    void (*load_data_file)();
    // The points, the standings and the orders the reports and pages show, computed afresh
    // from the tables: every command that shows or writes standings calls it first.
    void (*refresh_standings)();
    // What the tippers' view (common/tippers_view.h) takes of the program: the snapshot of the
    // standings under a typed date, the program's tables for the page, the reason the tables
    // can take no snapshot (none when they can), the entered values as a snapshot's values
    // give them by name, and the tip form. snapshot_refusal may be none: every table can.
    const PhonePool& other_phone;
    history::Snapshot (*take_snapshot)(const std::string& typed_date);
    PoolTables (*view_tables)();
    std::optional<std::string> (*snapshot_refusal)();
    void (*restore_values)(const std::vector<history::Value>& values);
    void (*write_tip_form)();
    MenuTable menu;
    // VINDEL01 writes the colour file again on the way out; marost01 only after "Farben
    // einstellen".
    bool saves_colours_on_exit;
};

// The program's main: the season file is read before the terminal is set up, then the program
// runs on the terminal holding the pool's lock. Returns the exit status.
int run_program(const Pool& pool);
// What runs on the terminal: the printer, the tables, the colours, and the main menu until
// "Programm beenden".
void run_pool(const Pool& pool);

}  // namespace common
