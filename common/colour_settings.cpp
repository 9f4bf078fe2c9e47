#include "common/colour_settings.h"

#include <array>
#include <cstdint>

#include "files/files.h"
#include "text/cp437.h"
#include "toolkit/colour_editor.h"
#include "toolkit/menu.h"
#include "toolkit/screen.h"

namespace common {

using namespace platform::literals;

namespace {

// The whole slot table is the one record of the file.
constexpr std::size_t record_size = sizeof(toolkit::colour_slots);

struct SlotEditor {
    int slot;
    const char* title;
    int row;  // the box stands at column 50 of this row
};

// Menu items 1 to 4; item 5 leaves.
constexpr std::array<SlotEditor, 4> slot_editors = {{
    {toolkit::slot::normal, "Normal-Farbe", 3},
    {toolkit::slot::input_field, "Eingabe-Feld", 5},
    {toolkit::slot::emphasis, "Hervorgehoben", 7},
    {toolkit::slot::bright, "Leuchtend", 9},
}};
constexpr int editor_column = 50;
constexpr int back_item = 5;

}  // namespace

void load_colour_file(const std::string& file_name) {
    const auto record = platform::read_records_if_readable(file_name, record_size);
    if (!record) {
        toolkit::define_colour(toolkit::slot::normal, 0, 7);
        toolkit::define_colour(toolkit::slot::emphasis, 0, 4);
        toolkit::define_colour(toolkit::slot::bright, 7, 4);
        toolkit::define_colour(toolkit::slot::input_field, 7, 0);
        return;
    }
    // Taken as stored: a foreground of 16 or more blinks, a background counts modulo 8.
    for (std::size_t slot = 1; slot <= toolkit::colour_slots.size(); ++slot) {
        toolkit::colour_slots[slot] =
            toolkit::ColourSlot{static_cast<std::uint8_t>((*record)[2 * slot - 2]),
                                static_cast<std::uint8_t>((*record)[2 * slot - 1])};
    }
}

void save_colour_file(const std::string& file_name) {
    std::string record;
    record.reserve(record_size);
    for (const toolkit::ColourSlot& colours : toolkit::colour_slots) {
        record.push_back(static_cast<char>(colours.foreground));
        record.push_back(static_cast<char>(colours.background));
    }
    platform::replace_file(file_name, record);
}

void colour_settings() {
    static const std::array<std::string, 9> items = {
        toolkit::menu_item(1, "Normal-Farbe"),
        toolkit::menu_item(1, "Eingabefeld"),
        toolkit::menu_item(1, "Hervorgehoben"),
        toolkit::menu_item(1, "Leuchtend"),
        toolkit::menu_item(1, "Zurück"_cp437),
        "",
        "",
        "",
        "",
    };
    std::uint8_t item = 1;
    for (;;) {
        // Escape acts on the highlighted item like Enter; only the last item leaves.
        toolkit::run_menu(back_item, item, items);
        if (item == back_item) {
            return;
        }
        const SlotEditor& editor = slot_editors[static_cast<std::size_t>(item - 1)];
        toolkit::edit_colour_slot(editor_column, editor.row, editor.title, editor.slot);
    }
}

}  // namespace common
