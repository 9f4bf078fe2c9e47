#include <gtest/gtest.h>

#include <ostream>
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

constexpr std::uint8_t normal = attribute(2, 1);     // slot 1
constexpr std::uint8_t emphasis = attribute(14, 4);  // slot 4

constexpr const char* help_line = "Cursortasten: steuern, Zahlen: Eingeben, Escape: Hauptmen\x81.";

// Scorer s stands at grid position 46 - s: club (position - 1) div 3 + 1, named "Spieler" and
// his grid position, so that the grid runs against the scorer numbers. Clubs are "K01" to
// "K18"; scorer s has s mod 10 goals. The scorer at position 2 has a name too long for his cell.
class GoalEntry : public ::testing::Test {
protected:
    void SetUp() override {
        toolkit::init_colours();
        toolkit::keep_value = true;
        toolkit::define_colour(toolkit::slot::normal, 1, 2);
        toolkit::define_colour(toolkit::slot::emphasis, 4, 14);
        for (std::size_t c = 1; c <= club_count; ++c) {
            clubs[c].code = (c < 10 ? "K0" : "K") + std::to_string(c);
        }
        for (std::size_t s = 1; s <= scorer_count; ++s) {
            const std::size_t position = 46 - s;
            scorers[s].name = (position < 10 ? "Spieler 0" : "Spieler ") + std::to_string(position);
            scorers[s].club = static_cast<std::uint8_t>((position - 1) / 3 + 1);
            scorers[s].goals = static_cast<std::uint8_t>(s % 10);
        }
        scorers[44].name = "Spieler 02 mit Name";
    }

    // Runs the screen on a key script, coming from the menu, which leaves slot 1 current.
    static void run(ScriptedConsole& console, const std::string& keys) {
        toolkit::use_colour(toolkit::slot::normal);
        console.type(keys);
        enter_goals();
        EXPECT_EQ(console.keys_left(), 0u);
    }

    std::vector<int> goals() const {
        std::vector<int> all;
        for (std::size_t s = 1; s <= scorer_count; ++s) {
            all.push_back(scorers[s].goals);
        }
        return all;
    }
};

// One screen row cell by cell; cells outside the segments are blanks in slot 1.
void expect_row(const ScreenBuffer& frame, int row, const std::vector<Segment>& segments) {
    testing_support::expect_row(frame, row, segments, normal);
}

TEST_F(GoalEntry, GridAsDrawn) {
    scorers[23].goals = 17;
    ScriptedConsole console;
    run(console, keys::escape);
    ASSERT_EQ(console.frames().size(), 1u);
    const ScreenBuffer& frame = console.frames().front();

    expect_row(frame, 1, {});
    // Position 1, the current cell: its name in slot 4. Positions 23 and 45 beside it.
    expect_row(frame, 2,
               {{1, "Spieler 01", emphasis},
                {15, "K01  5", normal},
                {27, "Spieler 23    K08 17", normal},
                {53, "Spieler 45    K15  1", normal}});
    // The long name is cut by the club code and the goals written after it.
    expect_row(frame, 3,
               {{1, "Spieler 02 mitK01m 4", normal}, {27, "Spieler 24    K08  2", normal}});
    expect_row(frame, 23,
               {{1, "Spieler 22    K08  4", normal}, {27, "Spieler 44    K15  2", normal}});
    expect_row(frame, 24, {});
    expect_row(frame, 25, {{1, help_line, emphasis}});
    EXPECT_EQ(frame.cursor_screen_column(), 19);
    EXPECT_EQ(frame.cursor_screen_row(), 2);
}

// Where the cursor rests after a key script and which name is highlighted there.
struct Move {
    const char* name;
    std::string keys;
    int column;  // of the goals, where the cursor waits
    int row;
    std::string highlighted;
};

std::string times(int n, const std::string& key) {
    std::string keys;
    for (int i = 0; i < n; ++i) {
        keys += key;
    }
    return keys;
}

TEST_F(GoalEntry, Navigation) {
    using namespace keys;
    const std::vector<Move> moves = {
        {"opens on position 1", "", 19, 2, "Spieler 01"},
        {"Down", down, 19, 3, "Spieler 02 mit Name"},
        {"Up from 1 to 45", up, 71, 2, "Spieler 45"},
        {"Down from 45 to 1", up + down, 19, 2, "Spieler 01"},
        {"Down from the foot of a column to the top of the next", times(22, down), 45, 2,
         "Spieler 23"},
        {"Up from the top of a column to the foot of the one before", right + up, 19, 23,
         "Spieler 22"},
        {"Right from the first column, same row", down + right, 45, 3, "Spieler 24"},
        {"Right from the foot of the first column", right + up + right, 45, 23, "Spieler 44"},
        {"Right from 23 to the single cell 45", right + right, 71, 2, "Spieler 45"},
        {"Right from another row of the second column does nothing", down + right + right, 45, 3,
         "Spieler 24"},
        {"Right on 45 does nothing", up + right, 71, 2, "Spieler 45"},
        {"Left from 45 to 23", up + left, 45, 2, "Spieler 23"},
        {"Left from the second column, same row", down + right + left, 19, 3,
         "Spieler 02 mit Name"},
        {"Left in the first column does nothing", down + left, 19, 3, "Spieler 02 mit Name"},
        {"keys the screen does not handle are ignored",
         enter + backspace + "\t" + page_down + page_up + home + end + insert + del + "\xff", 19, 2,
         "Spieler 01"},
    };
    const std::vector<int> goals_before = goals();
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        ScriptedConsole console;
        run(console, move.keys + escape);
        const ScreenBuffer& frame = console.frames().back();
        EXPECT_EQ(frame.cursor_screen_column(), move.column);
        EXPECT_EQ(frame.cursor_screen_row(), move.row);
        const int x = move.column - 18;
        const auto length = static_cast<int>(move.highlighted.size());
        EXPECT_EQ(frame.text(x, move.row, length), move.highlighted);
        // Only the current name is in slot 4: the names left behind went back to slot 1.
        int emphasised = 0;
        for (int row = 1; row <= 24; ++row) {
            for (int column = 1; column <= 80; ++column) {
                emphasised += frame.cell(column, row).attribute == emphasis ? 1 : 0;
            }
        }
        EXPECT_EQ(emphasised, length);
        for (int k = 0; k < length; ++k) {
            EXPECT_EQ(frame.cell(x + k, move.row).attribute, emphasis) << k;
        }
        EXPECT_EQ(goals(), goals_before);
    }
}

// A scorer's goals as entered, and his cell's goals columns as the field left them.
struct Entered {
    std::size_t scorer;
    int goals;
    int column;
    int row;
    std::string shown;
};

struct Entry {
    const char* name;
    int goals_at_position_1;  // of scorer 45
    std::string keys;
    std::vector<Entered> entered;
    int column;  // where the cursor waited for the last key
    int row;
};

std::vector<Entry> goal_entries() {
    using namespace keys;
    return {
        {"a digit opens the field as its first key, then the next scorer",
         5,
         "7" + enter + escape,
         {{45, 7, 19, 2, " 7"}},
         19,
         3},
        {"two digits", 5, "12" + enter + escape, {{45, 12, 19, 2, "12"}}, 19, 3},
        {"a letter opens the field, which ignores it",
         5,
         "x" + enter + escape,
         {{45, 5, 19, 2, " 5"}},
         19,
         3},
        {"cursor keys inside the field do not move the grid",
         5,
         "7" + down + right + enter + escape,
         {{45, 7, 19, 2, " 7"}},
         19,
         3},
        {"after position 45 comes position 1",
         5,
         up + "3" + enter + escape,
         {{1, 3, 71, 2, " 3"}},
         19,
         2},
        {"one scorer after another",
         5,
         "7" + enter + "8" + enter + escape,
         {{45, 7, 19, 2, " 7"}, {44, 8, 19, 3, " 8"}},
         19,
         4},
        {"Escape in the field restores the goals and leaves the screen",
         5,
         "7" + escape,
         {{45, 5, 19, 2, " 5"}},
         20,
         2},
        {"goals too many for the field are kept when nothing is typed",
         255,
         "x" + enter + escape,
         {{45, 255, 19, 2, "255"}},
         19,
         3},
    };
}

void PrintTo(const Entry& entry, std::ostream* out) { *out << entry.name; }

// Each case on a freshly set up grid.
class EnteringGoals : public GoalEntry, public ::testing::WithParamInterface<Entry> {};

TEST_P(EnteringGoals, StoresAndShowsTheGoals) {
    const Entry& entry = GetParam();
    SCOPED_TRACE(entry.name);
    scorers[45].goals = static_cast<std::uint8_t>(entry.goals_at_position_1);
    std::vector<int> expected = goals();
    ScriptedConsole console;
    run(console, entry.keys);
    for (const Entered& e : entry.entered) {
        expected[e.scorer - 1] = e.goals;
        const auto length = static_cast<int>(e.shown.size());
        EXPECT_EQ(platform::screen().text(e.column, e.row, length), e.shown);
        for (int k = 0; k < length; ++k) {
            EXPECT_EQ(platform::screen().cell(e.column + k, e.row).attribute, normal) << k;
        }
    }
    EXPECT_EQ(goals(), expected);
    const ScreenBuffer& frame = console.frames().back();
    EXPECT_EQ(frame.cursor_screen_column(), entry.column);
    EXPECT_EQ(frame.cursor_screen_row(), entry.row);
}

INSTANTIATE_TEST_SUITE_P(GoalEntry, EnteringGoals, ::testing::ValuesIn(goal_entries()));

}  // namespace
