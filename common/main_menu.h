#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "toolkit/menu.h"

// The main menu both programs are built around.
namespace common {

struct MenuCommand {
    int hotkey_position;  // of the hotkey letter in the text, from 1
    const char* text;
    void (*run)();  // none for the last item, which ends the program
};

namespace menu_check {
// Not constant: a table that calls it while the compiler builds its menu does not compile, and
// the compiler's message names it.
void the_last_main_menu_item_must_end_the_program();
}  // namespace menu_check

// The items of a main menu, taken only from a table the compiler sees whole: a table of more
// items than the menu shows, of none, or whose last item runs a command instead of ending the
// program does not compile.
class MenuTable {
public:
    template <std::size_t count>
    consteval MenuTable(  // NOLINT(google-explicit-constructor): a table is its menu
        const std::array<MenuCommand, count>& commands)
        : commands_(commands) {
        static_assert(count >= 1, "a_main_menu_needs_an_item_that_ends_the_program");
        static_assert(count <= toolkit::menu_capacity, "more_main_menu_items_than_the_menu_shows");
        if constexpr (count >= 1) {
            if (commands[count - 1].run != nullptr) {
                menu_check::the_last_main_menu_item_must_end_the_program();
            }
        }
    }

    std::span<const MenuCommand> commands() const { return commands_; }

private:
    std::span<const MenuCommand> commands_;
};

// Shows the items and runs the chosen item's command, however the menu was left (Escape runs
// the highlighted one, as Enter does), until the last item is chosen. choice is the highlighted
// item, kept from one showing of the menu to the next.
void run_main_menu(std::uint8_t& choice, MenuTable menu);

}  // namespace common
