/*
 * Drives toolkit::run_menu with scripted key presses. A test types its keys into the console
 * first, then runs the menu and checks three results: the item number left in choice, the last key
 * in toolkit::key_code and key_char, and the frames the console recorded. The number in choice
 * goes in as the item to start on and comes back as the item chosen. The console collects frames
 * across several runs in one test, so a test looks at the first frame, the last one or the growth
 * in their number.
 */
#include "toolkit/menu.h"

#include <gtest/gtest.h>

#include "support/scripted_console.h"
#include "terminal/screen_buffer.h"
#include "toolkit/screen.h"

namespace {

using namespace testing_support;
using platform::screen;
using toolkit::menu_item;

// The number given to menu_item is the hotkey's position in the text, counted from 1. The eight
// hotkeys T, S, i, A, d, H, F and P all differ, so each letter has just one right answer.
const std::array<std::string, 9> items = {
    menu_item(1, "Tore eingeben"),
    menu_item(1, "Spielstand anzeigen"),
    menu_item(2, "Tips anzeigen"),
    menu_item(1, "Alles drucken"),
    menu_item(12, "Spielstand drucken"),
    menu_item(1, "HTML-Seiten erzeugen"),
    menu_item(1, "Farben einstellen"),
    menu_item(1, "Programm beenden"),
    "",
};

// The colour slots live in toolkit, outside the fixture, and ClearsTheScreenInSlotOne changes one
// of them, so SetUp sets the colours before each test.
class Menu : public ::testing::Test {
protected:
    void SetUp() override { toolkit::init_colours(); }

    // The item highlighted on a shown frame: the one whose first letter is drawn on grey.
    static int highlighted(const platform::ScreenBuffer& frame, int count = 8) {
        // 0 stands for no highlighted item and -1 for more than one, so a comparison with an item
        // number fails in both cases.
        int found = 0;
        for (int i = 1; i <= count; ++i) {
            // Item 1 is on row 5 and item 8 on row 19.
            const int row = 2 * i + 3;
            for (int column = 1; column <= 80; ++column) {
                if (frame.cell(column, row).character != ' ') {
                    if (platform::background_of(frame.cell(column, row).attribute) == 7) {
                        found = found == 0 ? i : -1;
                    }
                    // Only the first character that is not blank decides; the rest of the row is
                    // not looked at.
                    break;
                }
            }
        }
        return found;
    }

    ScriptedConsole console;
    std::uint8_t choice = 1;
};

TEST_F(Menu, DrawsItemsCentredOnEveryOtherRowWithHotkeysInTheirSlots) {
    console.type(keys::enter);
    toolkit::run_menu(8, choice, items);
    const auto& frame = console.frames().at(0);
    // The expected columns are 40 less half the length, rounded down: 13 characters start at 40 -
    // 6 = 34, 18 at 31 and 16 at 32.
    EXPECT_EQ(frame.text(34, 5, 13), "Tore eingeben");
    EXPECT_EQ(frame.text(31, 13, 18), "Spielstand drucken");
    EXPECT_EQ(frame.text(32, 19, 16), "Programm beenden");
    // Highlighted item 1: text in slot 3, hotkey letter in slot 5.
    EXPECT_EQ(frame.cell(34, 5).attribute, attribute(14, 7));
    EXPECT_EQ(frame.cell(35, 5).attribute, attribute(0, 7));
    // Item 3 "Tips anzeigen": hotkey i (position 2) in slot 4, the rest in slot 1.
    EXPECT_EQ(frame.cell(34, 9).attribute, attribute(7, 0));
    EXPECT_EQ(frame.cell(35, 9).character, 'i');
    EXPECT_EQ(frame.cell(35, 9).attribute, attribute(15, 0));
    // Item 5: the d of "drucken" at position 12.
    EXPECT_EQ(frame.cell(42, 13).character, 'd');
    EXPECT_EQ(frame.cell(42, 13).attribute, attribute(15, 0));
    EXPECT_EQ(frame.cell(41, 13).attribute, attribute(7, 0));
    // Nothing else: rows without items are blank.
    for (int row : {1, 4, 6, 20, 21, 25}) {
        EXPECT_EQ(frame.row_text(row), std::string(80, ' ')) << row;
    }
    // The cursor is hidden while the menu is shown; once run_menu has returned it is visible again
    // and the attribute is back to 7 on 0.
    EXPECT_FALSE(frame.cursor_visible());
    EXPECT_TRUE(screen().cursor_visible());
    EXPECT_EQ(screen().attribute(), attribute(7, 0));
}

TEST_F(Menu, ArrowsMoveTheHighlightAndWrap) {
    struct Case {
        int start;
        std::string keys;
        int chosen;
    };
    // Up from item 1 goes to 8 and Down from 8 to 1. Keys that are neither arrows up or down nor
    // hotkeys change nothing, and a start outside 1 to 8 (0 or 9) counts as item 1.
    const Case cases[] = {
        {1, keys::down + keys::down, 3},
        {8, keys::down, 1},
        {1, keys::up, 8},
        {4, keys::up + keys::up + keys::down, 3},
        {2, keys::left + keys::right + keys::page_down + keys::home + "x" + "7", 2},
        {0, "", 1},
        {9, "", 1},
    };
    for (const auto& c : cases) {
        choice = static_cast<std::uint8_t>(c.start);
        console.type(c.keys + keys::enter);
        toolkit::run_menu(8, choice, items);
        EXPECT_EQ(choice, c.chosen) << "from " << c.start;
        EXPECT_EQ(toolkit::key_code, 13);
        // The last frame is the one shown when Enter was read, so its highlight must be on the
        // item returned.
        EXPECT_EQ(highlighted(console.frames().back()), c.chosen);
    }
}

TEST_F(Menu, HotkeysChooseAtOnceInEitherCase) {
    struct Case {
        std::string key;
        int chosen;
    };
    const Case cases[] = {{"d", 5}, {"D", 5}, {"i", 3}, {"I", 3}, {"T", 1},
                          {"s", 2}, {"a", 4}, {"h", 6}, {"F", 7}, {"p", 8}};
    for (const auto& c : cases) {
        choice = 1;
        // Frames of the earlier cases are still in the console, so only the difference counts.
        const auto frames_before = console.frames().size();
        console.type(c.key);
        toolkit::run_menu(8, choice, items);
        EXPECT_EQ(choice, c.chosen) << c.key;
        EXPECT_EQ(toolkit::key_code, 13) << c.key;
        // A hotkey reports 13 in key_code, as Enter does, but key_char keeps the letter in the
        // case it was typed.
        EXPECT_EQ(toolkit::key_char, static_cast<std::uint8_t>(c.key[0])) << c.key;
        EXPECT_EQ(console.frames().size(), frames_before + 1) << "no highlight drawn on the choice";
    }
}

TEST_F(Menu, CapitalUmlautsMatchSmallOnesAndTheLastOfEqualHotkeysWins) {
    // The bytes are CP437: 84 and 8E are the small and capital a umlaut, 94 and 99 the o, 81 and
    // 9A the u. The third text is split because b and e are hex digits and would otherwise be read
    // as part of the escape.
    const std::array<std::string, 9> umlauts = {menu_item(1, "\x84pfel"),
                                                menu_item(1, "\x99l"),
                                                menu_item(1,
                                                          "\x9a"
                                                          "ber"),
                                                menu_item(1, "Oben"),
                                                menu_item(1, "oben"),
                                                "",
                                                "",
                                                "",
                                                ""};
    struct Case {
        std::string key;
        int chosen;
    };
    for (const auto& c : {Case{"\x8e", 1}, Case{"\x94", 2}, Case{"\x99", 2}, Case{"\x9a", 3},
                          Case{"\x81", 3}, Case{"o", 5}, Case{"O", 5}}) {
        // No case expects item 4, so a choice left unchanged would show up.
        choice = 4;
        console.type(c.key);
        toolkit::run_menu(5, choice, umlauts);
        EXPECT_EQ(choice, c.chosen) << int(static_cast<std::uint8_t>(c.key[0]));
    }
}

TEST_F(Menu, EscapeReturnsTheHighlightedItem) {
    choice = 3;
    // Down has already moved from 3 to 4 when Escape ends the menu, so only key_code 27 tells this
    // return from a choice.
    console.type(keys::down + keys::escape);
    toolkit::run_menu(8, choice, items);
    EXPECT_EQ(choice, 4);
    EXPECT_EQ(toolkit::key_code, 27);
}

TEST_F(Menu, ItemsBeyondTheCountAreNeitherDrawnNorMatched) {
    std::array<std::string, 9> five = items;  // items 6 to 8 are not empty
    choice = 1;
    // The letter p is the hotkey of item 8, which lies beyond the count of 5.
    console.type("p" + keys::up + keys::enter);
    toolkit::run_menu(5, choice, five);
    EXPECT_EQ(choice, 5);  // "p" matched nothing; Up wrapped to item 5
    // Row 15 is where item 6 would stand: 2 * 6 + 3.
    EXPECT_EQ(console.frames().at(0).row_text(15), std::string(80, ' '));
}

TEST_F(Menu, EnterOnItemFourReturnsItWithEnterInBothKeyBytes) {
    choice = 4;
    console.type(keys::enter);
    toolkit::run_menu(8, choice, items);
    EXPECT_EQ(choice, 4);
    EXPECT_EQ(toolkit::key_code, 13);
    EXPECT_EQ(toolkit::key_char, 13);
}

TEST_F(Menu, ClearsTheScreenInSlotOne) {
    // define_colour takes the background before the foreground, the reverse of attribute(14, 1)
    // below.
    toolkit::define_colour(toolkit::slot::normal, 1, 14);
    platform::screen().write("old text");
    console.type(keys::enter);
    toolkit::run_menu(8, choice, items);
    const auto& frame = console.frames().at(0);
    EXPECT_EQ(frame.cell(1, 1).character, ' ');
    EXPECT_EQ(frame.cell(1, 1).attribute, attribute(14, 1));
    // The first and the last cell together show that the colour reaches both ends of the 80 by 25
    // screen.
    EXPECT_EQ(frame.cell(80, 25).attribute, attribute(14, 1));
}

}  // namespace
