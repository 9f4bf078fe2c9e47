/*
 * Converts text at run time between code page 437 and UTF-8, one character at a time, using the
 * glyph tables of the header.
 */
#include "text/cp437.h"

namespace platform {

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // Two bytes hold up to 11 bits: U+00FC gives 0xC0 | 3 = 0xC3, then 0x80 | 0x3C = 0xBC.
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string cp437_to_utf8(std::string_view text) {
    std::string out;
    for (const char c : text) {
        append_utf8(out, cp437_to_unicode(static_cast<std::uint8_t>(c)));
    }
    return out;
}

std::string utf8_to_cp437(std::string_view text) {
    std::string out;
    for (const char32_t c : utf8::code_points(text)) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            // Glyphs of control codes, such as the heart, also become '?', because the lookup
            // refuses them; a Greek beta becomes 0xE1.
            out.push_back(static_cast<char>(unicode_to_cp437(c).value_or('?')));
        }
    }
    return out;
}

}  // namespace platform
