#include "tabletip/pool.h"

#include <array>

#include "common/colour_settings.h"
#include "tabletip/commands.h"
#include "tabletip/data.h"
#include "tabletip/phone_view.h"
#include "tabletip/scoring.h"
#include "tabletip/tip_form.h"

namespace tabletip {

namespace {

constexpr std::array<common::MenuCommand, 8> main_menu = {{
    {1, "Tabelle eingeben",
     [] {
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

const common::Pool pool{
    .program = "marost01",
    .files = files,
    .phone = common::table_phone_pool,
    .read_season_file = read_season_file,
    .build_season_data = build_season_data,
    .load_data_file = load_table_file,
    .refresh_standings = refresh_standings,
    .other_phone = common::scorer_phone_pool,
    .take_snapshot = take_snapshot,
    .view_tables = pool_tables,
    .snapshot_refusal = table_fault,
    .restore_values = restore_values,
    .write_tip_form = write_tip_form,
    .menu = main_menu,
    .saves_colours_on_exit = false,
};

}  // namespace tabletip
