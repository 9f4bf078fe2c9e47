#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/one_based.h"

// The toolkit's base: colour slots, writing at positions, the cursor, the last key read and
// small text routines. Every colour on the screen is chosen through a colour slot.
namespace toolkit {

struct ColourSlot {
    std::uint8_t foreground;  // 0-15 steady, 16 and above: (value mod 16) blinking
    std::uint8_t background;  // only the low three bits count
};

// 30 slots, one contiguous block of 60 bytes in slot order: the record of the colour files.
extern platform::OneBased<ColourSlot, 30, "colour_slots"> colour_slots;
static_assert(sizeof(platform::OneBased<ColourSlot, 30, "colour_slots">) == 60);

// The slots that have a use, by what they colour; slots 6 to 30 are only kept and saved.
namespace slot {
inline constexpr int normal = 1;       // normal text, and what every field and menu line returns to
inline constexpr int frame = 2;        // the colour slot editor's frame
inline constexpr int input_field = 3;  // an open input field, the highlighted menu item
inline constexpr int emphasis = 4;     // headings and help lines, the menu's hotkey letters
inline constexpr int bright = 5;       // the hotkey letter of the highlighted menu item
}  // namespace slot

// Input-field settings.
extern bool keep_value;
extern bool stay_at_end;
extern bool insert_mode;
extern bool leave_by_arrows;
// Off unless the organiser chooses it: a digit typed as a number field's first key opens the
// field blank, so that the digit starts a new value instead of being inserted into the old one.
// Escape still brings the old value back.
extern bool digit_starts_new_value;

// The last key read: its character (0 for an extended key), its code (13 confirmed, 27 Escape
// after any dialog) and the scan code of the last extended key.
extern std::uint8_t key_char;
extern std::uint8_t key_code;
extern std::uint8_t key_scan;

inline constexpr std::uint8_t key_backspace = 8;
inline constexpr std::uint8_t key_enter = 13;
inline constexpr std::uint8_t key_escape = 27;

void init_colours();
void use_colour(int slot);
void define_colour(int slot, std::uint8_t background, std::uint8_t foreground);

void write_at(int column, int row, std::string_view text);
void write_centred(int row, std::string_view text);

void cursor_off();
void cursor_on();

void read_key();
// Whether the last key read was the extended key of this scan code.
bool extended_key(std::uint8_t scan);
bool key_up();
bool key_down();
bool key_left();
bool key_right();
bool key_page_up();
bool key_page_down();
// A key that types a character: from the blank to 254; control characters and 255 type none.
constexpr bool is_character_key(std::uint8_t code) { return code >= 32 && code <= 254; }

std::uint8_t to_lower(std::uint8_t character);
std::string spaces(int n);
void pad_text(std::string& text, int width);

}  // namespace toolkit
