/*
 * Drives the table entry screen with scripted keys and checks what it shows and what it leaves in
 * the global current_places. Each test starts with club k on place k, types a whole visit ending
 * in Escape, runs enter_table and then looks at the screens kept at the waits for a key. The
 * parameterised visits share one test body and differ in keys, final cursor and changed places.
 * Clubs stand on rows 3 to 20, club k on row k + 2, with the place from column 22.
 */
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "support/scripted_console.h"
#include "tabletip/commands.h"
#include "tabletip/data.h"
#include "terminal/screen_buffer.h"
#include "toolkit/screen.h"

namespace {

using namespace tabletip;
using testing_support::attribute;
using testing_support::ScriptedConsole;
namespace keys = testing_support::keys;

const std::uint8_t normal = attribute(7, 0);
const std::uint8_t highlight = attribute(14, 1);

// Padded to 20 characters, as the tables hold names, so the place after the separating blank
// begins in column 22.
std::string name_of(std::size_t club) {
    std::string name = "Verein " + std::to_string(club);
    name.resize(20, ' ');
    return name;
}

// Club k on place k, with the input-field settings the program runs with.
class TableEntry : public ::testing::Test {
protected:
    void SetUp() override {
        toolkit::init_colours();
        // With the old value kept, a typed digit goes in front of it: 7 on place 18 leaves 71 in
        // the two-character field.
        toolkit::keep_value = true;
        // Background comes before foreground here, so this is the attribute(14, 1) that the tests
        // look for as the highlight.
        toolkit::define_colour(toolkit::slot::emphasis, 1, 14);
        for (std::size_t k = 1; k <= club_count; ++k) {
            clubs[k].name = name_of(k);
            current_places[k] = static_cast<std::uint8_t>(k);
        }
    }

    // The club whose name is highlighted at the last wait for a key; 0 for none.
    static std::size_t club_under_cursor(const platform::ScreenBuffer& screen) {
        // The scan runs over all clubs instead of stopping at the first match, so that a second
        // highlighted name is reported too.
        std::size_t found = 0;
        for (std::size_t k = 1; k <= club_count; ++k) {
            if (screen.cell(1, static_cast<int>(k) + 2).attribute == highlight) {
                EXPECT_EQ(found, 0u) << "more than one club highlighted";
                found = k;
            }
        }
        return found;
    }
};

TEST_F(TableEntry, ListsTheClubsInClubOrderWithTheFirstUnderTheCursor) {
    // 0 and 255 are the ends of a byte and lie outside the 18 places; the list must show them as
    // they are, the three digits reaching column 24.
    current_places[4] = 0;
    current_places[9] = 255;
    ScriptedConsole console;
    console.type(keys::escape);
    enter_table();

    ASSERT_EQ(console.frames().size(), 1u);
    const platform::ScreenBuffer& screen = console.frames()[0];
    for (int row : {1, 2, 21, 22, 23, 24, 25}) {
        EXPECT_EQ(screen.row_text(row), std::string(80, ' ')) << "row " << row;
    }
    const std::map<int, std::string> places = {
        {3, " 1"}, {6, " 0"}, {11, "255"}, {12, "10"}, {20, "18"}};
    for (const auto& [row, place] : places) {
        EXPECT_EQ(screen.text(1, row, 24), name_of(static_cast<std::size_t>(row - 2)) + " " +
                                               place + std::string(3 - place.size(), ' '))
            << "row " << row;
        for (int column = 22; column < 22 + static_cast<int>(place.size()); ++column) {
            EXPECT_EQ(screen.cell(column, row).attribute, normal) << column << "," << row;
        }
    }
    for (int column = 1; column <= 20; ++column) {
        EXPECT_EQ(screen.cell(column, 3).attribute, highlight) << "column " << column;
        EXPECT_EQ(screen.cell(column, 4).attribute, normal) << "column " << column;
    }
    EXPECT_EQ(screen.cursor_screen_column(), 22);
    EXPECT_EQ(screen.cursor_screen_row(), 3);
}

struct Visit {
    const char* what;
    std::string keys;                    // the whole visit, up to the Escape that ends it
    // Zero also switches off the cursor position check, because inside a field no club name is
    // highlighted.
    std::size_t last_club;               // under the cursor at the last wait; 0 inside a field
    std::map<std::size_t, int> changed;  // clubs whose place differs from their number
};

// Places are taken without a range or duplicate check: 71, 0 and a second 1 are all stored. Enter
// stores the field and moves on one club, from 18 to 1, whereas Escape drops what was typed, so 9
// on club 2 leaves its 2.
std::vector<Visit> visits() {
    return {
        {"Escape at once", keys::escape, 1, {}},
        {"1, 2 and Enter on club 5",
         keys::down + keys::down + keys::down + keys::down + "12" + keys::enter + keys::escape,
         6,
         {{5, 12}}},
        {"up from club 1", keys::up + keys::escape, 18, {}},
        {"down from club 18", keys::up + keys::down + keys::escape, 1, {}},
        {"an edit on club 18 goes on to club 1; 7 typed on 18 pushes the 1 right",
         keys::up + "7" + keys::enter + keys::escape,
         1,
         {{18, 71}}},
        {"an arrow inside a field neither ends it nor moves after it",
         "5" + keys::down + keys::up + keys::enter + keys::escape,
         2,
         {{1, 5}}},
        {"two clubs on the same place", keys::down + "1" + keys::enter + keys::escape, 3, {{2, 1}}},
        {"place 0", "0" + keys::enter + keys::escape, 2, {{1, 0}}},
        {"a letter opens the field and is ignored there", "a" + keys::enter + keys::escape, 2, {}},
        {"Escape inside a field keeps the old place and ends the screen",
         "3" + keys::enter + "9" + keys::escape,
         0,
         {{1, 3}}},
        {"keys that are no character",
         keys::enter + keys::backspace + "\t" + keys::page_down + keys::left + keys::right +
             keys::home + "\xFF" + keys::escape,
         1,
         {}},
    };
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Visit;
// failures then name the visit instead of dumping its bytes.
void PrintTo(const Visit& visit, std::ostream* out) { *out << visit.what; }

// Each visit from club k on place k.
class Visits : public TableEntry, public ::testing::WithParamInterface<Visit> {};

TEST_P(Visits, KeysMoveTheCursorAndEditPlaces) {
    const Visit& c = GetParam();
    ScriptedConsole console;
    console.type(c.keys);
    enter_table();

    // An empty script proves that the screen did not end before the final Escape. Had it gone on
    // past that key, the console would have thrown.
    EXPECT_EQ(console.keys_left(), 0u) << c.what;
    EXPECT_EQ(toolkit::key_code, toolkit::key_escape) << c.what;
    ASSERT_FALSE(console.frames().empty()) << c.what;
    const platform::ScreenBuffer& last = console.frames().back();
    EXPECT_EQ(club_under_cursor(last), c.last_club) << c.what;
    if (c.last_club != 0) {
        EXPECT_EQ(last.cursor_screen_column(), 22) << c.what;
        EXPECT_EQ(last.cursor_screen_row(), static_cast<int>(c.last_club) + 2) << c.what;
    }
    for (std::size_t k = 1; k <= club_count; ++k) {
        const auto changed = c.changed.find(k);
        // Clubs not listed in the visit must still have their own number as place, so an edit
        // landing on the wrong club is caught.
        const int expected = changed != c.changed.end() ? changed->second : static_cast<int>(k);
        EXPECT_EQ(current_places[k], expected) << c.what << ": club " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(TableEntry, Visits, ::testing::ValuesIn(visits()));

// Enter has moved the cursor on to club 3, so club 2 on row 4 must be back in the normal colour,
// name and place alike.
TEST_F(TableEntry, AnEditedPlaceIsShownRightAlignedInTheNormalColour) {
    ScriptedConsole console;
    console.type(keys::down + "12" + keys::enter + keys::escape);
    enter_table();

    const platform::ScreenBuffer& last = console.frames().back();
    EXPECT_EQ(last.text(22, 4, 2), "12");
    EXPECT_EQ(last.cell(22, 4).attribute, normal);
    EXPECT_EQ(last.cell(23, 4).attribute, normal);
    EXPECT_EQ(last.cell(1, 4).attribute, normal);
}

}  // namespace
