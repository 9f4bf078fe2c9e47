#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/utf8.h"

// Code page 437, the character set of the screen, the printer and the data files, and the
// conversion of the sources' UTF-8 texts into it. A text the programs show, print or write is
// written as it reads and converted when it is compiled:
//
//     using namespace platform::literals;
//     constexpr platform::Cp437Text help = "Escape: Zurück"_cp437;
//     write_line(help);                                // taken as a std::string_view
//     constexpr char line = platform::cp437_char(U'│');
//
// A character code page 437 lacks, or text that is no UTF-8 (an escape such as "\x81" among
// the letters), fails the build.
namespace platform {

namespace cp437_table {

// Glyphs of the control codes 0-31, sixteen to a row (0 shows as a blank); 127 shows as a
// house.
inline constexpr std::u32string_view low_glyphs =
    U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼"
    U"►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
static_assert(low_glyphs.size() == 32);

inline constexpr char32_t delete_glyph = U'⌂';

// Glyphs of 128-255, sixteen to a row (255 is the no-break space).
inline constexpr std::u32string_view high_glyphs =
    U"ÇüéâäàåçêëèïîìÄÅ"
    U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    U"áíóúñÑªº¿⌐¬½¼¡«»"
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩"
    U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
static_assert(high_glyphs.size() == 128);

}  // namespace cp437_table

// The glyph of a CP437 byte as a Unicode code point (0 shows as a blank).
constexpr char32_t cp437_to_unicode(std::uint8_t byte) {
    if (byte < 32) {
        return cp437_table::low_glyphs[byte];
    }
    if (byte == 127) {
        return cp437_table::delete_glyph;
    }
    if (byte < 128) {
        return byte;
    }
    return cp437_table::high_glyphs[byte - 128];
}

// The CP437 byte of a glyph from 128 to 255; none for every other character.
constexpr std::optional<std::uint8_t> high_cp437_byte(char32_t code_point) {
    for (std::size_t i = 0; i < cp437_table::high_glyphs.size(); ++i) {
        if (cp437_table::high_glyphs[i] == code_point) {
            return static_cast<std::uint8_t>(128 + i);
        }
    }
    return std::nullopt;
}

// The CP437 byte of a typed character; none for characters without a CP437 form and for the
// glyphs of control codes, which the keyboard would confuse with control keys.
constexpr std::optional<std::uint8_t> unicode_to_cp437(char32_t code_point) {
    if (code_point >= 32 && code_point < 127) {
        return static_cast<std::uint8_t>(code_point);
    }
    if (const std::optional<std::uint8_t> byte = high_cp437_byte(code_point)) {
        return byte;
    }
    if (code_point == U'β') {  // beta, typed for the sharp s it shares a glyph with
        return 0xE1;
    }
    return std::nullopt;
}

// Appends a code point to UTF-8 text.
void append_utf8(std::string& out, char32_t c);
// CP437 text as UTF-8, for messages on the terminal and for tests.
std::string cp437_to_utf8(std::string_view text);
// UTF-8 text as CP437; characters without a CP437 form become '?'.
std::string utf8_to_cp437(std::string_view text);

// A text converted when it is compiled: its CP437 bytes, NUL-terminated. It is a value, kept in
// a constexpr variable or used within the expression that converts it; a std::string_view of a
// converted temporary cannot be a constexpr variable, so the compiler refuses one that would
// dangle there.
struct Cp437Text {
    static constexpr std::size_t capacity = 255;
    std::array<char, capacity + 1> bytes{};
    std::size_t length = 0;

    constexpr std::string_view view() const { return {bytes.data(), length}; }
    // Implicit: a text is passed wherever text is taken.
    constexpr operator std::string_view() const { return view(); }
    constexpr const char* c_str() const { return bytes.data(); }
};

namespace cp437_source {

// The conversion reads the sources' narrow string literals as UTF-8, the compilers' default.
static_assert(std::string_view("ü") == "\xC3\xBC", "the execution character set must be UTF-8");

// Never defined: reaching one while a text is converted at compile time makes the conversion no
// constant expression, and the compiler names the function. The conversion is meant for the
// compiler alone (through the consteval functions at the end); a call at run time does not link.
void character_missing_from_code_page_437();
void text_is_not_utf8();
void control_code_in_place_of_a_character();
void text_longer_than_a_cp437_text();

// The character at `at` of UTF-8 text; a broken sequence fails the build.
constexpr utf8::Character decode_utf8(std::string_view text, std::size_t at) {
    const utf8::Character c = utf8::read(text, at);
    if (!c.valid) {
        text_is_not_utf8();
    }
    return c;
}

// The CP437 byte of a character of a source text. ASCII stands for itself, control codes
// included (CR, LF, ESC); the glyphs that code page 437 shows for control codes are refused, as
// they would reach the screen or the printer as those codes.
constexpr std::uint8_t byte_of(char32_t code_point) {
    if (code_point < 0x80) {
        return static_cast<std::uint8_t>(code_point);
    }
    if (const std::optional<std::uint8_t> byte = high_cp437_byte(code_point)) {
        return *byte;
    }
    for (const char32_t glyph : cp437_table::low_glyphs) {
        if (glyph == code_point) {
            control_code_in_place_of_a_character();
        }
    }
    if (code_point == cp437_table::delete_glyph) {
        control_code_in_place_of_a_character();
    }
    character_missing_from_code_page_437();
    return 0;
}

constexpr Cp437Text convert(std::string_view utf8) {
    Cp437Text text;
    for (std::size_t at = 0; at < utf8.size();) {
        const utf8::Character decoded = decode_utf8(utf8, at);
        if (text.length == Cp437Text::capacity) {
            text_longer_than_a_cp437_text();
        }
        text.bytes[text.length++] = static_cast<char>(byte_of(decoded.code_point));
        at += decoded.length;
    }
    return text;
}

}  // namespace cp437_source

// The CP437 byte of one character, as a number and as a char.
consteval std::uint8_t cp437_code(char32_t code_point) { return cp437_source::byte_of(code_point); }
consteval char cp437_char(char32_t code_point) {
    return static_cast<char>(cp437_source::byte_of(code_point));
}

inline namespace literals {

// "Zurück"_cp437: the text as code page 437.
consteval Cp437Text operator""_cp437(const char* utf8, std::size_t size) {
    return cp437_source::convert({utf8, size});
}

}  // namespace literals

}  // namespace platform
