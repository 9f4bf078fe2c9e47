/*
 * Ties the scorer-tip program together: the main menu with its commands, and the pool object that
 * hands the files and this program's functions to the shared code.
 */
#include "scorertip/pool.h"

#include <array>

#include "common/colour_settings.h"
#include "scorertip/commands.h"
#include "scorertip/data.h"
#include "scorertip/phone_view.h"
#include "scorertip/scoring.h"

namespace scorertip {

namespace {

constexpr std::array<common::MenuCommand, 8> main_menu = {{
    {1, "Tore eingeben",
     [] {
         enter_goals();
         // Saving waits until the entry screen is left; until then new goals exist only in memory.
         save_goal_file();
     }},
    {1, "Spielstand anzeigen", show_standings},
    {2, "Tips anzeigen", show_tips},
    {1, "Alles drucken", print_all},
    {12, "Spielstand drucken", print_standings},
    {1, "HTML-Seiten erzeugen", write_web_page},
    {1, "Farben einstellen", common::set_colours<files>},
    {1, "Programm beenden", nullptr},
}};

}  // namespace

// The fields are filled by position, and several of the functions have the same signature, so
// swapping two of them would still compile.
const common::Pool pool{
    "VINDEL01",        files,          common::scorer_phone_pool, read_season_file,
    build_season_data, load_goal_file, refresh_standings,         write_phone_view,
    main_menu,         true,
};

}  // namespace scorertip
