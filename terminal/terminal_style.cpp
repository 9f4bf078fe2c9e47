/*
 * Turns a PC text attribute into what the terminal can show: colour numbers, a pair number and the
 * bold, reverse and blink flags, cut down to the colour depth at hand.
 */
#include "terminal/terminal_style.h"

#include "terminal/screen_buffer.h"

namespace platform {

short terminal_colour(int pc_colour) {
    static constexpr short ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    // Brightness, bit 3, bypasses the table: PC 9 gives 4 + 8 = 12.
    return static_cast<short>(ansi[pc_colour & 7] + ((pc_colour & 8) != 0 ? 8 : 0));
}

short pair_for(int foreground, int background) {
    // 0 on 0 gives 1, 15 on 7 gives 128.
    return static_cast<short>(foreground * 8 + background + 1);
}

TerminalStyle style_for(std::uint8_t attribute, ColourDepth depth) {
    const int foreground = foreground_of(attribute);
    const int background = background_of(attribute);
    TerminalStyle style;
    style.blink = blinks(attribute);
    switch (depth) {
        case ColourDepth::sixteen:
            style.foreground = terminal_colour(foreground);
            style.background = terminal_colour(background);
            style.pair = pair_for(foreground, background);
            break;
        case ColourDepth::eight:
            style.foreground = terminal_colour(foreground & 7);
            style.background = terminal_colour(background);
            style.pair = pair_for(foreground & 7, background);
            style.bold = foreground >= 8;
            break;
        case ColourDepth::none:
            style.bold = foreground >= 8;
            // With no colours to tell them apart, every background but black looks the same.
            style.reverse = background != 0;
            break;
    }
    return style;
}

}  // namespace platform
