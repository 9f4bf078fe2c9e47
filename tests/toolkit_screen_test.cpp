/*
 * Drives the toolkit's screen and keyboard helpers and reads the outcome back from
 * platform::screen(), from the toolkit's global variables and from the frames the scripted console
 * has recorded. Colours, field settings and the last key live in those globals, so the fixture
 * sets up colours and settings anew before each of its tests. Keys are queued with console.type
 * first and then fetched one by one with read_key. The text helpers at the end need neither screen
 * nor console and use plain tests.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "support/scripted_console.h"
#include "terminal/screen_buffer.h"
#include "toolkit/screen.h"

namespace {

using namespace testing_support;
using platform::screen;

// The console is a member, so it exists before SetUp runs and lasts until the test is over.
class ToolkitScreen : public ::testing::Test {
protected:
    void SetUp() override { toolkit::init_colours(); }
    ScriptedConsole console;
};

TEST_F(ToolkitScreen, InitColoursSetsTheDefaultSlotsAndFieldSettings) {
    // These values differ from the defaults on purpose, so the second init_colours has to put them
    // back rather than find them right already.
    toolkit::keep_value = true;
    toolkit::insert_mode = false;
    toolkit::define_colour(12, 3, 3);
    toolkit::init_colours();
    const std::pair<int, int> expected[] = {{7, 0}, {14, 0}, {0, 7}, {15, 0}, {14, 7}};
    for (int slot = 1; slot <= 30; ++slot) {
        // Slots count from 1 and the array from 0, hence the subtraction; slots 6 to 30 all start
        // as 7 on 0, including the changed slot 12.
        const auto [foreground, background] = slot <= 5 ? expected[slot - 1] : std::pair{7, 0};
        EXPECT_EQ(toolkit::colour_slots[slot].foreground, foreground) << slot;
        EXPECT_EQ(toolkit::colour_slots[slot].background, background) << slot;
    }
    EXPECT_FALSE(toolkit::keep_value);
    EXPECT_TRUE(toolkit::stay_at_end);
    EXPECT_TRUE(toolkit::insert_mode);
    EXPECT_FALSE(toolkit::leave_by_arrows);
    // Setting the defaults also selects a colour, so text written straight afterwards comes out as
    // 7 on 0.
    EXPECT_EQ(screen().attribute(), attribute(7, 0));
}

TEST_F(ToolkitScreen, DefineColourTakesTheBackgroundBeforeTheForeground) {
    toolkit::define_colour(toolkit::slot::input_field, 7, 0);
    EXPECT_EQ(toolkit::colour_slots[3].foreground, 0);
    EXPECT_EQ(toolkit::colour_slots[3].background, 7);
    toolkit::use_colour(toolkit::slot::normal);
    EXPECT_EQ(screen().attribute(), attribute(7, 0));  // defining does not select
}

TEST_F(ToolkitScreen, UseColourBlinksForForegroundsOfSixteenAndAboveAndMasksTheBackground) {
    struct Case {
        std::uint8_t foreground, background, expected;
    };
    // The foreground keeps its low four bits and the background its low three. So 30 blinks as 14,
    // because 30 - 16 = 14, and background 9 becomes 1.
    const Case cases[] = {
        {30, 0, attribute(14, 0, true)},
        {16, 1, attribute(0, 1, true)},
        {14, 9, attribute(14, 1)},
        {255, 255, attribute(15, 7, true)},
    };
    for (const auto& c : cases) {
        // The arguments go in the opposite order to the fields of Case: background first.
        toolkit::define_colour(6, c.background, c.foreground);
        toolkit::use_colour(6);
        EXPECT_EQ(screen().attribute(), c.expected)
            << int(c.foreground) << " on " << int(c.background);
        toolkit::use_colour(toolkit::slot::normal);  // steady again, whatever was current before
        EXPECT_EQ(screen().attribute(), attribute(7, 0));
    }
}

TEST_F(ToolkitScreen, WriteCentredStartsAtColumnFortyLessHalfTheLength) {
    struct Case {
        const char* text;
        int column;
    };
    // Half the length is rounded down: 13 characters give 40 - 6 = 34, the same column as 12
    // characters, and a single one starts at 40.
    int row = 1;
    for (const auto& c :
         {Case{"Tips anzeigen", 34}, Case{"Zwoelf Zeich", 34}, Case{"", 40}, Case{"X", 40}}) {
        // Each text gets a row of its own, so the cell before it can be blank only if nothing was
        // written too far left.
        toolkit::write_centred(++row, c.text);
        const int length = static_cast<int>(std::strlen(c.text));
        EXPECT_EQ(screen().cursor_screen_column(), c.column + length) << c.text;
        EXPECT_EQ(screen().text(c.column, row, length), c.text);
        EXPECT_EQ(screen().cell(c.column - 1, row).character, ' ') << c.text;
    }
}

TEST_F(ToolkitScreen, WriteAtWritesInTheCurrentColoursAndLeavesTheCursorBehind) {
    toolkit::use_colour(toolkit::slot::emphasis);
    toolkit::write_at(5, 2, "Punkte");
    EXPECT_EQ(screen().text(5, 2, 6), "Punkte");
    EXPECT_EQ(screen().cell(5, 2).attribute, attribute(15, 0));
    EXPECT_EQ(screen().cursor_screen_column(), 11);
    EXPECT_EQ(screen().cursor_screen_row(), 2);
}

TEST_F(ToolkitScreen, ReadKeyRecordsCharactersAndExtendedKeys) {
    console.type(keys::down + keys::enter + "q" + keys::page_up);
    toolkit::read_key();
    EXPECT_EQ(toolkit::key_char, 0);
    EXPECT_EQ(toolkit::key_code, 0);
    // An extended key is told by a zero character and code, with its number in key_scan; 80 is the
    // down arrow.
    EXPECT_EQ(toolkit::key_scan, 80);
    EXPECT_TRUE(toolkit::key_down());
    toolkit::read_key();
    EXPECT_EQ(toolkit::key_code, 13);
    EXPECT_EQ(toolkit::key_scan, 80);  // kept from the extended key before
    // The scan number still says down arrow after Enter, so the key tests must look at more than
    // key_scan, or Enter would move a selection.
    EXPECT_FALSE(toolkit::key_up() || toolkit::key_down() || toolkit::key_left() ||
                 toolkit::key_right() || toolkit::key_page_up() || toolkit::key_page_down());
    toolkit::read_key();
    EXPECT_EQ(toolkit::key_char, 'q');
    EXPECT_EQ(toolkit::key_code, 'q');
    toolkit::read_key();
    EXPECT_TRUE(toolkit::key_page_up());
    EXPECT_FALSE(toolkit::key_page_down());
}

TEST_F(ToolkitScreen, TheScreenIsShownOncePerWaitNotForTheSecondByteOfAKey) {
    console.type(keys::left + "a");
    toolkit::read_key();
    // The arrow key arrives as two bytes but is fetched by one read_key, which must add one frame
    // and not two.
    EXPECT_EQ(console.frames().size(), 1u);
    toolkit::read_key();
    EXPECT_EQ(console.frames().size(), 2u);
    // With no key left the console throws, so a read too many ends the test instead of waiting
    // forever.
    EXPECT_THROW(toolkit::read_key(), ScriptedConsole::ScriptExhausted);
}

TEST_F(ToolkitScreen, CursorOffAndOnHideAndShowTheCursor) {
    toolkit::cursor_off();
    EXPECT_FALSE(screen().cursor_visible());
    toolkit::cursor_on();
    EXPECT_TRUE(screen().cursor_visible());
}

TEST(ToolkitText, ToLowerLowersLettersAndCapitalUmlautsOnly) {
    // ASCII letters move up by 32, but 142, 153 and 154 drop by 10, 5 and 25, so each needs its
    // own mapping. The characters @ and [ stand right beside A and Z and catch a range that is one
    // too wide.
    const std::pair<int, int> cases[] = {{'Q', 'q'}, {'A', 'a'}, {'Z', 'z'}, {142, 132},
                                         {153, 148}, {154, 129}, {132, 132}, {225, 225},
                                         {'1', '1'}, {130, 130}, {'@', '@'}, {'[', '['}};
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(toolkit::to_lower(static_cast<std::uint8_t>(in)), out) << in;
    }
}

TEST(ToolkitText, SpacesAndPadText) {
    EXPECT_EQ(toolkit::spaces(0), "");
    EXPECT_EQ(toolkit::spaces(1), " ");
    EXPECT_EQ(toolkit::spaces(7), "       ");
    EXPECT_EQ(toolkit::spaces(255), std::string(255, ' '));
    std::string text = "abc";
    // A width below the present length must leave the text whole: padding never cuts.
    toolkit::pad_text(text, 2);
    EXPECT_EQ(text, "abc");
    toolkit::pad_text(text, 5);
    EXPECT_EQ(text, "abc  ");
}

}  // namespace
