/*
 * Drives the colour menu with typed keys and checks the frames it shows and the colour pairs left
 * in the global toolkit::colour_slots. The keys must be queued before common::colour_settings() is
 * called, because it runs until they lead out of the menu; keys_left() then shows that none was
 * left over. The slots outlive a test, so the fixture sets them anew each time, and the expected
 * values count from those initial colours.
 */
#include "common/colour_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scripted_console.h"
#include "terminal/screen_buffer.h"
#include "toolkit/screen.h"

namespace {

using namespace testing_support;
using toolkit::colour_slots;

class ColourSettings : public ::testing::Test {
protected:
    void SetUp() override { toolkit::init_colours(); }

    static std::pair<int, int> slot_value(std::size_t slot) {
        return {colour_slots[slot].foreground, colour_slots[slot].background};
    }
    // The first shown frame with an editor box, found by its top-left frame corner at column 51.
    const platform::ScreenBuffer* editor_frame(int row) const {
        for (const auto& frame : console.frames()) {
            if (frame.cell(51, row).character == 0xC9) {
                return &frame;
            }
        }
        return nullptr;
    }

    ScriptedConsole console;
};

TEST_F(ColourSettings, MenuShowsTheFiveItems) {
    console.type("z");
    common::colour_settings();
    const auto& menu = console.frames().at(0);
    EXPECT_EQ(menu.text(34, 5, 12), "Normal-Farbe");
    EXPECT_EQ(menu.text(35, 7, 11), "Eingabefeld");
    EXPECT_EQ(menu.text(34, 9, 13), "Hervorgehoben");
    EXPECT_EQ(menu.text(36, 11, 9), "Leuchtend");
    // The literal is split because c is a hex digit and would otherwise be read as part of the
    // escape \x81.
    EXPECT_EQ(menu.text(37, 13, 6),
              "Zur\x81"
              "ck");
    // The items stand on every second row from 5 to 13, so an empty row 15 shows that no sixth one
    // follows.
    EXPECT_EQ(menu.row_text(15), std::string(80, ' '));
    EXPECT_EQ(console.keys_left(), 0u);
}

struct SlotItem {
    std::string hotkey;
    std::size_t slot;
    std::string title;
    int box_row;
    int foreground_after_right;
};

class ColourSettingsItems : public ColourSettings,
                            public ::testing::WithParamInterface<SlotItem> {};

TEST_P(ColourSettingsItems, OpenTheEditorOfTheirSlotInTheirBox) {
    const SlotItem& item = GetParam();
    // Read before the menu runs, so the final comparison shows that moving right through the
    // foregrounds left the background alone.
    const int background = colour_slots[item.slot].background;
    console.type(item.hotkey + keys::right + keys::enter + "z");
    common::colour_settings();

    const platform::ScreenBuffer* editor = editor_frame(item.box_row);
    ASSERT_NE(editor, nullptr) << item.title;
    EXPECT_EQ(editor->text(53, item.box_row + 1, static_cast<int>(item.title.size())), item.title);
    EXPECT_EQ(editor->cell(50, item.box_row + 2).character, ' ');
    // 0xBC is the lower right frame corner: the box spans columns 51 to 70 and eleven rows from
    // box_row.
    EXPECT_EQ(editor->cell(70, item.box_row + 10).character, 0xBC);
    EXPECT_EQ(slot_value(item.slot), std::pair(item.foreground_after_right, background));
    EXPECT_EQ(console.keys_left(), 0u);
}

INSTANTIATE_TEST_SUITE_P(ColourSettings, ColourSettingsItems,
                         ::testing::Values(SlotItem{"n", 1, "Normal-Farbe", 3, 8},
                                           SlotItem{"E", 3, "Eingabe-Feld", 5, 1},
                                           SlotItem{"h", 4, "Hervorgehoben", 7, 0},
                                           SlotItem{"L", 5, "Leuchtend", 9, 15}));

TEST_F(ColourSettings, EscapeActsOnTheHighlightedItem) {
    // Escape on "Leuchtend" opens its editor; Escape there restores the slot; Escape on the
    // last item leaves.
    console.type(keys::down + keys::down + keys::down + keys::escape);
    // Left moves the foreground from 14 to 13 first; without that change the later check for 14
    // could not tell restoring from doing nothing.
    console.type(keys::left + keys::escape);
    console.type(keys::down + keys::escape);
    common::colour_settings();
    ASSERT_NE(editor_frame(9), nullptr);
    EXPECT_EQ(editor_frame(9)->text(53, 10, 9), "Leuchtend");
    EXPECT_EQ(slot_value(5), std::pair(14, 7));
    EXPECT_EQ(console.keys_left(), 0u);
}

TEST_F(ColourSettings, ChangedColoursShowOnTheNextMenuWithTheUsedItemHighlighted) {
    // "Hervorgehoben" from white to light magenta.
    console.type("h" + keys::left + keys::left + keys::enter + "z");
    common::colour_settings();
    const auto& frames = console.frames();
    const platform::ScreenBuffer& menu_after = frames.at(frames.size() - 1);
    EXPECT_EQ(slot_value(4), std::pair(13, 0));
    // Hotkey letter of "Normal-Farbe", not highlighted, in the new slot 4.
    EXPECT_EQ(menu_after.cell(34, 5), (platform::Cell{'N', attribute(13, 0)}));
    // "Hervorgehoben" is highlighted: text in slot 3, hotkey letter in slot 5.
    EXPECT_EQ(menu_after.cell(34, 9), (platform::Cell{'H', attribute(14, 7)}));
    EXPECT_EQ(menu_after.cell(35, 9).attribute, attribute(0, 7));
}

}  // namespace
