/*
 * Drives the colour editor with scripted keys and checks the slot it edits, the screen it draws
 * and the key it reports. A test stores start colours in a slot, queues keys and runs
 * edit_colour_slot, which returns on Enter or Escape; then it looks at the slot, the live screen
 * and the recorded frames. The console records one frame per key, showing the screen before that
 * key takes effect. Slots and screen are global, so the fixture resets both before each test. A
 * smaller suite at the end checks draw_frame by itself.
 */
#include "toolkit/colour_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_console.h"
#include "terminal/screen_buffer.h"
#include "toolkit/screen.h"

namespace {

using namespace testing_support;
using platform::screen;
using toolkit::colour_slots;

// Differs from the colours the box is cleared and framed in, so even a blank written outside the
// box shows up.
constexpr std::uint8_t outside = attribute(2, 1);

class ColourEditor : public ::testing::Test {
protected:
    void SetUp() override {
        toolkit::init_colours();
        // A screen the editor must not touch outside its box.
        screen().set_attribute(outside);
        screen().clear();
    }

    // Writes the bytes straight into the slot, so a test can store values beyond 15 and 7, as a
    // foreign colour file may hold.
    static void set_slot(int slot, int foreground, int background) {
        colour_slots[static_cast<std::size_t>(slot)] = {static_cast<std::uint8_t>(foreground),
                                                        static_cast<std::uint8_t>(background)};
    }
    static std::pair<int, int> slot_value(int slot) {
        const auto& colours = colour_slots[static_cast<std::size_t>(slot)];
        return {colours.foreground, colours.background};
    }

    // Every cell outside the box at (50, 3) still as the fixture left it.
    static void expect_untouched_outside_box(const platform::ScreenBuffer& frame) {
        for (int row = 1; row <= 25; ++row) {
            for (int column = 1; column <= 80; ++column) {
                // The box is 22 columns by 11 rows: 50 + 22 - 1 = 71 and 3 + 11 - 1 = 13.
                if (column >= 50 && column <= 71 && row >= 3 && row <= 13) {
                    continue;
                }
                // ASSERT leaves the helper at the first wrong cell, so a misplaced box does not
                // report hundreds of them; the calling test goes on.
                ASSERT_EQ(frame.cell(column, row), (platform::Cell{' ', outside}))
                    << column << "," << row;
            }
        }
    }

    // Grid cells (screen coordinates for the box at (50, 3)) drawn blinking.
    static std::vector<std::pair<int, int>> blinking_grid_cells(
        const platform::ScreenBuffer& frame) {
        std::vector<std::pair<int, int>> found;
        for (int background = 0; background <= 7; ++background) {
            for (int foreground = 0; foreground <= 15; ++foreground) {
                if (platform::blinks(frame.cell(53 + foreground, 5 + background).attribute)) {
                    // Colours, not screen positions: the grid starts at column 53, row 5.
                    found.emplace_back(foreground, background);
                }
            }
        }
        return found;
    }

    ScriptedConsole console;
};

// One run of the editor: the start colours, the keys typed before Enter and the colours the slot
// must hold afterwards.
struct Moves {
    const char* what;
    int foreground, background;
    std::string keys;
    int expected_foreground, expected_background;
};

// Takes the screen set-up and the slot helpers from the fixture and the case from the parameter.
class ColourEditorMoves : public ColourEditor, public ::testing::WithParamInterface<Moves> {};

TEST_P(ColourEditorMoves, MoveTheMarkerAndWrapAtEveryEdge) {
    const Moves& m = GetParam();
    set_slot(4, m.foreground, m.background);
    console.type(m.keys + keys::enter);
    toolkit::edit_colour_slot(50, 7, "Hervorgehoben", 4);
    EXPECT_EQ(toolkit::key_code, 13);
    EXPECT_EQ(slot_value(4), std::pair(m.expected_foreground, m.expected_background));
    // With no key left over, the editor cannot have returned before it read the Enter.
    EXPECT_EQ(console.keys_left(), 0u);
}

// The walk takes 4 on 0 up to backgrounds 7 and 6, right to 5, down to 7, then left to 4 and 3.
// Foreign bytes are cut to their low bits, four for the foreground and three for the background,
// but only in the direction moved: 20 on 9 going down gives 9 & 7 = 1, plus 1 = 2, and leaves the
// 20 alone. 255 and 200 count as 15 and 0, so left and up give 14 and 7.
INSTANTIATE_TEST_SUITE_P(
    ColourEditor, ColourEditorMoves,
    ::testing::Values(
        Moves{"right", 7, 0, keys::right, 8, 0}, Moves{"left", 7, 0, keys::left, 6, 0},
        Moves{"down", 7, 0, keys::down, 7, 1}, Moves{"up", 7, 3, keys::up, 7, 2},
        Moves{"left from 0 wraps to 15", 0, 3, keys::left, 15, 3},
        Moves{"right from 15 wraps to 0", 15, 3, keys::right, 0, 3},
        Moves{"down from 7 wraps to 0", 4, 7, keys::down, 4, 0},
        Moves{"up from 0 wraps to 7", 4, 0, keys::up, 4, 7},
        Moves{"a walk", 4, 0,
              keys::up + keys::up + keys::right + keys::down + keys::left + keys::left, 3, 7},
        Moves{"other keys change nothing", 9, 2,
              keys::home + keys::end + keys::page_up + keys::page_down + "x5 " + keys::del, 9, 2},
        Moves{"foreign background 9: down gives 2", 20, 9, keys::down, 20, 2},
        Moves{"foreign foreground 30: right gives 15", 30, 9, keys::right, 15, 9},
        Moves{"foreign bytes 255 and 200", 255, 200, keys::left + keys::up, 14, 7}));

TEST_F(ColourEditor, EnterKeepsTheMovedColoursAndEscapeRestoresBothBytes) {
    set_slot(3, 0, 7);
    console.type(keys::right + keys::right + keys::up + keys::enter);
    toolkit::edit_colour_slot(50, 5, "Eingabe-Feld", 3);
    EXPECT_EQ(toolkit::key_code, 13);
    EXPECT_EQ(slot_value(3), std::pair(2, 6));

    const std::string moved_then_escape = keys::right + keys::down + keys::down + keys::escape;
    // The second pair lies outside the grid: Escape must bring back the stored bytes, not the
    // colours they are shown as. It has to come last, since the attribute check after the loop
    // relies on its run.
    for (const auto& [foreground, background] : {std::pair{0, 7}, {30, 9}}) {
        set_slot(3, foreground, background);
        console.type(moved_then_escape);
        toolkit::edit_colour_slot(50, 5, "Eingabe-Feld", 3);
        EXPECT_EQ(toolkit::key_code, 27);
        EXPECT_EQ(slot_value(3), std::pair(foreground, background));
    }
    // Left at the colours under the marker when Escape was pressed (Right took 30 to 15), not
    // at the restored 14 blinking on 1.
    EXPECT_EQ(screen().attribute(), attribute(15, 3));
}

// Slot 1 starts at 7 on 0 from init_colours and moves to 8 on 1. Slot 6 holds bytes that cutting
// to the grid would change, so any rewriting of it would be seen.
TEST_F(ColourEditor, OtherSlotsStayAsTheyWere) {
    set_slot(6, 33, 12);
    console.type(keys::right + keys::down + keys::enter);
    toolkit::edit_colour_slot(50, 3, "Normal-Farbe", 1);
    EXPECT_EQ(slot_value(1), std::pair(8, 1));
    EXPECT_EQ(slot_value(2), std::pair(14, 0));
    EXPECT_EQ(slot_value(6), std::pair(33, 12));
}

TEST_F(ColourEditor, BoxAtItsCornerWithTitleDoubleFrameAndGrid) {
    set_slot(1, 7, 1);  // the box is cleared in slot 1
    set_slot(4, 4, 0);
    console.type(keys::enter);
    toolkit::edit_colour_slot(50, 3, "Hervorgehoben", 4);

    // From left to right the box has a blank column 50, the frame at 51, a blank, the sixteen
    // foregrounds at 53 to 68, a blank, the frame at 70 and a blank 71.
    const platform::ScreenBuffer& shown = console.frames().at(0);
    expect_untouched_outside_box(shown);
    const std::uint8_t cleared = attribute(7, 1);
    // The start value of slot 2, the frame slot, which this test leaves alone.
    const std::uint8_t frame = attribute(14, 0);
    // Column 1 and 22 of the box: cleared only.
    for (int row = 3; row <= 13; ++row) {
        EXPECT_EQ(shown.cell(50, row), (platform::Cell{' ', cleared})) << row;
        EXPECT_EQ(shown.cell(71, row), (platform::Cell{' ', cleared})) << row;
    }
    EXPECT_EQ(shown.text(51, 3, 20), "\xC9" + std::string(18, '\xCD') + "\xBB");
    EXPECT_EQ(shown.text(51, 13, 20), "\xC8" + std::string(18, '\xCD') + "\xBC");
    for (int row = 4; row <= 12; ++row) {
        EXPECT_EQ(shown.cell(51, row), (platform::Cell{0xBA, frame})) << row;
        EXPECT_EQ(shown.cell(70, row), (platform::Cell{0xBA, frame})) << row;
    }
    EXPECT_EQ(shown.cell(51, 3).attribute, frame);
    EXPECT_EQ(shown.cell(70, 13).attribute, frame);
    // One blank, 13 letters and four blanks fill the 18 columns inside the frame, so the rest of
    // the title row is checked too.
    EXPECT_EQ(shown.text(52, 4, 18), " Hervorgehoben    ");
    EXPECT_EQ(shown.cell(53, 4).attribute, cleared);
    EXPECT_EQ(shown.cell(69, 4), (platform::Cell{' ', cleared}));

    // The grid: foreground f, background b at column 53 + f, row 5 + b; only the marker blinks.
    for (int background = 0; background <= 7; ++background) {
        for (int foreground = 0; foreground <= 15; ++foreground) {
            const bool marker = foreground == 4 && background == 0;
            EXPECT_EQ(shown.cell(53 + foreground, 5 + background),
                      (platform::Cell{'*', attribute(foreground, background, marker)}))
                << foreground << " on " << background;
        }
        EXPECT_EQ(shown.cell(52, 5 + background), (platform::Cell{' ', cleared}));
        EXPECT_EQ(shown.cell(69, 5 + background), (platform::Cell{' ', cleared}));
    }
    // The cursor sits on the marker: foreground 4 gives column 53 + 4, background 0 gives row 5 +
    // 0.
    EXPECT_EQ(shown.cursor_screen_column(), 57);
    EXPECT_EQ(shown.cursor_screen_row(), 5);

    // Afterwards the box stays, the marker cell is steady again and the window is the whole
    // screen.
    EXPECT_EQ(screen().cell(57, 5).attribute, attribute(4, 0));
    // Has to come before the x below, which changes a cell outside the box.
    expect_untouched_outside_box(screen());
    // Were the window still set to the box, position 1,1 would not be the corner of the screen.
    toolkit::write_at(1, 1, "x");
    EXPECT_EQ(screen().cell(1, 1).character, 'x');
}

TEST_F(ColourEditor, MarkerFollowsEveryArrowWithTheCursorOnIt) {
    set_slot(4, 14, 6);
    console.type(keys::right + keys::down + keys::left + keys::left + keys::enter);
    toolkit::edit_colour_slot(50, 3, "Hervorgehoben", 4);
    // One entry more than there are arrows: the first frame shows the start position, the fifth
    // the screen as Enter is read.
    const std::vector<std::pair<int, int>> expected = {{14, 6}, {15, 6}, {15, 7}, {14, 7}, {13, 7}};
    // ASSERT, because the loop below indexes the frames by this size.
    ASSERT_EQ(console.frames().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const platform::ScreenBuffer& shown = console.frames()[i];
        const auto [foreground, background] = expected[i];
        // Exactly one blinking cell, so the old marker must have been made steady when the new one
        // was drawn.
        EXPECT_EQ(blinking_grid_cells(shown), (std::vector{expected[i]})) << "frame " << i;
        EXPECT_EQ(shown.cursor_screen_column(), 53 + foreground) << "frame " << i;
        EXPECT_EQ(shown.cursor_screen_row(), 5 + background) << "frame " << i;
    }
    EXPECT_TRUE(blinking_grid_cells(screen()).empty());
}

TEST_F(ColourEditor, ForeignSlotValuesStayInsideTheGrid) {
    // A foreign colour file: foreground 30 (14, blinking), background 9 (1).
    set_slot(4, 30, 9);
    console.type(keys::down + keys::right + keys::enter);
    // Taken as they are, foreground 30 would land in column 53 + 30 = 83 and background 9 in row 5
    // + 9 = 14, past the edge of the screen and below the box.
    toolkit::edit_colour_slot(50, 3, "Hervorgehoben", 4);
    ASSERT_EQ(console.frames().size(), 3u);
    EXPECT_EQ(blinking_grid_cells(console.frames()[0]), (std::vector{std::pair{14, 1}}));
    EXPECT_EQ(blinking_grid_cells(console.frames()[1]), (std::vector{std::pair{14, 2}}));
    EXPECT_EQ(blinking_grid_cells(console.frames()[2]), (std::vector{std::pair{15, 2}}));
    for (const auto& shown : console.frames()) {
        expect_untouched_outside_box(shown);
        // Nothing written over the frame or the blank border inside it.
        EXPECT_EQ(shown.text(52, 13, 18), std::string(18, '\xCD'));
        EXPECT_EQ(shown.text(52, 4, 18), " Hervorgehoben    ");
    }
    // Both directions were moved, so neither foreign byte is left in the slot.
    EXPECT_EQ(slot_value(4), std::pair(15, 2));
}

// Column and row give the top left corner; width and height count the inside only, so 4 by 2 takes
// up 6 columns and 4 rows. Style 1 is the single line, 2 the double one.
struct Frame {
    const char* what;
    int column, row, width, height, style;
    std::vector<std::string> rows;  // columns 2 to 9 from row 2 on; '.' untouched
};

class DrawFrame : public ::testing::TestWithParam<Frame> {};

TEST_P(DrawFrame, DrawsCornersLinesAndSidesOnly) {
    const Frame& f = GetParam();
    ScriptedConsole console;
    // Dots everywhere first, so that a cell the frame must leave alone, inside or outside, shows
    // when it is overwritten.
    for (int row = 1; row <= 8; ++row) {
        toolkit::write_at(1, row, std::string(12, '.'));
    }
    toolkit::draw_frame(f.column, f.row, f.width, f.height, f.style);
    for (std::size_t i = 0; i < f.rows.size(); ++i) {
        EXPECT_EQ(screen().text(2, 2 + static_cast<int>(i), 8), f.rows[i])
            << f.what << " row " << i;
    }
}

// With column 3 and width 4 the right side stands in column 3 + 4 + 1 = 8, the seventh character
// of a string that starts at column 2. With width and height 0 the four corners touch.
INSTANTIATE_TEST_SUITE_P(
    ColourEditor, DrawFrame,
    ::testing::Values(Frame{"single line",
                            3,
                            3,
                            4,
                            2,
                            1,
                            {"........", ".\xDA\xC4\xC4\xC4\xC4\xBF.", ".\xB3....\xB3.",
                             ".\xB3....\xB3.", ".\xC0\xC4\xC4\xC4\xC4\xD9.", "........"}},
                      Frame{
                          "double line",
                          2,
                          2,
                          1,
                          1,
                          2,
                          {"\xC9\xCD\xBB.....", "\xBA.\xBA.....", "\xC8\xCD\xBC.....", "........"}},
                      Frame{"empty inside: corners only",
                            4,
                            3,
                            0,
                            0,
                            1,
                            {"........", "..\xDA\xBF....", "..\xC0\xD9....", "........"}}));

}  // namespace
