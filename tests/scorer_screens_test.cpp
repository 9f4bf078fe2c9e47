/*
 * Drives the standings and tips screens with typed keys and checks the captured frames cell by
 * cell, colours included. The fixture fills the global tippers, tip lists and scorers with goals
 * whose points can be worked out by hand. A test queues its keys first, since the commands read
 * them while they run, and then looks at the frames, one for each key read. The tests pin down the
 * order of tied tippers, the cutting of long names, the wrap from first to last tipper, and the
 * colours in which a page is cleared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scorertip/commands.h"
#include "scorertip/data.h"
#include "support/screen_rows.h"
#include "support/scripted_console.h"
#include "terminal/screen_buffer.h"
#include "toolkit/screen.h"

namespace {

using namespace scorertip;
using namespace testing_support;
using platform::ScreenBuffer;

// Colours that tell the two slots apart, background included.
constexpr std::uint8_t normal = attribute(2, 1);     // slot 1
// attribute() takes the foreground first: yellow 14 on red 4 here.
constexpr std::uint8_t emphasis = attribute(14, 4);  // slot 4

// Tipper t's first pick is scorer t; his other nineteen are scorers 12 to 30, shared by all.
// Goals: 2 for scorer 1, 4 for scorers 2, 3 and 6, 1 for scorer 12, 10 for scorer 13. Points:
// 729 for tippers 2, 3 and 6, 629 for tipper 1, 529 for the rest.
class ScorerScreens : public ::testing::Test {
protected:
    // The data are globals that outlive a test, so names, picks and goals are written anew before
    // each one.
    void SetUp() override {
        toolkit::init_colours();
        // define_colour() takes the background before the foreground, the reverse of attribute():
        // 1, 2 here is attribute(2, 1) above.
        toolkit::define_colour(toolkit::slot::normal, 1, 2);
        toolkit::define_colour(toolkit::slot::emphasis, 4, 14);
        const char* names[] = {"Anton",
                               "Berta M\x81ller",
                               "Anneliese Kleinschmidt-Wolf",
                               "Dora",
                               "Emil",
                               "Frieda",
                               "Gustav",
                               "Hanna",
                               "Ida",
                               "Julius",
                               "Karl"};
        // The tables count from 1 and the names array from 0, hence t - 1.
        for (std::size_t t = 1; t <= tipper_count; ++t) {
            tippers[t].name = names[t - 1];
            tip_lists[t][1] = static_cast<std::uint8_t>(t);
            for (std::size_t r = 2; r <= ranks; ++r) {
                // Ranks 2 to 20 give scorers 12 to 30. These shared picks bring each tipper 1 x 49
                // + 10 x 48 = 529 points, so the first pick alone decides the standings: 4 goals
                // add 200, 2 goals add 100.
                tip_lists[t][r] = static_cast<std::uint8_t>(10 + r);
            }
        }
        for (std::size_t s = 1; s <= scorer_count; ++s) {
            scorers[s].name = "Spieler " + std::to_string(s);
            scorers[s].goals = 0;
        }
        // An umlaut as its code page 437 byte, to be shown unchanged and counted as one column.
        scorers[2].name = "G\x94tz";
        // Longer than the 13 columns for a scorer on the tips page, which shows "Maximilian Ob".
        scorers[12].name = "Maximilian Oberhuber";
        scorers[1].goals = 2;
        scorers[2].goals = 4;
        scorers[3].goals = 4;
        scorers[6].goals = 4;
        scorers[12].goals = 1;
        scorers[13].goals = 10;
        // As the main menu leaves it.
        toolkit::use_colour(toolkit::slot::normal);
    }

    // Supplies the typed keys and keeps a copy of the screen for each key read.
    ScriptedConsole console;
};

TEST_F(ScorerScreens, StandingsListTheTippersWithPlacesAndPoints) {
    console.type("x" + keys::page_down + keys::enter + keys::escape);
    show_standings();
    // Four keys, four frames: the screen is captured before each key is taken, Escape included. An
    // assertion that ends the test, as frames()[0] is read next.
    ASSERT_EQ(console.frames().size(), 4u);
    const ScreenBuffer& frame = console.frames()[0];
    expect_row(frame, 1, {{1, "Pl. Name               Punkte", emphasis}}, normal);
    const char* lines[] = {
        " 1. Berta M\x81ller          729", "    Anneliese Kleinschmi  729",
        "    Frieda                729",    " 4. Anton                 629",
        " 5. Emil                  529",    "    Dora                  529",
        "    Gustav                529",    "    Hanna                 529",
        "    Ida                   529",    "    Julius                529",
        "    Karl                  529",
    };
    // Emil (5) stands ahead of Dora (4) although they tie. The exchange sort brings Anton up to
    // entry 4, and Dora, who stood there, goes to Anton's old entry 6, behind Emil. A stable sort
    // would fail here. Names are cut to 20 characters.
    for (int i = 0; i < 11; ++i) {
        expect_row(frame, i + 2, {{1, lines[i], normal}}, normal);
    }
    // The text is split behind \x81 because a hex escape takes in all hex digits that follow, and
    // the c of "ck" is one.
    expect_row(frame, 13,
               {{1,
                 "Escape: Zur\x81"
                 "ck",
                 emphasis}},
               normal);
    for (int row = 14; row <= 25; ++row) {
        expect_row(frame, row, {}, normal);
    }
    // Other keys change nothing on the screen; only Escape leaves it.
    for (const ScreenBuffer& later : console.frames()) {
        for (int row = 1; row <= 25; ++row) {
            for (int column = 1; column <= 80; ++column) {
                ASSERT_EQ(later.cell(column, row), frame.cell(column, row));
            }
        }
    }
    // Nothing is left over, so the command went on reading until Escape and did not leave at an
    // earlier key.
    EXPECT_EQ(console.keys_left(), 0u);
}

TEST_F(ScorerScreens, TipsPageOfTheLeaderShowsEveryPickAndTheTotal) {
    console.type(keys::escape);
    show_tips();
    ASSERT_EQ(console.frames().size(), 1u);
    const ScreenBuffer& frame = console.frames()[0];
    expect_row(frame, 1, {{1, "Berta M\x81ller", normal}}, normal);
    expect_row(frame, 2, {{1, "Po. Name          Tore  Mult.  Punkte", emphasis}}, normal);
    // The multiplier is 51 less the rank. Rank 1 gives 4 x 50 = 200, rank 2 gives 1 x 49 and rank
    // 3 gives 10 x 48 = 480, together the 729 of row 23.
    const char* lines[] = {
        " 1  G\x94tz            4     50     200", " 2  Maximilian Ob   1     49      49",
        " 3  Spieler 13     10     48     480",    " 4  Spieler 14      0     47       0",
        " 5  Spieler 15      0     46       0",    " 6  Spieler 16      0     45       0",
        " 7  Spieler 17      0     44       0",    " 8  Spieler 18      0     43       0",
        " 9  Spieler 19      0     42       0",    "10  Spieler 20      0     41       0",
        "11  Spieler 21      0     40       0",    "12  Spieler 22      0     39       0",
        "13  Spieler 23      0     38       0",    "14  Spieler 24      0     37       0",
        "15  Spieler 25      0     36       0",    "16  Spieler 26      0     35       0",
        "17  Spieler 27      0     34       0",    "18  Spieler 28      0     33       0",
        "19  Spieler 29      0     32       0",    "20  Spieler 30      0     31       0",
    };
    for (int r = 1; r <= 20; ++r) {
        expect_row(frame, r + 2, {{1, lines[r - 1], normal}}, normal);
    }
    expect_row(frame, 23, {{31, "   729", emphasis}}, normal);
    expect_row(frame, 24, {}, normal);
    expect_row(frame, 25,
               {{1,
                 "Bild unten: N\x84"
                 "chster Tipper, Bild oben: Vorheriger Tipper, Escape: "
                 "Zur\x81"
                 "ck.",
                 emphasis}},
               normal);
}

TEST_F(ScorerScreens, PageKeysTurnThroughTheStandingsAndWrapAround) {
    struct Step {
        std::string key;
        const char* shown;  // the name in row 1 after the key
    };
    // Starts at the leader. The steps follow the order of the standings (tippers 2, 3, 6 ... 11),
    // not the tipper numbers.
    const Step steps[] = {
        {keys::page_down, "Anneliese Kleinschmidt-Wolf"},  // position 2, name not cut
        {keys::page_down, "Frieda"},
        {"x", "Frieda"},
        {keys::page_up, "Anneliese Kleinschmidt-Wolf"},
        {keys::page_up, "Berta M\x81ller"},
        {keys::page_up, "Karl"},  // before the first: the last
        {keys::page_down, "Berta M\x81ller"},
    };
    for (const Step& step : steps) {
        console.type(step.key);
    }
    console.type(keys::escape);
    show_tips();
    // One frame for the first page and one after each step; Escape adds none. So frame i + 1 shows
    // what step i led to.
    ASSERT_EQ(console.frames().size(), std::size(steps) + 1);
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const std::string shown = steps[i].shown;
        // The whole row is compared, padded to 80, so the rest of a longer name from the page
        // before would be noticed.
        EXPECT_EQ(console.frames()[i + 1].row_text(1), shown + std::string(80 - shown.size(), ' '))
            << "after key " << i + 1;
    }
}

TEST_F(ScorerScreens, EveryKeyRedrawsTheTipsPageInTheColoursLastWritten) {
    // "x" turns no page but still causes a redraw, which gives the second frame.
    console.type("x" + keys::escape);
    show_tips();
    ASSERT_EQ(console.frames().size(), 2u);
    // The help line was written last, so the redrawn page is cleared in its colours.
    const ScreenBuffer& redrawn = console.frames()[1];
    // The last argument is the colour expected around the text. It is emphasis here, while the
    // first page was cleared in the normal colour the fixture had chosen.
    expect_row(redrawn, 1, {{1, "Berta M\x81ller", normal}}, emphasis);
    expect_row(redrawn, 3, {{1, " 1  G\x94tz            4     50     200", normal}}, emphasis);
    expect_row(redrawn, 23, {{31, "   729", emphasis}}, emphasis);
    expect_row(redrawn, 24, {}, emphasis);
}

TEST_F(ScorerScreens, ATipperPageIsDrawnDownToItsTotalOnly) {
    show_tipper_tips(5);
    const ScreenBuffer& frame = platform::screen();
    expect_row(frame, 1, {{1, "Emil", normal}}, normal);
    expect_row(frame, 3, {{1, " 1  Spieler 5       0     50       0", normal}}, normal);
    expect_row(frame, 23, {{31, "   529", emphasis}}, normal);
    // Rows 24 and 25 are left to the caller.
    expect_row(frame, 25, {}, normal);
    // The total takes six columns from column 31, so the cursor rests in column 37, with no line
    // end written after it.
    EXPECT_EQ(frame.cursor_screen_column(), 37);
    EXPECT_EQ(frame.cursor_screen_row(), 23);
}

}  // namespace
