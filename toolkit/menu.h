#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The full-screen menu of up to nine centred items with hotkey letters.
namespace toolkit {

// An item text: its first byte is the position (from 1) of the hotkey letter in the text shown.
std::string menu_item(int hotkey_position, std::string_view text);

// The most items a menu shows.
inline constexpr std::size_t menu_capacity = 9;

// Shows count items and returns with choice set to the chosen (or, on Escape, highlighted)
// item; key_code is 13 when an item was chosen and 27 on Escape.
void run_menu(int count, std::uint8_t& choice, const std::array<std::string, menu_capacity>& items);

}  // namespace toolkit
