/*
 * Holds the colour and key state that the fields, the menu and the colour editor share.
 * define_colour fills a slot, and use_colour turns it into the screen's current attribute, so
 * redefining a slot shows only after the next use_colour. read_key stores the last key, and the
 * key tests look at that without reading again; callers may overwrite it, as run_menu does for a
 * hotkey.
 */
#include "toolkit/screen.h"

#include "terminal/console.h"
#include "terminal/key_decoder.h"
#include "terminal/screen_buffer.h"
#include "text/cp437.h"

namespace toolkit {

platform::OneBased<ColourSlot, 30, "colour_slots"> colour_slots;

// init_colours assigns these same five values again, so a new default has to be set in both
// places.
bool keep_value = false;
bool stay_at_end = true;
bool insert_mode = true;
bool leave_by_arrows = false;
bool digit_starts_new_value = false;

std::uint8_t key_char = 0;
std::uint8_t key_code = 0;
std::uint8_t key_scan = 0;

void init_colours() {
    keep_value = false;
    stay_at_end = true;
    insert_mode = true;
    leave_by_arrows = false;
    digit_starts_new_value = false;
    define_colour(slot::normal, 0, 7);
    define_colour(slot::frame, 0, 14);
    define_colour(slot::input_field, 7, 0);
    define_colour(slot::emphasis, 0, 15);
    define_colour(slot::bright, 7, 14);
    for (int slot = 6; slot <= 30; ++slot) {
        define_colour(slot, 0, 7);
    }
    use_colour(slot::normal);
}

void use_colour(int slot) {
    const ColourSlot& colours = colour_slots[static_cast<std::size_t>(slot)];
    platform::screen().set_attribute(
        platform::make_attribute(colours.foreground, colours.background, colours.foreground >= 16));
}

void define_colour(int slot, std::uint8_t background, std::uint8_t foreground) {
    colour_slots[static_cast<std::size_t>(slot)] = ColourSlot{foreground, background};
}

void write_at(int column, int row, std::string_view text) {
    platform::go_to(column, row);
    platform::write(text);
}

void write_centred(int row, std::string_view text) {
    write_at(40 - static_cast<int>(text.size() / 2), row, text);
}

void cursor_off() { platform::screen().set_cursor_visible(false); }

void cursor_on() { platform::screen().set_cursor_visible(true); }

void read_key() {
    const std::uint8_t c = platform::read_char();
    key_char = c;
    key_code = c;
    if (c == 0) {
        key_scan = platform::read_char();
    }
}

// key_scan keeps its old value after an ordinary key, so key_code has to be tested too: Up
// followed by 'a' would otherwise still read as Up.
bool extended_key(std::uint8_t scan) { return key_code == 0 && key_scan == scan; }
bool key_up() { return extended_key(platform::scan::up); }
bool key_down() { return extended_key(platform::scan::down); }
bool key_left() { return extended_key(platform::scan::left); }
bool key_right() { return extended_key(platform::scan::right); }
bool key_page_up() { return extended_key(platform::scan::page_up); }
bool key_page_down() { return extended_key(platform::scan::page_down); }

std::uint8_t to_lower(std::uint8_t character) {
    if (character >= 'A' && character <= 'Z') {
        return static_cast<std::uint8_t>(character + 32);
    }
    // In code page 437 the umlauts are not 32 apart (Ä is 142, ä is 132), so each needs its own
    // case; other letters beyond ASCII come back unchanged.
    switch (character) {
        case platform::cp437_code(U'Ä'):
            return platform::cp437_code(U'ä');
        case platform::cp437_code(U'Ö'):
            return platform::cp437_code(U'ö');
        case platform::cp437_code(U'Ü'):
            return platform::cp437_code(U'ü');
        default:
            return character;
    }
}

// A negative count would convert to a huge size, so it gives an empty string instead.
std::string spaces(int n) { return std::string(static_cast<std::size_t>(n < 0 ? 0 : n), ' '); }

// Only lengthens: "abc" at width 5 gains two spaces, while a longer text is left uncut.
void pad_text(std::string& text, int width) {
    if (static_cast<int>(text.size()) < width) {
        text.append(static_cast<std::size_t>(width) - text.size(), ' ');
    }
}

}  // namespace toolkit
