#include "tabletip/shell.h"

#include <array>
#include <cstdint>

#include "common/colour_settings.h"
#include "common/main_menu.h"
#include "printer/lpt1.h"
#include "tabletip/commands.h"
#include "tabletip/data.h"

namespace tabletip {

namespace {

// The highlighted item of the main menu, kept from one showing to the next.
std::uint8_t menu_choice = 1;

const std::array<common::MenuCommand, 8> main_menu = {{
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
    {1, "Farben einstellen",
     [] {
         common::colour_settings();
         common::save_colour_file(colour_file_name);
     }},
    {1, "Programm beenden", nullptr},
}};

}  // namespace

void run() {
    platform::open_printer();
    build_season_data();
    load_table_file();
    common::load_colour_file(colour_file_name);
    menu_choice = 1;
    common::run_main_menu(menu_choice, main_menu);
    // Nothing is written on the way out: the colour file only after "Farben einstellen".
}

}  // namespace tabletip
