/*
 * Checks how PC text attributes become terminal colours and styles at three colour depths, and how
 * CP437 bytes convert to Unicode and back. The functions under test are called directly and share
 * no state, so the tests can run in any order.
 */
#include "terminal/terminal_style.h"

#include <gtest/gtest.h>

#include <set>

#include "support/scripted_console.h"
#include "text/cp437.h"

namespace {

using platform::ColourDepth;
using platform::style_for;
using testing_support::attribute;

TEST(TerminalStyle, PcColoursMapToTheTerminalsColourNumbers) {
    // PC order black, blue, green, cyan, red, magenta, brown, grey; bright versions + 8.
    const short expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc) {
        // The two numberings swap the bits for red and blue and keep the one for brightness: blue
        // 1 becomes 4, brown 6 becomes 3, bright blue 9 becomes 12.
        EXPECT_EQ(platform::terminal_colour(pc), expected[pc]) << pc;
    }
}

TEST(TerminalStyle, SixteenColoursAreShownExactlyWithBlink) {
    const auto style = style_for(attribute(14, 1, true), ColourDepth::sixteen);
    EXPECT_EQ(style.foreground, 11);  // yellow
    EXPECT_EQ(style.background, 4);   // blue
    EXPECT_FALSE(style.bold);
    EXPECT_TRUE(style.blink);
}

TEST(TerminalStyle, EightColoursShowBrightForegroundsInBold) {
    // With eight colours only 0 to 7 exist, so 15 is split into colour 7 and bold.
    const auto style = style_for(attribute(15, 0), ColourDepth::eight);
    EXPECT_EQ(style.foreground, 7);
    EXPECT_TRUE(style.bold);
    EXPECT_FALSE(style_for(attribute(7, 0), ColourDepth::eight).bold);
}

TEST(TerminalStyle, WithoutColoursLightBackgroundsAreReversed) {
    const auto input_field = style_for(attribute(0, 7), ColourDepth::none);
    EXPECT_TRUE(input_field.reverse);
    EXPECT_FALSE(input_field.bold);
    const auto highlight = style_for(attribute(15, 0), ColourDepth::none);
    EXPECT_FALSE(highlight.reverse);
    EXPECT_TRUE(highlight.bold);
    EXPECT_TRUE(style_for(attribute(7, 0, true), ColourDepth::none).blink);
}

TEST(TerminalStyle, EveryColourCombinationHasAPairOfItsOwnAndNoneUsesTheDefaultPair) {
    std::set<short> pairs;
    for (int foreground = 0; foreground < 16; ++foreground) {
        for (int background = 0; background < 8; ++background) {
            const short pair = platform::pair_for(foreground, background);
            // Pair 0 is the terminal library's default pair. 16 foregrounds times 8 backgrounds
            // must fill 1 to 128 without a gap or a repeat.
            EXPECT_GT(pair, 0);
            EXPECT_LE(pair, 128);
            pairs.insert(pair);
        }
    }
    EXPECT_EQ(pairs.size(), 128u);
}

TEST(Cp437, GermanLettersAndBoxCharactersRoundTrip) {
    EXPECT_EQ(platform::cp437_to_utf8("Zur\x81"
                                      "ck \x84\x94\x8e\x99\x9a\xe1"),
              "Zurück äöÄÖÜß");
    EXPECT_EQ(platform::cp437_to_utf8("\xc9\xcd\xbb\xb3\xc4\xc5"), "╔═╗│─┼");
    for (int byte = 128; byte < 256; ++byte) {
        // The ASSERT guards the dereference below, since a character without a CP437 byte gives an
        // empty optional.
        const auto back =
            platform::unicode_to_cp437(platform::cp437_to_unicode(static_cast<std::uint8_t>(byte)));
        ASSERT_TRUE(back.has_value()) << byte;
        EXPECT_EQ(*back, byte);
    }
    EXPECT_EQ(platform::utf8_to_cp437("Tore für Müller"), "Tore f\x81r M\x81ller");
}

}  // namespace
