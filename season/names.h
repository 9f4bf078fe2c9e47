#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace season {

// The Unicode tables are in a module of their own, loaded the first time a text needs them: most
// names are letters of code page 437 and need none. A text that needs them when the module
// cannot be loaded gets the German reason, for the season file to be refused with; none when
// the text is handled.
std::optional<std::string> unicode_unavailable(std::string_view utf8);

// A name or tip as it is compared: in Unicode normal form C, every no-break space a plain
// blank, without the blanks at its start and end, so that text that looks the same is the same
// (a decomposed umlaut is the umlaut, "Anna " is "Anna").
std::string normal_form(std::string_view utf8);

// Whether a character shows nothing on its own: a blank (also the no-break and the wide ones),
// a soft hyphen, a zero-width or direction mark, a byte-order mark, a variation selector. A name
// of nothing else is empty.
bool blank_or_invisible(char32_t c);

// The most bytes of UTF-8 a name as written (a tipper's, a scorer's, a club's, the season's)
// may take: what the history keeps of a name. Combining marks and invisible characters count,
// though they add nothing to the characters shown.
inline constexpr std::size_t longest_written_name = 255;

// Characters no text taken in may hold, as they act on the terminal or turn the text around
// them: C0 and C1 controls, DEL, and the bidi embeddings, overrides, isolates and marks.
bool acts_on_terminal(char32_t c);
// Whether text holds such a character anywhere.
bool holds_terminal_control(std::string_view utf8);

// Text from a file as a message quotes it: in quotes, inert (below), and of a long text only
// the first longest_quoted characters, "…" after them.
inline constexpr std::size_t longest_quoted = 60;
std::string quoted_text(std::string_view utf8);

// Text from a season file as a message may quote it: control characters, escape sequences
// and bidi controls shown as U+XXXX, so that nothing in it acts on the terminal.
std::string inert(std::string_view utf8);

// A character as a message names it: itself in quotes where it shows on its own, and its
// Unicode name beyond ASCII, such as „b“, „ø“ (U+00F8 LATIN SMALL LETTER O WITH STROKE),
// U+0308 (COMBINING DIAERESIS) or U+001B.
std::string character_description(char32_t c);

// For a message that quotes text: the characters in it that do not show on their own
// (combining marks left over after the normal form, format characters), as
// " (darin U+0301 COMBINING ACUTE ACCENT)", or "" when there are none.
std::string hidden_characters(std::string_view utf8);

// Whether a name in normal form has characters from U+0300 on (other scripts, combining marks):
// only then can it look like another name it is not, as the characters below are told apart
// by their CP437 forms.
bool beyond_latin(std::string_view normal_utf8);
// The confusable skeleton of a name in normal form: two names with the same one look alike
// ("Неinz Kowalski" with Cyrillic letters and "Heinz Kowalski"). The name itself without the
// module (a season that needs the module is refused without it already).
std::string skeleton(std::string_view normal_utf8);

// A name in normal form as the screens, the printer and the classic pages have it (CP437):
// characters code page 437 has stay, the others are written in Latin letters without their
// accents (Ø as O, č as c, Greek and Cyrillic letters by their sound).
struct Cp437Name {
    std::string cp437;
    // The first character that has no CP437 form even so; the name is then refused.
    std::optional<char32_t> missing;
};
Cp437Name cp437_name(std::string_view normal_utf8);

}  // namespace season
