/*
 * Ties the table-tip functions and the main menu together into the one Pool object that main hands
 * to the shared program code, which reaches this pool's commands through it.
 */
#include "tabletip/pool.h"

#include <array>

#include "common/colour_settings.h"
#include "tabletip/commands.h"
#include "tabletip/data.h"
#include "tabletip/phone_view.h"
#include "tabletip/scoring.h"

namespace tabletip {

namespace {

constexpr std::array<common::MenuCommand, 8> main_menu = {{
    {1, "Tabelle eingeben",
     [] {
         // Saved straight after entry, whatever was typed, so the file follows the table in
         // memory.
         enter_table();
         save_table_file();
     }},
    {1, "Spielstand anzeigen", show_standings},
    {2, "Tips anzeigen", show_tips},
    {1, "Alles drucken", print_all},
    {12, "Spielstand drucken", print_standings},
    // Despite its text the item writes the web page.
    {1, "HTML-Seiten drucken", write_web_page},
    {1, "Farben einstellen", common::set_colours<files>},
    {1, "Programm beenden", nullptr},
}};

}  // namespace

// Filled by position: the order must match the fields of common::Pool.
const common::Pool pool{
    "marost01",        files,           common::table_phone_pool, read_season_file,
    build_season_data, load_table_file, refresh_standings,        write_phone_view,
    main_menu,         false,
};

}  // namespace tabletip
