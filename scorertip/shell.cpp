/*
 * Starts the program, runs the main menu and hands each choice to its command. Entering goals and
 * setting colours each save their file as soon as the input returns, without waiting for the end
 * of the program.
 */
#include "scorertip/shell.h"

#include <array>
#include <cstdint>

#include "common/colour_settings.h"
#include "common/main_menu.h"
#include "printer/lpt1.h"
#include "scorertip/commands.h"
#include "scorertip/data.h"

namespace scorertip {

namespace {

// The highlighted item of the main menu, kept from one showing to the next.
std::uint8_t menu_choice = 1;

const std::array<common::MenuCommand, 8> main_menu = {{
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
    // The tables get their sizes and names here, so this comes before the goals are loaded.
    build_season_data();
    load_goal_file();
    common::load_colour_file(colour_file_name);
    // menu_choice outlives a call, so it is set back for each run.
    menu_choice = 1;
    common::run_main_menu(menu_choice, main_menu);
    common::save_colour_file(colour_file_name);
}

}  // namespace scorertip
