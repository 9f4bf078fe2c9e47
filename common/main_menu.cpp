/*
 * Builds the item texts once, then shows the menu and runs the chosen command again and again
 * until an item without a command is chosen.
 */
#include "common/main_menu.h"

#include <array>
#include <string>

#include "toolkit/menu.h"

namespace common {

void menu_check::the_last_main_menu_item_must_end_the_program() {}

void run_main_menu(std::uint8_t& choice, MenuTable menu) {
    const std::span<const MenuCommand> commands = menu.commands();
    std::array<std::string, toolkit::menu_capacity> items;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        items[i] = toolkit::menu_item(commands[i].hotkey_position, commands[i].text);
    }
    for (;;) {
        toolkit::run_menu(static_cast<int>(commands.size()), choice, items);
        // choice counts from 1: choice 1 runs commands[0], so 0 would index before the table.
        const MenuCommand& chosen = commands[choice - 1];
        if (chosen.run == nullptr) {
            return;
        }
        chosen.run();
    }
}

}  // namespace common
