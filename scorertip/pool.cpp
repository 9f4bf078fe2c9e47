#include "scorertip/pool.h"

#include <array>

#include "common/colour_settings.h"
#include "scorertip/commands.h"
#include "scorertip/data.h"
#include "scorertip/phone_view.h"
#include "scorertip/scoring.h"
#include "scorertip/tip_form.h"

namespace scorertip {

namespace {

constexpr std::array<common::MenuCommand, 8> main_menu = {{
    {1, "Tore eingeben",
     [] {
         enter_goals();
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

const common::Pool pool{
    .program = "VINDEL01",
    .files = files,
    .phone = common::scorer_phone_pool,
    .read_season_file = read_season_file,
    .build_season_data = build_season_data,
    .load_data_file = load_goal_file,
    .refresh_standings = refresh_standings,
    .other_phone = common::table_phone_pool,
    .take_snapshot = take_snapshot,
    .view_tables = pool_tables,
    .snapshot_refusal = nullptr,
    .restore_values = restore_values,
    .write_tip_form = write_tip_form,
    .menu = main_menu,
    .saves_colours_on_exit = true,
};

}  // namespace scorertip
