#include "scorertip/shell.h"

#include <array>
#include <string>

#include "common/colour_settings.h"
#include "platform/printer.h"
#include "scorertip/commands.h"
#include "scorertip/data.h"
#include "toolkit/menu.h"

namespace scorertip {

namespace {

const std::array<std::string, 9> main_menu = {
    toolkit::menu_item(1, "Tore eingeben"),
    toolkit::menu_item(1, "Spielstand anzeigen"),
    toolkit::menu_item(2, "Tips anzeigen"),
    toolkit::menu_item(1, "Alles drucken"),
    toolkit::menu_item(12, "Spielstand drucken"),
    toolkit::menu_item(1, "HTML-Seiten erzeugen"),
    toolkit::menu_item(1, "Farben einstellen"),
    toolkit::menu_item(1, "Programm beenden"),
    "",
};

constexpr int quit = 8;

void run_command(int item) {
    switch (item) {
        case 1:
            enter_goals();
            save_goal_file();
            break;
        case 2:
            show_standings();
            break;
        case 3:
            show_tips();
            break;
        case 4:
            print_all();
            break;
        case 5:
            print_standings();
            break;
        case 6:
            write_web_page();
            break;
        case 7:
            common::colour_settings();
            common::save_colour_file(colour_file_name);
            break;
        default:
            break;
    }
}

}  // namespace

void run() {
    platform::open_printer();
    build_season_data();
    load_goal_file();
    common::load_colour_file(colour_file_name);
    menu_choice = 1;
    do {
        // However the menu was left, also by Escape, the highlighted item's command runs.
        toolkit::run_menu(8, menu_choice, main_menu);
        run_command(menu_choice);
    } while (menu_choice != quit);
    common::save_colour_file(colour_file_name);
}

}  // namespace scorertip
