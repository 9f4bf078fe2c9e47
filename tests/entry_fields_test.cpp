#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "scorertip/commands.h"
#include "scorertip/data.h"
#include "support/scripted_console.h"
#include "tabletip/commands.h"
#include "tabletip/data.h"
#include "terminal/console.h"
#include "terminal/screen_buffer.h"
#include "toolkit/screen.h"

// The goal and the place field as the organiser types into them, on both entry screens: the
// number field's rules for a kept value, and what the choice of a digit starting a new value
// changes of them.
namespace {

using testing_support::ScriptedConsole;
namespace keys = testing_support::keys;

// One entry screen: its first field's value, where that field stands, and the screen itself.
struct EntryScreen {
    const char* name;
    int column;
    int row;
    std::uint8_t& (*first)();
    void (*run)();
};

const EntryScreen goal_entry{"goal entry", 19, 2,
                             []() -> std::uint8_t& { return scorertip::scorers[1].goals; },
                             scorertip::enter_goals};
const EntryScreen table_entry{"table entry", 22, 3,
                              []() -> std::uint8_t& { return tabletip::current_places[1]; },
                              tabletip::enter_table};

// A value on entry, what is typed into its field (single-byte keys, the first one opening it)
// and the key that ends it; then the field as it showed at its last wait, the cursor's position
// in it, the value stored and the field once closed, without and with a digit starting a new
// value.
struct Typing {
    const char* what;
    std::uint8_t on_entry;
    std::string typed;
    std::string end;
    bool insert_mode = true;
    struct Outcome {
        std::string shown;
        int cursor;
        int stored;
        std::string closed;
    } inserting, replacing;
};

const std::vector<Typing> typings = {
    {"7 on 5", 5, "7", keys::enter, true, {"7 ", 2, 7, " 7"}, {"7 ", 2, 7, " 7"}},
    {"7 on 12", 12, "7", keys::enter, true, {"71", 2, 71, "71"}, {"7 ", 2, 7, " 7"}},
    {"7 and 3 on 12", 12, "73", keys::enter, true, {"73", 2, 73, "73"}, {"73", 2, 73, "73"}},
    {"7 on 12, overwriting", 12, "7", keys::enter, false, {"72", 2, 72, "72"}, {"7 ", 2, 7, " 7"}},
    // The field shows the number it read, the byte keeps its low eight bits.
    {"minus and 5 on 5", 5, "-5", keys::enter, true, {"-5", 2, 251, "-5"}, {"-5", 2, 251, "-5"}},
    {"a lone minus on 5", 5, "-", keys::enter, true, {"- ", 2, 0, " 0"}, {"- ", 2, 0, " 0"}},
    {"minus after 1 on 5", 5, "1-", keys::enter, true, {"1 ", 2, 1, " 1"}, {"1 ", 2, 1, " 1"}},
    {"Escape after 7 on 12", 12, "7", keys::escape, true, {"71", 2, 12, "12"}, {"7 ", 2, 12, "12"}},
    {"Backspace on 12", 12, "x\b", keys::enter, true, {"12", 1, 12, "12"}, {"12", 1, 12, "12"}},
    // A letter opens the field, which ignores it: the value stays, a digit typed next goes in.
    {"a letter and 9 on 12", 12, "x9", keys::enter, true, {"91", 2, 91, "91"}, {"91", 2, 91, "91"}},
};

struct Case {
    const EntryScreen* screen;
    const Typing* typing;
    bool digit_starts_new_value;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.screen->name << ", " << c.typing->what << ", "
         << (c.digit_starts_new_value ? "a digit starts a new value" : "typed into the value");
}

std::vector<Case> cases() {
    std::vector<Case> all;
    for (const EntryScreen* screen : {&goal_entry, &table_entry}) {
        for (const Typing& typing : typings) {
            for (const bool replacing : {false, true}) {
                all.push_back({screen, &typing, replacing});
            }
        }
    }
    return all;
}

class EntryFields : public ::testing::TestWithParam<Case> {
protected:
    // The settings both programs run with. Scorer 1 is the first of the goal grid, club 1 the
    // first of the table.
    void SetUp() override {
        toolkit::init_colours();
        toolkit::keep_value = true;
        for (std::size_t c = 1; c <= scorertip::club_count; ++c) {
            scorertip::clubs[c].code = "K" + std::to_string(c);
        }
        for (std::size_t s = 1; s <= scorertip::scorer_count; ++s) {
            scorertip::scorers[s].name = "Spieler " + std::to_string(100 + s);
            scorertip::scorers[s].club = static_cast<std::uint8_t>((s - 1) / 3 + 1);
            scorertip::scorers[s].goals = 0;
        }
        for (std::size_t k = 1; k <= tabletip::club_count; ++k) {
            tabletip::clubs[k].name = "Verein " + std::to_string(k);
            tabletip::current_places[k] = 0;
        }
    }
};

TEST_P(EntryFields, TypedValuesAsTheFieldTakesThem) {
    const Case& c = GetParam();
    const EntryScreen& screen = *c.screen;
    const Typing& typing = *c.typing;
    const Typing::Outcome& expected =
        c.digit_starts_new_value ? typing.replacing : typing.inserting;
    toolkit::insert_mode = typing.insert_mode;
    toolkit::digit_starts_new_value = c.digit_starts_new_value;
    screen.first() = typing.on_entry;

    ScriptedConsole console;
    // Escape on the next cell after an Enter leaves the screen; an Escape in the field does.
    console.type(typing.typed + typing.end + (typing.end == keys::enter ? keys::escape : ""));
    screen.run();

    EXPECT_EQ(console.keys_left(), 0u);
    EXPECT_EQ(screen.first(), expected.stored);
    // The screen waits once on the cell, then once in the field after each key typed there.
    ASSERT_GT(console.frames().size(), typing.typed.size());
    const platform::ScreenBuffer& in_field = console.frames()[typing.typed.size()];
    EXPECT_EQ(in_field.text(screen.column, screen.row, 2), expected.shown);
    EXPECT_EQ(in_field.cursor_screen_column(), screen.column + expected.cursor - 1);
    EXPECT_EQ(in_field.cursor_screen_row(), screen.row);
    EXPECT_EQ(platform::screen().text(screen.column, screen.row, 2), expected.closed);
}

INSTANTIATE_TEST_SUITE_P(BothScreens, EntryFields, ::testing::ValuesIn(cases()));

}  // namespace
