#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

// In-place input fields: a text of fixed width, a number with whole digits and decimals, and a
// one-byte whole number. Enter keeps the edited value, Escape brings back the value on entry.
namespace toolkit {

using CharacterSet = std::bitset<256>;

void edit_text(int column, int row, int width, std::string& text, const CharacterSet& accepted,
               std::uint8_t first_key);
void edit_number(int column, int row, int whole_digits, int decimals, double& value,
                 std::uint8_t first_key);
void edit_byte(int column, int row, int digits, std::uint8_t& value, std::uint8_t first_key);

void show_field(int column, int row, int width, std::string_view text);
void show_number(int column, int row, int whole_digits, int decimals, double value);
double text_to_number(int whole_digits, int decimals, std::string_view text);
bool blank_before(int position, std::string_view text);

}  // namespace toolkit
