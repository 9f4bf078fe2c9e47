/*
 * Draws a centred list, moves a highlight through it with the arrow keys and returns on Enter, a
 * hotkey or Escape. The packed texts, as menu_item builds them, are split once into Item records
 * before the loop. Every pass then redraws the list, reads one key and updates choice, which
 * doubles as the highlight; the outcome leaves through choice and the shared key_code.
 */
#include "toolkit/menu.h"

#include <algorithm>

#include "terminal/console.h"
#include "toolkit/screen.h"

namespace toolkit {

std::string menu_item(int hotkey_position, std::string_view text) {
    std::string item(1, static_cast<char>(hotkey_position));
    item += text;
    return item;
}

namespace {

struct Item {
    std::string shown;
    int hotkey_position = 0;
    int hotkey = -1;  // the lowered letter; none for an item without a valid hotkey position
};

Item item_of(const std::string& text) {
    Item item;
    if (text.empty()) {
        return item;
    }
    item.shown = text.substr(1);
    item.hotkey_position = static_cast<std::uint8_t>(text[0]);
    if (item.hotkey_position >= 1 && item.hotkey_position <= static_cast<int>(item.shown.size())) {
        item.hotkey = to_lower(static_cast<std::uint8_t>(
            item.shown[static_cast<std::size_t>(item.hotkey_position - 1)]));
    }
    return item;
}

void draw_item(const Item& item, int row, bool highlighted) {
    if (highlighted) {
        use_colour(slot::input_field);
    }
    write_centred(row, item.shown);
    if (item.hotkey >= 0) {
        // write_centred starts at 40 - size / 2 and positions count from 1, hence 39: a
        // 7-character text starts at column 37, and 39 - 3 + 1 is 37 too.
        const int column = 39 - static_cast<int>(item.shown.size() / 2) + item.hotkey_position;
        platform::go_to(column, row);
        use_colour(highlighted ? slot::bright : slot::emphasis);
        platform::write(item.shown.substr(static_cast<std::size_t>(item.hotkey_position - 1), 1));
    }
    // An item that is not highlighted is written in whatever slot is current, so each call has to
    // end on normal.
    use_colour(slot::normal);
}

}  // namespace

void run_menu(int count, std::uint8_t& choice,
              const std::array<std::string, menu_capacity>& items) {
    // Never more items than the array holds.
    count = std::clamp(count, 1, static_cast<int>(menu_capacity));
    std::array<Item, menu_capacity> menu;
    for (int i = 1; i <= count; ++i) {
        menu[static_cast<std::size_t>(i - 1)] = item_of(items[static_cast<std::size_t>(i - 1)]);
    }
    use_colour(slot::normal);
    platform::clear_screen();
    if (choice == 0 || choice > count) {
        choice = 1;
    }
    cursor_off();
    for (;;) {
        for (int i = 1; i <= count; ++i) {
            draw_item(menu[static_cast<std::size_t>(i - 1)], 2 * i + 3, i == choice);
        }
        read_key();
        if (key_down()) {
            choice = static_cast<std::uint8_t>(choice == count ? 1 : choice + 1);
        }
        if (key_up()) {
            choice = static_cast<std::uint8_t>(choice == 1 ? count : choice - 1);
        }
        for (int i = 1; i <= count; ++i) {
            // A hotkey of -1 equals no key byte. When two items share a letter the last one wins,
            // as the loop runs on; setting key_code makes the match count as Enter.
            if (to_lower(key_char) == menu[static_cast<std::size_t>(i - 1)].hotkey) {
                key_code = key_enter;
                choice = static_cast<std::uint8_t>(i);
            }
        }
        if (key_code == key_enter || key_code == key_escape) {
            break;
        }
    }
    cursor_on();
}

}  // namespace toolkit
