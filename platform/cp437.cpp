/*
 * Converts text between code page 437 bytes, code points and UTF-8. Towards UTF-8, each byte is
 * looked up by value and its glyph encoded; the way back decodes the text first and then searches
 * the upper table for each character outside ASCII. The two directions differ for control codes:
 * as bytes they become glyphs, but coming from UTF-8 they stay as they are.
 */
#include "platform/cp437.h"

#include <array>

namespace platform {

namespace {

// Glyphs of the control codes 0-31 and of 127, then of 128-255.
constexpr std::array<char32_t, 32> low_glyphs = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};

// The position is the byte less 128, and both directions rely on it, so the order must not change.
constexpr std::array<char32_t, 128> high_glyphs = {
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0'};

}  // namespace

// Appends c in one to four bytes, six bits to each byte after the first: U+20A7 becomes E2 82 A7.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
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

// Total over all bytes: 127 lies between the two tables and has its own case, and 32 to 126 stand
// for themselves. Byte 0x84 is 132, so entry 4, U+00E4.
char32_t cp437_to_unicode(std::uint8_t byte) {
    if (byte < 32) {
        return low_glyphs[byte];
    }
    if (byte == 127) {
        return U'\u2302';
    }
    if (byte < 128) {
        return byte;
    }
    return high_glyphs[byte - 128];
}

// Finds the byte by position in the upper table, or none. The glyphs of the control codes and of
// 127 are not searched, so U+263A has no byte here.
std::optional<std::uint8_t> unicode_to_cp437(char32_t code_point) {
    if (code_point >= 32 && code_point < 127) {
        return static_cast<std::uint8_t>(code_point);
    }
    for (std::size_t i = 0; i < high_glyphs.size(); ++i) {
        if (high_glyphs[i] == code_point) {
            return static_cast<std::uint8_t>(128 + i);
        }
    }
    // Reached only because the table holds the sharp s, not beta; 0xE1 therefore reads back as
    // U+00DF.
    if (code_point == U'\u03B2') {  // beta, typed for the sharp s it shares a glyph with
        return 0xE1;
    }
    return std::nullopt;
}

std::string cp437_to_utf8(std::string_view text) {
    std::string out;
    for (const char c : text) {
        append_utf8(out, cp437_to_unicode(static_cast<std::uint8_t>(c)));
    }
    return out;
}

std::u32string utf8_to_unicode(std::string_view text) {
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        // Unsigned, since a plain char may be negative and would then pass for ASCII below.
        const auto lead = static_cast<std::uint8_t>(text[i]);
        int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // The shift leaves just the payload bits of the lead byte. For C3 A4 the length is 2 and
        // the mask 0x1F, giving 3; the next byte adds 0x24, which makes 0xE4.
        char32_t c = lead < 0x80 ? lead : lead & (0x7F >> length);
        // A sequence cut off by the end of the text stops here and yields the bits read so far.
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < text.size(); ++k) {
            c = (c << 6) |
                (static_cast<std::uint8_t>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        }
        i += static_cast<std::size_t>(length);
        out.push_back(c);
    }
    return out;
}

std::string utf8_to_cp437(std::string_view text) {
    std::string out;
    for (const char32_t c : utf8_to_unicode(text)) {
        // ASCII goes past the lookup, which knows no control codes: a line feed would otherwise
        // come out as a question mark.
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back(static_cast<char>(unicode_to_cp437(c).value_or('?')));
        }
    }
    return out;
}

}  // namespace platform
