#pragma once

#include <cstdint>
#include <span>

// The main menu both programs are built around.
namespace common {

struct MenuCommand {
    int hotkey_position;  // of the hotkey letter in the text, from 1
    const char* text;
    void (*run)();  // none for the last item, which ends the program
};

// Shows the items and runs the chosen item's command, however the menu was left (Escape runs
// the highlighted one, as Enter does), until the last item is chosen. choice is the highlighted
// item, kept from one showing of the menu to the next.
void run_main_menu(std::uint8_t& choice, std::span<const MenuCommand> commands);

}  // namespace common
