/*
 * Runs the standings screen and the tips pages against a scripted console and compares what they
 * leave on it with exact rows and colours. The fixture fills the global club, tipper, prediction
 * and place tables before each test, so the expected numbers follow from that data. A test types
 * its keys first, then calls the screen function, which reads them up to Escape, and looks at the
 * recorded frames last. The console records one frame per key, taken before that key has its
 * effect, so frame 0 is the first page and the result of a key appears in the frame after it.
 */
#include <gtest/gtest.h>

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
// The same colours as define_colour(..., 1, 14) in SetUp: attribute takes the foreground first,
// define_colour the background.
const std::uint8_t highlight = attribute(14, 1);

// One table with clubs 1 and 2 both on place 1. Tipper 2 predicts the table upside down,
// tipper 3 swaps clubs 17 and 18, everyone else predicts the clubs in club order.
class TableScreens : public ::testing::Test {
protected:
    void SetUp() override {
        toolkit::init_colours();
        toolkit::define_colour(toolkit::slot::emphasis, 1, 14);
        clubs[1].name = "Aachener Wanderfreunde";
        clubs[2].name = "M\x81hlental";
        // Clubs and tippers are numbered from 1, so entry 0 is not filled here.
        for (std::size_t k = 3; k <= club_count; ++k) {
            clubs[k].name = "Verein " + std::to_string(k);
        }
        tippers[1].name = "Anton Adler";
        tippers[2].name = "Bartholom\x84us Wiesengrund";
        tippers[3].name = "Carla Cremer";
        for (std::size_t t = 4; t <= tipper_count; ++t) {
            tippers[t].name = "Tipper " + std::to_string(t);
        }
        for (std::size_t t = 1; t <= tipper_count; ++t) {
            for (std::size_t k = 1; k <= club_count; ++k) {
                // Tipper 2 puts club 1 on place 18 and club 18 on place 1. A club costs the
                // distance between its predicted and its current place, so this costs 17 + 15 +
                // ... + 1 twice, which is 162; the shared place set below makes it 163.
                predicted_places[t][k] = static_cast<std::uint8_t>(t == 2 ? 19 - k : k);
            }
        }
        // Has to follow the loop, which would overwrite it. Two clubs that are one place off add 2
        // points to the 1 point that club 2 costs, so tipper 3 ends at 3.
        predicted_places[3][17] = 18;
        predicted_places[3][18] = 17;
        for (std::size_t k = 1; k <= club_count; ++k) {
            current_places[k] = static_cast<std::uint8_t>(k);
        }
        // Place 2 is now empty. Whoever predicted club 2 on place 2 pays 1 point; tipper 2, who
        // has it on 17, pays 16 instead of 15.
        current_places[2] = 1;
    }

    // Checks whole rows: the text padded to 80 columns, and its characters in colours.
    static void expect_rows(const platform::ScreenBuffer& screen, int first_row,
                            const std::vector<std::string>& rows, std::uint8_t colours) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int row = first_row + static_cast<int>(i);
            std::string expected = rows[i];
            // One byte fills one column in the console's character set, so padding by length gives
            // the right width even with umlauts.
            expected.resize(80, ' ');
            EXPECT_EQ(screen.row_text(row), expected) << "row " << row;
            // Runs over the unpadded row only. Colours to the right of the text stay unchecked,
            // because on later tips pages they differ from those of the text.
            for (int column = 1; column <= static_cast<int>(rows[i].size()); ++column) {
                EXPECT_EQ(screen.cell(column, row).attribute, colours)
                    << "column " << column << ", row " << row;
            }
        }
    }
    static void expect_blank_rows(const platform::ScreenBuffer& screen, int from, int to) {
        for (int row = from; row <= to; ++row) {
            EXPECT_EQ(screen.row_text(row), std::string(80, ' ')) << "row " << row;
        }
    }
};

TEST_F(TableScreens, StandingsListFewestPointsFirstWithSharedPlaces) {
    ScriptedConsole console;
    console.type("x" + keys::page_down + keys::enter + keys::escape);
    show_standings();

    ASSERT_EQ(console.frames().size(), 4u);
    const platform::ScreenBuffer& screen = console.frames().front();
    expect_rows(screen, 1, {"Pl. Name               Punkte"}, highlight);
    // Eleven tippers share place 1, and just the first of them shows the number; the next place is
    // therefore 12. Names are cut to 20 columns and the points end in column 29.
    expect_rows(screen, 2,
                {
                    " 1. Anton Adler             1",
                    "    Tipper 4                1",
                    "    Tipper 5                1",
                    "    Tipper 6                1",
                    "    Tipper 7                1",
                    "    Tipper 8                1",
                    "    Tipper 9                1",
                    "    Tipper 10               1",
                    "    Tipper 11               1",
                    "    Tipper 12               1",
                    "    Tipper 13               1",
                    "12. Carla Cremer            3",
                    "13. Bartholom\x84us Wieseng  163",
                },
                normal);
    // The literal is split because c is a hex digit and would otherwise be read as part of the
    // \x81 escape.
    expect_rows(screen, 15,
                {"Escape: Zur\x81"
                 "ck"},
                highlight);
    expect_blank_rows(screen, 16, 25);
    // Keys other than Escape leave the screen as it is.
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(console.frames().back().row_text(row), screen.row_text(row)) << "row " << row;
    }
}

TEST_F(TableScreens, TipsPageListsTheClubsOnTheRowsOfTheirPredictedPlaces) {
    ScriptedConsole console;
    console.type(keys::page_up + keys::escape);
    show_tips();

    ASSERT_EQ(console.frames().size(), 2u);
    // Page up on the leader turns to the last in the standings: tipper 2.
    const platform::ScreenBuffer& screen = console.frames()[1];
    expect_rows(screen, 1, {"Bartholom\x84us Wiesengrund"}, normal);
    expect_rows(screen, 2, {"Tip Verein               Pl. Punkte"}, highlight);
    // A club predicted on place p stands on row p + 2. After the name come its current place and
    // the distance: club 18, predicted first and placed 18th, costs 17. Club names are cut to 20
    // columns, while the title above shows the tipper's name in full.
    expect_rows(screen, 3,
                {
                    " 1  Verein 18            18   17",
                    " 2  Verein 17            17   15",
                    " 3  Verein 16            16   13",
                    " 4  Verein 15            15   11",
                    " 5  Verein 14            14    9",
                    " 6  Verein 13            13    7",
                    " 7  Verein 12            12    5",
                    " 8  Verein 11            11    3",
                    " 9  Verein 10            10    1",
                    "10  Verein 9              9    1",
                    "11  Verein 8              8    3",
                    "12  Verein 7              7    5",
                    "13  Verein 6              6    7",
                    "14  Verein 5              5    9",
                    "15  Verein 4              4   11",
                    "16  Verein 3              3   13",
                    "17  M\x81hlental             1   16",
                    "18  Aachener Wanderfreun  1   17",
                },
                normal);
    // The total has a field of its own in columns 27 to 32, highlighted together with its leading
    // blanks. expect_rows would demand that colour from column 1 on, so text and colour are
    // checked separately.
    EXPECT_EQ(screen.row_text(21), std::string(26, ' ') + "   163" + std::string(48, ' '));
    for (int column = 27; column <= 32; ++column) {
        EXPECT_EQ(screen.cell(column, 21).attribute, highlight) << "column " << column;
    }
    expect_blank_rows(screen, 22, 24);
    expect_rows(screen, 25,
                {"Bild unten: N\x84"
                 "chster Tipper, Bild oben: Vorheriger Tipper, Escape: Zur\x81"
                 "ck."},
                highlight);
}

TEST_F(TableScreens, TipsPagesTurnInStandingsOrderAndWrapAround) {
    ScriptedConsole console;
    // Page down goes to tipper 4, x and the up key change nothing, the first page up returns to
    // the leader, the second wraps round to the last tipper, the third reaches Carla Cremer, and
    // page down leads back to the last.
    console.type(keys::page_down + "x" + keys::up + keys::page_up + keys::page_up + keys::page_up +
                 keys::page_down + keys::escape);
    show_tips();

    struct Page {
        const char* title;
        int row;  // the row of club 2
        const char* line;
        const char* total;
    };
    // Standings: 1, 4, 5, ..., 13, 3, 2.
    const Page pages[] = {
        {"Anton Adler", 4, " 2  M\x81hlental             1    1", "     1"},
        {"Tipper 4", 4, " 2  M\x81hlental             1    1", "     1"},
        {"Tipper 4", 4, " 2  M\x81hlental             1    1", "     1"},
        {"Tipper 4", 4, " 2  M\x81hlental             1    1", "     1"},
        {"Anton Adler", 4, " 2  M\x81hlental             1    1", "     1"},
        {"Bartholom\x84us Wiesengrund", 19, "17  M\x81hlental             1   16", "   163"},
        {"Carla Cremer", 4, " 2  M\x81hlental             1    1", "     3"},
        {"Bartholom\x84us Wiesengrund", 19, "17  M\x81hlental             1   16", "   163"},
    };
    ASSERT_EQ(console.frames().size(), std::size(pages));
    for (std::size_t i = 0; i < std::size(pages); ++i) {
        const platform::ScreenBuffer& screen = console.frames()[i];
        const std::string title = pages[i].title;
        // Compares 25 columns, one more than the longest name has, so letters left over from a
        // longer title would be noticed.
        EXPECT_EQ(screen.text(1, 1, 25), title + std::string(25 - title.size(), ' '))
            << "page " << i;
        EXPECT_EQ(screen.text(1, pages[i].row, 32), pages[i].line) << "page " << i;
        EXPECT_EQ(screen.text(27, 21, 6), pages[i].total) << "page " << i;
    }
    // Carla Cremer's clubs 17 and 18 trade rows.
    EXPECT_EQ(console.frames()[6].text(1, 19, 32), "17  Verein 18            18    1");
    EXPECT_EQ(console.frames()[6].text(1, 20, 32), "18  Verein 17            17    1");
}

TEST_F(TableScreens, LaterTipsPagesAreClearedInTheColoursOfTheHelpLine) {
    ScriptedConsole console;
    console.type(keys::page_down + keys::escape);
    show_tips();

    ASSERT_EQ(console.frames().size(), 2u);
    EXPECT_EQ(console.frames()[0].cell(60, 10).attribute, normal);
    // Column 60 lies to the right of the 32 columns of the table, so its colour comes from
    // clearing the page and not from drawing a club.
    EXPECT_EQ(console.frames()[1].cell(60, 10).attribute, highlight);
    // The page itself is drawn in its own colours all the same.
    EXPECT_EQ(console.frames()[1].cell(1, 1).attribute, normal);
    EXPECT_EQ(console.frames()[1].cell(1, 3).attribute, normal);
}

}  // namespace
