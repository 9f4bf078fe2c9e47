/*
 * Checks the text screen in memory: its window, cursor, wrapping, scrolling and packed colour
 * attributes. A window narrows where writing, clearing and scrolling take effect, and go_to() and
 * the cursor_column() and cursor_row() pair count from 1 inside it. The cell(), text() and
 * cursor_screen_ calls use positions of the whole screen instead, which is how the tests see that
 * nothing outside the window changed.
 */
#include "terminal/screen_buffer.h"

#include <gtest/gtest.h>

namespace {

using platform::ScreenBuffer;

TEST(ScreenBuffer, ClearFillsTheWindowInTheCurrentAttributeAndHomesTheCursor) {
    ScreenBuffer screen;
    screen.set_attribute(0x1E);
    screen.set_window(10, 5, 20, 8);
    screen.clear();
    EXPECT_EQ(screen.cell(10, 5).attribute, 0x1E);
    EXPECT_EQ(screen.cell(20, 8).attribute, 0x1E);
    // 0x07 is what a fresh screen holds; the neighbours to the left, to the right and below keep
    // it, so both edges belong to the window and nothing beyond them does.
    EXPECT_EQ(screen.cell(9, 5).attribute, 0x07);
    EXPECT_EQ(screen.cell(21, 8).attribute, 0x07);
    EXPECT_EQ(screen.cell(10, 9).attribute, 0x07);
    EXPECT_EQ(screen.cursor_screen_column(), 10);
    EXPECT_EQ(screen.cursor_screen_row(), 5);
}

TEST(ScreenBuffer, PositionsAreRelativeToTheWindowAndOutsidePositionsAreIgnored) {
    ScreenBuffer screen;
    screen.set_window(50, 3, 71, 13);
    screen.go_to(4, 2);
    // 50 + 4 - 1 = 53 and 3 + 2 - 1 = 4, as both counts start at 1.
    EXPECT_EQ(screen.cursor_screen_column(), 53);
    EXPECT_EQ(screen.cursor_screen_row(), 4);
    // The window is 22 columns by 11 rows, so 23 and 12 are the first positions outside, as 0 is
    // on the other side.
    for (auto [column, row] : {std::pair{0, 1}, {1, 0}, {23, 1}, {1, 12}}) {
        screen.go_to(column, row);
        EXPECT_EQ(screen.cursor_screen_column(), 53) << column << "," << row;
        EXPECT_EQ(screen.cursor_screen_row(), 4) << column << "," << row;
    }
    screen.whole_screen();
    screen.go_to(80, 25);
    EXPECT_EQ(screen.cursor_column(), 80);
    EXPECT_EQ(screen.cursor_row(), 25);
}

TEST(ScreenBuffer, WritingAdvancesAndWrapsAtTheWindowsRightEdge) {
    ScreenBuffer screen;
    screen.set_window(5, 2, 8, 4);
    screen.write("abcdef");
    EXPECT_EQ(screen.text(5, 2, 4), "abcd");
    EXPECT_EQ(screen.text(5, 3, 2), "ef");
    EXPECT_EQ(screen.cell(9, 2).character, ' ');
    // Relative to the window: behind "ef" in its second row.
    EXPECT_EQ(screen.cursor_column(), 3);
    EXPECT_EQ(screen.cursor_row(), 2);
}

TEST(ScreenBuffer, LineEndOnTheLastRowScrollsOnlyTheWindow) {
    ScreenBuffer screen;
    screen.write("outside");
    screen.set_window(1, 2, 80, 4);
    screen.set_attribute(0x4F);
    screen.write_line("one");
    screen.write_line("two");
    screen.write_line("three");
    screen.write("four");
    EXPECT_EQ(screen.text(1, 1, 7), "outside");
    // The window has three rows, so the line end after "three" scrolls once and "one" is lost.
    EXPECT_EQ(screen.text(1, 2, 5), "two  ");
    EXPECT_EQ(screen.text(1, 3, 5), "three");
    EXPECT_EQ(screen.text(1, 4, 5), "four ");
    EXPECT_EQ(screen.cell(10, 4).attribute, 0x4F);  // the new line comes in the current colours
    EXPECT_EQ(screen.cursor_row(), 3);
}

TEST(ScreenBuffer, WritingTheLastCellOfTheScreenScrollsIt) {
    ScreenBuffer screen;
    screen.write("top");
    screen.go_to(80, 25);
    screen.write("x");
    // Writing column 80 of row 25 moves the cursor on at once, which scrolls row 1 away and takes
    // the x up to row 24.
    EXPECT_EQ(screen.text(1, 1, 3), "   ");
    EXPECT_EQ(screen.cell(80, 24).character, 'x');
    EXPECT_EQ(screen.cursor_column(), 1);
    EXPECT_EQ(screen.cursor_row(), 25);
}

TEST(ScreenBuffer, AttributesPackAsPcVideoMemoryDoes) {
    // Foreground in bits 0-3, background in bits 4-6, blink in bit 7; larger values keep only
    // those bits, as a foreign colour file's bytes must.
    EXPECT_EQ(platform::make_attribute(7, 0, false), 0x07);
    EXPECT_EQ(platform::make_attribute(14, 1, true), 0x9E);
    EXPECT_EQ(platform::make_attribute(30, 9, false), 0x1E);
    const std::uint8_t packed = platform::make_attribute(12, 6, true);
    EXPECT_EQ(platform::foreground_of(packed), 12);
    EXPECT_EQ(platform::background_of(packed), 6);
    EXPECT_TRUE(platform::blinks(packed));
}

}  // namespace
