#pragma once

#include <cstdint>

// Which character a printable byte stands for, by the selected table and national set.
namespace escp {

enum class CharacterTable { italic, pc437 };

// The national sets of ESC "R" that exist; others leave the selection as it is.
bool is_national_set(int set);

// The code point of a byte: the PC437 glyph, or for the italic table the character of the lower
// half (the caller prints it italic); the national set replaces its twelve ASCII positions.
char32_t code_point(std::uint8_t byte, CharacterTable table, int national_set);

// Box-drawing, block and shade characters, which print as lines and fills rather than as text.
inline bool is_graphics_character(std::uint8_t byte, CharacterTable table) {
    return table == CharacterTable::pc437 && byte >= 0xB0 && byte <= 0xDF;
}

}  // namespace escp
