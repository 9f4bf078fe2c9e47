// The scorer program over the smallest and the largest pool it takes: 1 tipper with 20 scorers of
// one club, and 20 tippers with 66 scorers of 66 clubs (tests/support/pool_seasons.h). Scorers 1
// to 20 have as many goals as their number, the others none.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "scorertip/commands.h"
#include "scorertip/data.h"
#include "support/pool_seasons.h"
#include "support/printer_directory.h"
#include "support/printout_bytes.h"
#include "support/program_pools.h"
#include "support/report_output.h"
#include "support/screen_rows.h"
#include "support/scripted_console.h"
#include "terminal/screen_buffer.h"
#include "toolkit/screen.h"

namespace {

using namespace std::string_literals;
using namespace scorertip;
using namespace testing_support;
using platform::ScreenBuffer;

// Colours that tell the two slots apart, background included.
const std::uint8_t normal = attribute(2, 1);     // slot 1
// attribute takes the pair the other way round from define_colour in SetUp: attribute(14, 4) here
// answers to define_colour(slot, 4, 14) there. If one is changed the other must follow, or the
// colour checks fail.
const std::uint8_t emphasis = attribute(14, 4);  // slot 4

// Scorers 1 to 20 with as many goals as their number, the others none.
void with_goals() {
    // scorer_count follows the season in use, so a season has to be installed before this runs.
    // Writing the zeros as well keeps goals of an earlier test from carrying over to scorers 21
    // and up.
    for (std::size_t s = 1; s <= scorer_count; ++s) {
        scorers[s].goals = static_cast<std::uint8_t>(s <= 20 ? s : 0);
    }
}

// One way through the goal grid. The keys are typed right after the grid opens, so a move starts
// on the first scorer and does not depend on the move before it. Empty keys check the opening
// position itself.
struct Move {
    const char* name;
    std::string keys;
    int column;  // where the cursor then waits
    int row;
};

// One size of pool and what the tests expect of it. The three counts are handed to scorer_pool;
// the texts and positions are results worked out beforehand, so a change to the names or tips that
// scorer_pool deals out, or to with_goals, has to be carried over by hand.
struct Pool {
    const char* name;
    int tippers;
    int scorers;
    int clubs;
    std::vector<std::string> standings;    // rows 2 on
    // Index 0 is screen row 1: the name, the headings, the 20 tips and, at index 22, the total.
    std::vector<std::string> leader_tips;  // the first tips page, rows 1 to 23
    // The tipper reached by paging back from the leader; with a single tipper that is the leader
    // himself.
    const char* last_in_standings;
    // Twenty characters wide: name, club code and goals.
    const char* last_cell;  // of the goal grid, the last scorer's
    std::vector<Move> grid_moves;
};

// Place r of a tip list counts 51 - r times the scorer's goals. The single tipper names scorers 1
// to 20 in order, so scorer 5 on place 5 brings 5 * 46 = 230, and the whole list 7840. In the
// large pool tipper t names scorers t to t + 19. Tipper 4 gets 8160 from scorers 4 to 20, since 21
// to 23 have no goals, and tipper 20 gets 20 * 50 = 1000 from his first place alone.
const std::vector<Pool>& pools() {
    using namespace keys;
    // Static, because the lambdas made in as_program_pools keep references to these entries and
    // are called after it has returned. In the large pool tippers 4 and 5 tie at 8160: the second
    // of them shows no place, and the next tipper is third. In the moves a step sideways is 22
    // scorers, so left from 66 reaches 44 on the same row, and the cursor columns 19, 45 and 71
    // lie 26 apart.
    static const std::vector<Pool> all = {
        {"1 tipper, 20 scorers, 1 club",
         1,
         20,
         1,
         {" 1. Tipper 01            7840"},
         {"Tipper 01",
          "Po. Name          Tore  Mult.  Punkte",
          " 1  Spieler 01      1     50      50",
          " 2  Spieler 02      2     49      98",
          " 3  Spieler 03      3     48     144",
          " 4  Spieler 04      4     47     188",
          " 5  Spieler 05      5     46     230",
          " 6  Spieler 06      6     45     270",
          " 7  Spieler 07      7     44     308",
          " 8  Spieler 08      8     43     344",
          " 9  Spieler 09      9     42     378",
          "10  Spieler 10     10     41     410",
          "11  Spieler 11     11     40     440",
          "12  Spieler 12     12     39     468",
          "13  Spieler 13     13     38     494",
          "14  Spieler 14     14     37     518",
          "15  Spieler 15     15     36     540",
          "16  Spieler 16     16     35     560",
          "17  Spieler 17     17     34     578",
          "18  Spieler 18     18     33     594",
          "19  Spieler 19     19     32     608",
          "20  Spieler 20     20     31     620",
          "                                7840"},
         "Tipper 01",
         "Spieler 20    V01 20",
         {
             {"opens on the first scorer", "", 19, 2},
             {"Up from the first to the last, at the foot of the one column", up, 19, 21},
             {"Down from the last to the first", up + down, 19, 2},
             {"Right with no column beside", right, 19, 2},
             {"Left with no column beside", down + left, 19, 3},
         }},
        {"20 tippers, 66 scorers, 66 clubs",
         20,
         66,
         66,
         {" 1. Tipper 04            8160", "    Tipper 05            8160",
          " 3. Tipper 03            8106", " 4. Tipper 06            8105",
          " 5. Tipper 02            7999", " 6. Tipper 07            7994",
          " 7. Tipper 01            7840", " 8. Tipper 08            7826",
          " 9. Tipper 09            7600", "10. Tipper 10            7315",
          "11. Tipper 11            6970", "12. Tipper 12            6564",
          "13. Tipper 13            6096", "14. Tipper 14            5565",
          "15. Tipper 15            4970", "16. Tipper 16            4310",
          "17. Tipper 17            3584", "18. Tipper 18            2791",
          "19. Tipper 19            1930", "20. Tipper 20            1000"},
         {"Tipper 04",
          "Po. Name          Tore  Mult.  Punkte",
          " 1  Spieler 04      4     50     200",
          " 2  Spieler 05      5     49     245",
          " 3  Spieler 06      6     48     288",
          " 4  Spieler 07      7     47     329",
          " 5  Spieler 08      8     46     368",
          " 6  Spieler 09      9     45     405",
          " 7  Spieler 10     10     44     440",
          " 8  Spieler 11     11     43     473",
          " 9  Spieler 12     12     42     504",
          "10  Spieler 13     13     41     533",
          "11  Spieler 14     14     40     560",
          "12  Spieler 15     15     39     585",
          "13  Spieler 16     16     38     608",
          "14  Spieler 17     17     37     629",
          "15  Spieler 18     18     36     648",
          "16  Spieler 19     19     35     665",
          "17  Spieler 20     20     34     680",
          "18  Spieler 21      0     33       0",
          "19  Spieler 22      0     32       0",
          "20  Spieler 23      0     31       0",
          "                                8160"},
         "Tipper 20",
         "Spieler 66    V66  0",
         {
             {"opens on the first scorer", "", 19, 2},
             {"Up from the first to the last, at the foot of the third column", up, 71, 23},
             {"Right on the last does nothing", up + right, 71, 23},
             {"Left from the last to 44", up + left, 45, 23},
             {"Down from the last to the first", up + down, 19, 2},
             {"Right twice from the first to 45", right + right, 71, 2},
             {"Right on 45 does nothing, every column being full", right + right + right, 71, 2},
         }},
    };
    return all;
}

// Runs the screen tests once for each pool. The season is installed while the fixture is
// constructed, and SetUp then adds colours and goals, so a test body finds the tables complete.
class ScorerPoolSizes : public ::testing::TestWithParam<Pool> {
protected:
    void SetUp() override {
        toolkit::init_colours();
        // The slots differ in both numbers, so text drawn in the wrong slot cannot pass for the
        // right one.
        toolkit::define_colour(toolkit::slot::normal, 1, 2);
        toolkit::define_colour(toolkit::slot::emphasis, 4, 14);
        // As the main menu leaves it.
        toolkit::use_colour(toolkit::slot::normal);
        // Relies on season_, which as a member is already constructed when SetUp runs.
        with_goals();
    }

    ScriptedConsole console_;
    // Declared after console_, so it is constructed later and destroyed earlier. GetParam can be
    // used in the initializer because GoogleTest sets the parameter before it constructs the
    // fixture.
    ScorerSeasonInUse season_{
        files.season, scorer_pool(GetParam().tippers, GetParam().scorers, GetParam().clubs)};
};

TEST_P(ScorerPoolSizes, TipsPagesOfTheLeaderAndWrappingOverTheTippers) {
    const Pool& pool = GetParam();
    ScriptedConsole& console = console_;
    // The keys are queued before show_tips runs. Page up on the leader wraps to the last tipper
    // and page down wraps back to the leader; with one tipper both lead to the page already shown.
    // Escape ends the call without a further frame, which makes three in all.
    console.type(keys::page_up + keys::page_down + keys::escape);
    show_tips();
    // An ASSERT, since the lines below index frames 0 to 2.
    ASSERT_EQ(console.frames().size(), 3u);
    const ScreenBuffer& leader = console.frames()[0];
    for (int row = 1; row <= 22; ++row) {
        const std::string& line = pool.leader_tips[static_cast<std::size_t>(row - 1)];
        // Among these 22 rows only the headings on row 2 are in the emphasis colour. The total on
        // row 23 is checked apart, because its emphasis begins at column 31 and not at the start
        // of the text.
        expect_row(leader, row, {{1, line, row == 2 ? emphasis : normal}}, normal);
    }
    // The total, under the points column.
    expect_row(leader, 23, {{31, pool.leader_tips[22].substr(30), emphasis}}, normal);
    const std::string last = pool.last_in_standings;
    // row_text gives all 80 columns, so the name is padded to that width; remains of the previous
    // page on this row would therefore be noticed too.
    EXPECT_EQ(console.frames()[1].row_text(1), last + std::string(80 - last.size(), ' '));
    EXPECT_EQ(console.frames()[2].row_text(1), leader.row_text(1));
}

TEST_P(ScorerPoolSizes, TheGoalGridHoldsTheScorersInColumnsOf22AndMovesAtItsEdges) {
    const Pool& pool = GetParam();
    {
        // In a block of its own, so that this console is gone before the loop below makes the next
        // one.
        ScriptedConsole console;
        console.type(keys::escape);
        enter_goals();
        const ScreenBuffer& frame = console.frames().back();
        // The last scorer's cell, and nothing after it.
        const int last = pool.scorers - 1;
        // Counted from 0, the last scorer is 19 in the small pool, which gives x = 1 and y = 21.
        // In the large pool he is 65, which gives x = 26 * 2 + 1 = 53 and y = 21 + 2 = 23.
        const int x = 26 * (last / 22) + 1;
        const int y = last % 22 + 2;
        EXPECT_EQ(frame.text(x, y, 20), pool.last_cell);
        // A full column ends on row 23 and has no grid row below it. In the small pool this looks
        // at row 22, where a twenty-first scorer would stand.
        if (y < 23) {
            EXPECT_EQ(frame.text(x, y + 1, 26), std::string(26, ' '));
        }
    }
    for (const Move& move : pool.grid_moves) {
        SCOPED_TRACE(move.name);
        // A new console and a new call for each move put the cursor back on the first scorer.
        ScriptedConsole console;
        // Escape has to come last to end enter_goals; the final frame shows the cursor where the
        // keys before it left it.
        console.type(move.keys + keys::escape);
        enter_goals();
        const ScreenBuffer& frame = console.frames().back();
        EXPECT_EQ(frame.cursor_screen_column(), move.column);
        EXPECT_EQ(frame.cursor_screen_row(), move.row);
    }
}

const std::string blanks_8(8, ' ');
// 24 blanks are the margin of 8 and the 16 characters of name and goals, as in "Spieler 20    20",
// so the tippers' columns in the heading begin where they do in the rows.
const std::string heading(24, ' ');
// The s suffix is needed because the codes contain a zero byte, at which a plain literal would be
// cut off. The literals are split after some escapes because a hex escape takes in every hex digit
// that follows: "\x1b" and "a" written together would be read as one number.
const std::string matrix_start = "\x1bU\x01\x1b+7\r\n"s + mode_reset +
                                 "\x1bP\x1b\x0f\x1bw\x01\x1bW\x01\x1b"
                                 "a\x01"
                                 "Spielstand Torsch\x81tzen\r\n"s +
                                 mode_reset +
                                 "\x1bM\x1b\x0f\x1b"
                                 "a\x00\r\n"s;
// Unlike matrix_start, this sends the code ESC a with 0 before the title and moves the title to
// the right with 40 blanks. The zero byte again needs the s suffix.
const std::string standings_start = "\x1bU\x01\r\n"s + mode_reset +
                                    "\x1bP\x1b\x0f\x1bw\x01\x1bW\x01\x1b"
                                    "a\x00"s +
                                    std::string(40, ' ') + "Spielstand Torsch\x81tzen\r\n" +
                                    mode_reset;
// Put before each line of the screen's standings to get the printed line, so both outputs are
// checked against the same texts.
const std::string indent(45, ' ');

// Compared character by character, including the mixed case of the tags. The last entry opens the
// heading row, which the tests continue with one cell for each tipper.
const std::vector<std::string> page_start = {
    "<html><head>",
    "<title>Spielstand Torsch&uuml;tzentips</title>",
    "<link rel=stylesheet type=\"text/css\" href=\"formate.css\">",
    "</HEAD>",
    "<BODY bgcolor=#000000 text=#FFFFFF link=#00D000 vlink=#00D000 alink=#00E000>",
    "<div align=center><p>",
    "<a href=\"butips.htm\">Ergebnistip</a>",
    " - <a href=\"tabtip.htm\">Tabellentip</a></p>",
    "<H2>Spielstand Torsch&uuml;tzentip</H2>",
    "<p>Stand vom: 3.5.2001            </p></div>",
    "<table>",
    "<tr><td colspan=3></td>",
};
const std::vector<std::string> page_end = {
    "</table>",
    "<div align=center><p>",
    "<a href=\"butips.htm\">Ergebnistip</a>",
    " - <a href=\"tabtip.htm\">Tabellentip</a></p></div>",
};

// The printouts and the page of a pool, from a fresh directory with the printer and the site.
class ScorerPoolOutput : public ::testing::Test {
protected:
    // Takes the report as a function pointer, so that print_all and print_standings go through the
    // same steps.
    static std::string printed(void (*report)()) { return printed_by(report); }
    static std::vector<std::string> page() { return page_written_by(write_web_page, "tortip.htm"); }
};

TEST_F(ScorerPoolOutput, TheSmallestPoolPrintedAndAsAPage) {
    // Has to stay alive through all three outputs and to come before with_goals, which reads the
    // season's scorer_count. The matrix lists the scorers by goals, highest first, so scorer 20
    // leads with place 20 and 20 * 31 = 620 points, and scorer 1 ends it with 1 * 50 = 50.
    ScorerSeasonInUse season(files.season, scorer_pool(1, 20, 1));
    with_goals();
    // clang-format off
    EXPECT_EQ(printed(print_all),
        matrix_start +
        heading + "\xB3 1.  \r\n" +
        heading + "\xB3T01  \r\n" +
        heading + "\xB3" "7840 \r\n" +
        blanks_8 + times(16, "\xC4") + "\xC5\xC4\xC4\xC4\xC4\xC4\r\n" +
        blanks_8 + "Spieler 20    20" + pick("20", "620") + "\r\n" +
        blanks_8 + "Spieler 19    19" + pick("19", "608") + "\r\n" +
        blanks_8 + "Spieler 18    18" + pick("18", "594") + "\r\n" +
        blanks_8 + "Spieler 17    17" + pick("17", "578") + "\r\n" +
        blanks_8 + "Spieler 16    16" + pick("16", "560") + "\r\n" +
        blanks_8 + "Spieler 15    15" + pick("15", "540") + "\r\n" +
        blanks_8 + "Spieler 14    14" + pick("14", "518") + "\r\n" +
        blanks_8 + "Spieler 13    13" + pick("13", "494") + "\r\n" +
        blanks_8 + "Spieler 12    12" + pick("12", "468") + "\r\n" +
        blanks_8 + "Spieler 11    11" + pick("11", "440") + "\r\n" +
        blanks_8 + "Spieler 10    10" + pick("10", "410") + "\r\n" +
        blanks_8 + "Spieler 09     9" + pick(" 9", "378") + "\r\n" +
        blanks_8 + "Spieler 08     8" + pick(" 8", "344") + "\r\n" +
        blanks_8 + "Spieler 07     7" + pick(" 7", "308") + "\r\n" +
        blanks_8 + "Spieler 06     6" + pick(" 6", "270") + "\r\n" +
        blanks_8 + "Spieler 05     5" + pick(" 5", "230") + "\r\n" +
        blanks_8 + "Spieler 04     4" + pick(" 4", "188") + "\r\n" +
        blanks_8 + "Spieler 03     3" + pick(" 3", "144") + "\r\n" +
        blanks_8 + "Spieler 02     2" + pick(" 2", " 98") + "\r\n" +
        blanks_8 + "Spieler 01     1" + pick(" 1", " 50") + "\r\n" +
        "\x1b" "2");
    EXPECT_EQ(printed(print_standings),
              standings_start + indent + " 1. Tipper 01            7840\r\n");
    std::vector<std::string> expected = page_start;
    // A scorer takes three lines: name, club and goals, then the one tipper's cell, then the end
    // of the row. Numbers are not padded on the page, so 9 goals are "9" here and " 9" in the
    // printout.
    for (const char* line : {
        "<th align=center>1.<br>T01<br>7840</th>", "</tr>",
        "<tr><td>Spieler 20</td><td>V01</td><td>20</td>", "<td><b>20</b> (620)</td>", "</tr>",
        "<tr><td>Spieler 19</td><td>V01</td><td>19</td>", "<td><b>19</b> (608)</td>", "</tr>",
        "<tr><td>Spieler 18</td><td>V01</td><td>18</td>", "<td><b>18</b> (594)</td>", "</tr>",
        "<tr><td>Spieler 17</td><td>V01</td><td>17</td>", "<td><b>17</b> (578)</td>", "</tr>",
        "<tr><td>Spieler 16</td><td>V01</td><td>16</td>", "<td><b>16</b> (560)</td>", "</tr>",
        "<tr><td>Spieler 15</td><td>V01</td><td>15</td>", "<td><b>15</b> (540)</td>", "</tr>",
        "<tr><td>Spieler 14</td><td>V01</td><td>14</td>", "<td><b>14</b> (518)</td>", "</tr>",
        "<tr><td>Spieler 13</td><td>V01</td><td>13</td>", "<td><b>13</b> (494)</td>", "</tr>",
        "<tr><td>Spieler 12</td><td>V01</td><td>12</td>", "<td><b>12</b> (468)</td>", "</tr>",
        "<tr><td>Spieler 11</td><td>V01</td><td>11</td>", "<td><b>11</b> (440)</td>", "</tr>",
        "<tr><td>Spieler 10</td><td>V01</td><td>10</td>", "<td><b>10</b> (410)</td>", "</tr>",
        "<tr><td>Spieler 09</td><td>V01</td><td>9</td>", "<td><b>9</b> (378)</td>", "</tr>",
        "<tr><td>Spieler 08</td><td>V01</td><td>8</td>", "<td><b>8</b> (344)</td>", "</tr>",
        "<tr><td>Spieler 07</td><td>V01</td><td>7</td>", "<td><b>7</b> (308)</td>", "</tr>",
        "<tr><td>Spieler 06</td><td>V01</td><td>6</td>", "<td><b>6</b> (270)</td>", "</tr>",
        "<tr><td>Spieler 05</td><td>V01</td><td>5</td>", "<td><b>5</b> (230)</td>", "</tr>",
        "<tr><td>Spieler 04</td><td>V01</td><td>4</td>", "<td><b>4</b> (188)</td>", "</tr>",
        "<tr><td>Spieler 03</td><td>V01</td><td>3</td>", "<td><b>3</b> (144)</td>", "</tr>",
        "<tr><td>Spieler 02</td><td>V01</td><td>2</td>", "<td><b>2</b> (98)</td>", "</tr>",
        "<tr><td>Spieler 01</td><td>V01</td><td>1</td>", "<td><b>1</b> (50)</td>", "</tr>",
    }) {
        expected.emplace_back(line);
    }
    // clang-format on
    expected.insert(expected.end(), page_end.begin(), page_end.end());
    EXPECT_EQ(page(), expected);
}

TEST_F(ScorerPoolOutput, TheLargestPoolPrintedAndAsAPage) {
    // Tipper t has scorer 20 on place 21 - t, so tipper 4 gets 20 * 34 = 680 for him and tipper 1
    // gets 20 * 31 = 620. The cells follow the standings and not the tippers' numbers, which is
    // why the places in the first row run 17, 16, 18, 15.
    ScorerSeasonInUse season(files.season, scorer_pool(20, 66, 66));
    with_goals();
    const std::string all = printed(print_all);
    // Splits the printout into the heading, compared whole, and the scorers' rows, of which the
    // first is compared and the rest are counted. In the heading the tied second tipper has six
    // blanks in place of a bar and a number.
    const auto first_row = all.find(blanks_8 + "Spieler 20");
    // An ASSERT, because first_row serves below as a position in the text.
    ASSERT_NE(first_row, std::string::npos);
    // Standings order: tippers 4, 5, 3, 6, 2, 7, 1, 8, 9 ... 20.
    // clang-format off
    EXPECT_EQ(all.substr(0, first_row),
        matrix_start +
        heading + "\xB3 1.  " "      " "\xB3 3.  " "\xB3 4.  " "\xB3 5.  " "\xB3 6.  " "\xB3 7.  "
            "\xB3 8.  " "\xB3 9.  " "\xB3" "10.  " "\xB3" "11.  " "\xB3" "12.  " "\xB3" "13.  "
            "\xB3" "14.  " "\xB3" "15.  " "\xB3" "16.  " "\xB3" "17.  " "\xB3" "18.  " "\xB3" "19.  "
            "\xB3" "20.  \r\n" +
        heading + "\xB3T04  ""\xB3T05  ""\xB3T03  ""\xB3T06  ""\xB3T02  ""\xB3T07  ""\xB3T01  ""\xB3T08  ""\xB3T09  ""\xB3T10  ""\xB3T11  ""\xB3T12  ""\xB3T13  ""\xB3T14  ""\xB3T15  ""\xB3T16  ""\xB3T17  ""\xB3T18  ""\xB3T19  ""\xB3T20  " "\r\n" +
        heading + "\xB3" "8160 ""\xB3" "8160 ""\xB3" "8106 ""\xB3" "8105 ""\xB3" "7999 ""\xB3" "7994 ""\xB3" "7840 ""\xB3" "7826 ""\xB3" "7600 ""\xB3" "7315 ""\xB3" "6970 ""\xB3" "6564 ""\xB3" "6096 ""\xB3" "5565 ""\xB3" "4970 ""\xB3" "4310 ""\xB3" "3584 ""\xB3" "2791 ""\xB3" "1930 ""\xB3" "1000 " "\r\n" +
        blanks_8 + times(16, "\xC4") + times(20, "\xC5\xC4\xC4\xC4\xC4\xC4") + "\r\n");
    // The scorer with the most goals first: every tipper picked him, the last tipper first.
    EXPECT_EQ(all.substr(first_row, all.find("\r\n", first_row) + 2 - first_row),
        blanks_8 + "Spieler 20    20" + pick("17", "680") + pick("16", "700") + pick("18", "660") + pick("15", "720") + pick("19", "640") + pick("14", "740") + pick("20", "620") + pick("13", "760") + pick("12", "780") + pick("11", "800") + pick("10", "820") + pick(" 9", "840") + pick(" 8", "860") + pick(" 7", "880") + pick(" 6", "900") + pick(" 5", "920") + pick(" 4", "940") + pick(" 3", "960") + pick(" 2", "980") + pick(" 1", "1000") + "\r\n");
    // clang-format on
    EXPECT_EQ(std::count(all.begin() + static_cast<long>(first_row), all.end(), '\n'), 66);
    // Split for the same reason as in matrix_start: the 2 is a hex digit.
    EXPECT_EQ(all.substr(all.size() - 2),
              "\x1b"
              "2");

    // Entry 1 of pools() is the large pool, so the order of the entries there matters here.
    std::string standings = standings_start;
    for (const std::string& line : pools()[1].standings) {
        standings += indent + line + "\r\n";
    }
    EXPECT_EQ(printed(print_standings), standings);

    const std::vector<std::string> lines = page();
    // 20 heading cells and the end of their row, then 22 lines for each scorer: one with name,
    // club and goals, 20 cells and the end of the row. With 12 lines before and 4 after, that
    // makes 12 + 21 + 1452 + 4 = 1489. The ASSERT also keeps the ranges taken from lines below
    // within bounds.
    ASSERT_EQ(lines.size(), page_start.size() + 20 + 1 + std::size_t{66} * 22 + page_end.size());
    // Runs on into the first scorer's row, so that the cells can follow directly. The tied second
    // tipper's cell has neither a place nor the align attribute.
    const std::vector<std::string> heading_row = {
        "<th align=center>1.<br>T04<br>8160</th>",
        "<th><br>T05<br>8160</th>",
        "<th align=center>3.<br>T03<br>8106</th>",
        "<th align=center>4.<br>T06<br>8105</th>",
        "<th align=center>5.<br>T02<br>7999</th>",
        "<th align=center>6.<br>T07<br>7994</th>",
        "<th align=center>7.<br>T01<br>7840</th>",
        "<th align=center>8.<br>T08<br>7826</th>",
        "<th align=center>9.<br>T09<br>7600</th>",
        "<th align=center>10.<br>T10<br>7315</th>",
        "<th align=center>11.<br>T11<br>6970</th>",
        "<th align=center>12.<br>T12<br>6564</th>",
        "<th align=center>13.<br>T13<br>6096</th>",
        "<th align=center>14.<br>T14<br>5565</th>",
        "<th align=center>15.<br>T15<br>4970</th>",
        "<th align=center>16.<br>T16<br>4310</th>",
        "<th align=center>17.<br>T17<br>3584</th>",
        "<th align=center>18.<br>T18<br>2791</th>",
        "<th align=center>19.<br>T19<br>1930</th>",
        "<th align=center>20.<br>T20<br>1000</th>",
        "</tr>",
        "<tr><td>Spieler 20</td><td>V20</td><td>20</td>",
    };
    // clang-format off
    const std::vector<std::string> cells = {"<td><b>17</b> (680)</td>", "<td><b>16</b> (700)</td>", "<td><b>18</b> (660)</td>", "<td><b>15</b> (720)</td>", "<td><b>19</b> (640)</td>", "<td><b>14</b> (740)</td>", "<td><b>20</b> (620)</td>", "<td><b>13</b> (760)</td>", "<td><b>12</b> (780)</td>", "<td><b>11</b> (800)</td>", "<td><b>10</b> (820)</td>", "<td><b>9</b> (840)</td>", "<td><b>8</b> (860)</td>", "<td><b>7</b> (880)</td>", "<td><b>6</b> (900)</td>", "<td><b>5</b> (920)</td>", "<td><b>4</b> (940)</td>", "<td><b>3</b> (960)</td>", "<td><b>2</b> (980)</td>", "<td><b>1</b> (1000)</td>"};
    // clang-format on
    std::vector<std::string> expected = page_start;
    expected.insert(expected.end(), heading_row.begin(), heading_row.end());
    expected.insert(expected.end(), cells.begin(), cells.end());
    expected.emplace_back("</tr>");
    // Compares the first 12 + 22 + 20 + 1 = 55 lines, up to the end of the first scorer's row. The
    // rows after it are covered by the line count alone.
    EXPECT_EQ(
        std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(expected.size())),
        expected);
    EXPECT_EQ(
        std::vector<std::string>(lines.end() - static_cast<long>(page_end.size()), lines.end()),
        page_end);
}

// GoogleTest takes only letters, digits and underscores in a parameter's name, so the name is
// built from the counts, as in "1Tippers20Scorers"; the blanks and commas in Pool::name would be
// refused.
std::string pool_name(const Pool& pool) {
    return std::to_string(pool.tippers) + "Tippers" + std::to_string(pool.scorers) + "Scorers";
}

INSTANTIATE_TEST_SUITE_P(SmallestAndLargest, ScorerPoolSizes, ::testing::ValuesIn(pools()),
                         [](const auto& test) { return pool_name(test.param); });

// The tests both programs share (tests/pool_sizes_test.cpp), over these pools.
std::vector<ProgramPool> as_program_pools() {
    std::vector<ProgramPool> all;
    // By reference on purpose: the lambda below captures the entry itself, which lives in the
    // static vector. A copy made for the loop would be gone by the time the lambda is called.
    for (const Pool& pool : pools()) {
        // The values go in by position, so their order has to match the members of ProgramPool.
        all.push_back({
            pool_name(pool),
            [&pool]() -> std::shared_ptr<void> {
                // The caller holds the season through a shared_ptr<void> without knowing its type.
                // The pointer still destroys it as a ScorerSeasonInUse when the last holder lets
                // go, so it must be kept for as long as the season is needed.
                return std::make_shared<ScorerSeasonInUse>(
                    files.season, scorer_pool(pool.tippers, pool.scorers, pool.clubs));
            },
            with_goals,
            [] {
                // Reads the counts at the time of the call, so it reports the season then in use;
                // the sizes after it are the ones asked for.
                return std::vector<std::size_t>{tipper_count, scorer_count, club_count};
            },
            {static_cast<std::size_t>(pool.tippers), static_cast<std::size_t>(pool.scorers),
             static_cast<std::size_t>(pool.clubs)},
            files.data,
            static_cast<std::size_t>(pool.scorers),
            save_goal_file,
            load_goal_file,
            [] { return int{scorers[scorer_count].goals}; },
            0,
            show_standings,
            pool.standings,
        });
    }
    return all;
}

// The names come from pool_name again, and the prefix Scorer sets these runs of the shared suite
// apart from the other program's.
INSTANTIATE_TEST_SUITE_P(Scorer, PoolSizes, ::testing::ValuesIn(as_program_pools()),
                         [](const auto& test) { return test.param.name; });

}  // namespace
