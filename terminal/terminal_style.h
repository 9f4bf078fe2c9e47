#pragma once

#include <cstdint>

namespace platform {

// How many colours the terminal can show.
enum class ColourDepth { none, eight, sixteen };

// How one PC text attribute is shown on a terminal of the given depth. Colour numbers are the
// terminal's (ANSI order), the colour pair is the one the terminal backend sets up for them.
struct TerminalStyle {
    short foreground = 7;
    short background = 0;
    short pair = 0;
    bool bold = false;
    bool reverse = false;
    bool blink = false;
    bool operator==(const TerminalStyle&) const = default;
};

// The terminal colour of a PC colour 0-15 (PC order: blue is 1, red 4; ANSI: red 1, blue 4).
short terminal_colour(int pc_colour);

TerminalStyle style_for(std::uint8_t attribute, ColourDepth depth);

// The colour pair for a foreground (0-15, or 0-7 at depth eight) and background (0-7). Pair 0,
// the terminal's own default colours, is never one of them: the PC colours are set explicitly.
short pair_for(int foreground, int background);

}  // namespace platform
