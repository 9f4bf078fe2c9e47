#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The glyph of a CP437 byte as a Unicode code point (0 shows as a blank).
char32_t cp437_to_unicode(std::uint8_t byte);
// The CP437 byte of a typed character; none for characters without a CP437 form and for the
// glyphs of control codes, which the keyboard would confuse with control keys.
std::optional<std::uint8_t> unicode_to_cp437(char32_t code_point);
// Appends a code point to UTF-8 text.
void append_utf8(std::string& out, char32_t c);
// CP437 text as UTF-8, for messages on the terminal and for tests.
std::string cp437_to_utf8(std::string_view text);
// The code points of UTF-8 text.
std::u32string utf8_to_unicode(std::string_view text);
// UTF-8 text as CP437; characters without a CP437 form become '?'.
std::string utf8_to_cp437(std::string_view text);

}  // namespace platform
