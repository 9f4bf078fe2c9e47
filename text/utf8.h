#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The one reader of UTF-8 text. A sequence is UTF-8 when it is the shortest form of a code point
// up to U+10FFFF that is no surrogate; anything else (a stray continuation byte, a lead byte that
// begins no sequence, a sequence cut short, an overlong form, a surrogate) is broken. Two ways
// of meeting a broken sequence:
// - strict: the text is refused (the season file, the names, the compiled texts);
// - lenient: each byte of it stands for one U+FFFD, so that every byte still belongs to one
//   character (what is printed, drawn or counted).
// Every character takes one column: the programs' screens, pages and printouts are monospace.
namespace platform::utf8 {

inline constexpr char32_t replacement = U'\uFFFD';

// One character read: its code point and the bytes it takes. A broken sequence reads as one
// byte, U+FFFD, not valid.
struct Character {
    char32_t code_point;
    std::size_t length;
    bool valid;
};

// The character at `at` of text (at < text.size()).
constexpr Character read(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[at + k]); };
    constexpr Character broken{replacement, 1, false};
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || text.size() - at < length) {
        return broken;
    }
    char32_t c = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) {
            return broken;
        }
        c = (c << 6) | (byte(k) & 0x3F);
    }
    constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return broken;
    }
    return {c, length, true};
}

// Whether text is UTF-8 throughout.
constexpr bool valid(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const Character c = read(text, at);
        if (!c.valid) {
            return false;
        }
        at += c.length;
    }
    return true;
}

// Whether a character must not reach a terminal as it is: a C0 or C1 control, DEL, or a bidi
// embedding, override, isolate or mark, which turns the text around it.
constexpr bool acts_on_terminal(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F || c == 0x061C;
}

// The code points of text that is UTF-8 throughout; none when it is not.
std::optional<std::u32string> strict_code_points(std::string_view text);

// The code points of text, U+FFFD for each byte of a broken sequence.
std::u32string code_points(std::string_view text);

// The characters of text, and so its columns; each byte of a broken sequence counts as one.
std::size_t character_count(std::string_view text);

}  // namespace platform::utf8
