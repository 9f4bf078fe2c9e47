// The table program over the smallest and the largest pool it takes: 1 tipper and 2 clubs, and
// 20 tippers and 20 clubs (tests/support/pool_seasons.h). The current table has every club on
// the place of its number.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/pool_seasons.h"
#include "support/printer_directory.h"
#include "support/printout_bytes.h"
#include "support/program_pools.h"
#include "support/report_output.h"
#include "support/screen_rows.h"
#include "support/scripted_console.h"
#include "tabletip/commands.h"
#include "tabletip/data.h"
#include "terminal/screen_buffer.h"
#include "toolkit/screen.h"

namespace {

using namespace std::string_literals;
using namespace tabletip;
using namespace testing_support;
using platform::ScreenBuffer;

// Colours that tell the two slots apart, background included.
const std::uint8_t normal = attribute(2, 1);     // slot 1
// Must agree with the define_colour call in SetUp, which takes the background before the
// foreground: slot 4 defined with 4, 14 is attribute(14, 4) here.
const std::uint8_t emphasis = attribute(14, 4);  // slot 4

// A tipper's name as the tables hold it, padded to 20.
std::string cut_name(const std::string& name) { return name + std::string(20 - name.size(), ' '); }

// The current table: every club on the place of its number.
void in_number_order() {
    // club_count is the count of the season in use at the moment of the call, 2 or 20 in these
    // tests. The season therefore has to be in place first; called earlier, this would fill the
    // places of whatever season was there before.
    for (std::size_t k = 1; k <= club_count; ++k) {
        current_places[k] = static_cast<std::uint8_t>(k);
    }
}

// One pool size with the results expected for it, written out by hand rather than computed, so
// that a mistake in the program's scoring cannot repeat itself in the expectation. The tests here
// use it directly, and as_program_pools turns it into the form the shared tests take.
struct Pool {
    const char* name;
    int tippers;
    int clubs;
    // In standings order, fewest points first. A tipper level with the one before him has blanks
    // for a rank, and the next rank counts him all the same: 1, 2, blank, 4.
    std::vector<std::string> standings;  // rows 2 on
    // The tipper whose page Page Up reaches from the leader. In the smallest pool he is the leader
    // himself.
    const char* last_in_standings;
    // Sorted by his predicted place, not by club. Each row gives that place, the club, its current
    // place and the points for the difference, as in place 1, Verein 11, now 11, 10 points.
    std::vector<std::string> last_tips;  // his tips page, rows 3 on, one per club
    // Six characters wide and written from column 27, so its last digit falls in column 32, under
    // the last digit of the points above it.
    const char* last_total;
};

// In the large pool each tipper's list starts with the club of his own number and wraps round, so
// tipper 11 has Verein 11 first and Verein 01 eleventh. Points are the distances between predicted
// and current place. Tipper t, shifted by s = t - 1, has 20 - s clubs that are s off and s clubs
// that are 20 - s off, 2 * s * (20 - s) in all: 38 for tipper 2, 200 for tipper 11. Shifts s and
// 20 - s give the same sum, which ties tippers 2 and 20, 3 and 19, and so on.
const std::vector<Pool>& pools() {
    static const std::vector<Pool> all = {
        {"1 tipper, 2 clubs",
         1,
         2,
         {" 1. Tipper 01               0"},
         "Tipper 01",
         {" 1  Verein 01             1    0", " 2  Verein 02             2    0"},
         "     0"},
        {"20 tippers, 20 clubs",
         20,
         20,
         {" 1. Tipper 01               0", " 2. Tipper 02              38",
          "    Tipper 20              38", " 4. Tipper 19              72",
          "    Tipper 03              72", " 6. Tipper 04             102",
          "    Tipper 18             102", " 8. Tipper 17             128",
          "    Tipper 05             128", "10. Tipper 06             150",
          "    Tipper 16             150", "12. Tipper 15             168",
          "    Tipper 07             168", "14. Tipper 08             182",
          "    Tipper 14             182", "16. Tipper 13             192",
          "    Tipper 09             192", "18. Tipper 10             198",
          "    Tipper 12             198", "20. Tipper 11             200"},
         "Tipper 11",
         {" 1  Verein 11            11   10", " 2  Verein 12            12   10",
          " 3  Verein 13            13   10", " 4  Verein 14            14   10",
          " 5  Verein 15            15   10", " 6  Verein 16            16   10",
          " 7  Verein 17            17   10", " 8  Verein 18            18   10",
          " 9  Verein 19            19   10", "10  Verein 20            20   10",
          "11  Verein 01             1   10", "12  Verein 02             2   10",
          "13  Verein 03             3   10", "14  Verein 04             4   10",
          "15  Verein 05             5   10", "16  Verein 06             6   10",
          "17  Verein 07             7   10", "18  Verein 08             8   10",
          "19  Verein 09             9   10", "20  Verein 10            10   10"},
         "   200"},
    };
    // The list is a function-local static, so references to its pools stay valid until the program
    // ends. The lambdas in as_program_pools depend on that.
    return all;
}

// Runs each screen test once per pool. The season is a member and thus in use before SetUp starts,
// which lets SetUp fill the current table for the right number of clubs.
class TablePoolSizes : public ::testing::TestWithParam<Pool> {
protected:
    void SetUp() override {
        toolkit::init_colours();
        // The two slots differ in foreground and in background. That way even a blank cell shows
        // which slot it was cleared or written in, which the row checks below rely on.
        toolkit::define_colour(toolkit::slot::normal, 1, 2);
        toolkit::define_colour(toolkit::slot::emphasis, 4, 14);
        toolkit::use_colour(toolkit::slot::normal);
        // Comes last among the members' and SetUp's steps that matter to it: the loop inside needs
        // the club count of the pool's season.
        in_number_order();
    }

    // Used by the tips page test. The entry screen test makes a console of its own for each move,
    // so that its scripts and frames do not mix.
    ScriptedConsole console_;
    // GetParam may be used in a member initialiser because GoogleTest sets the parameter before it
    // constructs the fixture.
    TableSeasonInUse season_{files.season, table_pool(GetParam().tippers, GetParam().clubs)};
};

// Checks the page of the last tipper in the standings cell by cell, from the name on row 1 to the
// blank rows under the total. With 20 clubs the rows run from 3 to 22 and the total stands on row
// 23; with 2 clubs it stands on row 5.
TEST_P(TablePoolSizes, TheTipsPageHasARowPerClubAndTheTotalUnderTheLast) {
    const Pool& pool = GetParam();
    // From the leader back to the last, then forward again to the leader.
    console_.type(keys::page_up + keys::page_down + keys::escape);
    show_tips();
    // One frame for each of the three keys: the leader's page, the page after Page Up, and the
    // page after Page Down. An arrow or page key is two bytes in the script but a single wait. The
    // assertion has to stop the test, since the frames are indexed next.
    ASSERT_EQ(console_.frames().size(), 3u);
    const ScreenBuffer& last = console_.frames()[1];
    // Turned to, the page is cleared in the colours of the help line.
    expect_row(last, 1, {{1, cut_name(pool.last_in_standings), normal}}, emphasis);
    // Heading and background share slot 4 here, so the row is in one colour from end to end.
    expect_row(last, 2, {{1, "Tip Verein               Pl. Punkte", emphasis}}, emphasis);
    // Row numbers are counted on from here through the tips, the total and the blank rows. A list
    // with a club too many or too few thus shifts the total as well and fails there.
    int row = 3;
    for (const std::string& line : pool.last_tips) {
        // The text itself is in slot 1, while the cells to the right of its end keep the slot 4
        // colour of the cleared page.
        expect_row(last, row++, {{1, line, normal}}, emphasis);
    }
    expect_row(last, row++, {{27, pool.last_total, emphasis}}, emphasis);
    // For 20 clubs this leaves row 24 alone; for 2 clubs it covers rows 6 to 24. Row 25 is not
    // compared.
    while (row <= 24) {
        expect_row(last, row++, {}, emphasis);
    }
    // Page Down on the last tipper must wrap to the leader. Comparing the name row with that of
    // the first frame is enough, as it tells whose page it is. In the pool with 1 tipper both keys
    // come back to the same page.
    EXPECT_EQ(console_.frames()[2].row_text(1), console_.frames()[0].row_text(1));
}

// The same moves are tried on both sizes, because the wrap at either end depends on the club
// count: Up from row 3 must reach row 4 with 2 clubs and row 22 with 20.
TEST_P(TablePoolSizes, TheEntryScreenHasARowPerClubAndWrapsAtItsEnds) {
    const Pool& pool = GetParam();
    // Clubs start on row 3, so club k is on row k + 2 and the last one on row 4 or row 22.
    const int last_row = pool.clubs + 2;
    struct Move {
        const char* name;
        std::string keys;
        int row;  // where the cursor then waits, in column 22
        // Two characters with the place on the right, as the screen shows it in columns 22 and 23.
        std::string last_place;
    };
    // The last club stands on the place of its own number, shown as blank and 2 in the small pool
    // and as 20 in the large one.
    const std::string place = (pool.clubs < 10 ? " " : "") + std::to_string(pool.clubs);
    // The moves run in this order on the same current table, which the screen changes for good.
    // The entry comes last for that reason: once the last club is on place 5, the untouched place
    // expected by the first three would no longer hold. A move added after it has to expect the 5.
    const Move moves[] = {
        {"opens on the first club", "", 3, place},
        {"Up from the first to the last", keys::up, last_row, place},
        {"Down from the last to the first", keys::up + keys::down, 3, place},
        {"an entry on the last goes on to the first", keys::up + "5" + keys::enter, 3, " 5"},
    };
    for (const Move& move : moves) {
        // Adds the move's name to any failure below, since the checks are the same for all of
        // them.
        SCOPED_TRACE(move.name);
        // A console per move starts with no frames, so back() below is the last screen of this
        // move. It is there to be read because the closing Escape is itself waited for, even when
        // the move has no keys.
        ScriptedConsole console;
        console.type(move.keys + keys::escape);
        enter_table();
        const ScreenBuffer& frame = console.frames().back();
        // Column 22 is the first column of the place, after the 20 characters of the name and a
        // blank.
        EXPECT_EQ(frame.cursor_screen_column(), 22);
        EXPECT_EQ(frame.cursor_screen_row(), move.row);
        // The last club on its row, with its place as entered, and no row after it.
        EXPECT_EQ(frame.text(1, last_row, 23),
                  "Verein " + two_digits(pool.clubs) + std::string(12, ' ') + move.last_place);
        // This is row 5 or row 23. A list still laid out for some fixed number of clubs would have
        // text here in the small pool.
        EXPECT_EQ(frame.row_text(last_row + 1), std::string(80, ' '));
    }
}

// Gives 1Tippers2Clubs and 20Tippers20Clubs. GoogleTest accepts letters, digits and underscores in
// the name of a parameterised test, so the readable name in Pool, with its blanks and comma,
// cannot serve. The names must also differ between pools, as duplicates are refused.
std::string pool_name(const Pool& pool) {
    return std::to_string(pool.tippers) + "Tippers" + std::to_string(pool.clubs) + "Clubs";
}

// The last argument replaces the running number GoogleTest would otherwise append, so a failing
// test shows the size of its pool in its name.
INSTANTIATE_TEST_SUITE_P(SmallestAndLargest, TablePoolSizes, ::testing::ValuesIn(pools()),
                         [](const auto& test) { return pool_name(test.param); });

// The tests both programs share (tests/pool_sizes_test.cpp), over these pools.
std::vector<ProgramPool> as_program_pools() {
    // Wraps each Pool with the table program's own calls and files, so that the shared tests can
    // run without knowing which program they drive. Commands and table access go in as functions;
    // what is expected goes in as values copied from the pool.
    std::vector<ProgramPool> all;
    // The loop variable has to stay a reference. The first lambda captures the pool it refers to
    // and is called long after this function has returned; a copy made per pass would be gone by
    // then.
    for (const Pool& pool : pools()) {
        all.push_back({
            pool_name(pool),
            [&pool]() -> std::shared_ptr<void> {
                // Puts the season in use and hands it back as a shared_ptr to void, which still
                // destroys the object with its real type. The caller can therefore hold on to the
                // season, and end its use, without knowing the type.
                return std::make_shared<TableSeasonInUse>(files.season,
                                                          table_pool(pool.tippers, pool.clubs));
            },
            in_number_order,
            [] {
                // The counts are read when the lambda is called, not when the list is built. The
                // list is built while GoogleTest registers its tests, before a pool's season is in
                // use, so values taken then would be those of another season.
                return std::vector<std::size_t>{tipper_count, club_count};
            },
            {static_cast<std::size_t>(pool.tippers), static_cast<std::size_t>(pool.clubs)},
            files.data,
            static_cast<std::size_t>(pool.clubs),
            save_table_file,
            load_table_file,
            [] { return int{current_places[club_count]}; },
            1,
            show_standings,
            pool.standings,
        });
    }
    return all;
}

// Registers the shared suite for this program. The Table prefix keeps these runs apart from those
// of other instantiations, and the test name is the one pool_name has put into the entry.
INSTANTIATE_TEST_SUITE_P(Table, PoolSizes, ::testing::ValuesIn(as_program_pools()),
                         [](const auto& test) { return test.param.name; });

// clang-format off
const std::string matrix_start =
    "\x1bU\x01\r\n"s +
    mode_reset + "\x1bP\x1b\x0f\x1bw\x01\x1bW\x01\x1b" "a\x01" "Spielstand Tabellentip\r\n"s +
    mode_reset + "\x1bM\x1b\x0f\x1b" "a\x00"s;
// Two details of these literals matter. The s suffix keeps the full length, since a plain literal
// turned into a string would end at the zero byte after the letter a. That letter is in a literal
// of its own because it is also a hexadecimal digit: joined to the escape before it, it would be
// read as part of that number. Compared with matrix_start, the title is preceded by nine blanks.
const std::string standings_start =
    "\x1bU\x01\r\n"s +
    mode_reset + "\x1bP\x1b\x0f\x1bw\x01\x1bW\x01\x1b" "a\x00" "         Spielstand Tabellentip\r\n"s +
    mode_reset;
// clang-format on
const std::string headings(36, ' ');

// The line between headings and clubs. Its first part, 8 blanks and 28 dashes, is as wide as the
// 36 blanks of headings. Each tipper then adds 6 characters, a crossing and five dashes, to match
// the bar and five characters of a heading cell, so the crossings stand under the bars. The line
// is 42 characters wide for 1 tipper and 156 for 20, without the line end.
std::string rule(int tippers) {
    return std::string(8, ' ') + times(28, "\xC4") + times(tippers, "\xC5\xC4\xC4\xC4\xC4\xC4") +
           "\r\n";
}

// The page up to the start of the table's heading row, one entry per line and without the CR LF,
// which page_lines has taken off. The date is the one page_written_by types, followed by the
// blanks the page pads it with. The final entry opens a row that the tipper headings continue, so
// the expected lines in the tests close it with their own row end.
const std::vector<std::string> page_start = {
    "<html><head>",
    "<title>Spielstand Tabellentips</title>",
    "<link rel=stylesheet type=\"text/css\" href=\"formate.css\">",
    "</HEAD>",
    "<BODY bgcolor=#000000 text=#FFFFFF link=#00D000 vlink=#00D000 alink=#00E000>",
    "<div align=center><p>",
    "<a href=\"butips.htm\">Ergebnistip</a>",
    " - <a href=\"tortip.htm\">Torsch&uuml;tzentip</a></p>",
    "<H2>Spielstand Tabellentip</H2>",
    "<p>Stand vom: 3.5.2001            </p></div>",
    "<table>",
    "<tr><td colspan=2></td>",
};
// Closes the table and repeats the two links from the top. The comparison covers the whole page,
// so these must be its last lines: anything written after them fails the test, as does a missing
// one.
const std::vector<std::string> page_end = {
    "</table>",
    "<div align=center><p>",
    "<a href=\"butips.htm\">Ergebnistip</a>",
    " - <a href=\"tortip.htm\">Torsch&uuml;tzentip</a></p></div>",
};

// For the printed reports and the web page, which go to files rather than to the screen. The two
// sizes are separate tests and not parameters, because the expected output of each is written out
// in full. There is no season in the fixture, so each test has to create its own before it fills
// the current table.
class TablePoolOutput : public ::testing::Test {
protected:
    // Every call prints into a fresh directory, so what comes back is the output of that one
    // report even when a test prints two in a row.
    static std::string printed(void (*report)()) { return printed_by(report); }
    // The command is run with Enter as the key that chose it and with the date typed in answer.
    // Its file is read back from D/HTML in a directory of its own and split into lines, and a line
    // without CR LF is reported as a failure.
    static std::vector<std::string> page() { return page_written_by(write_web_page, "tabtip.htm"); }
    // Puts the lines that depend on the pool between the fixed start and end, so a test spells out
    // the tipper headings and club rows and nothing else.
    static std::vector<std::string> with_page_frame(const std::vector<std::string>& lines) {
        std::vector<std::string> page = page_start;
        page.insert(page.end(), lines.begin(), lines.end());
        page.insert(page.end(), page_end.begin(), page_end.end());
        return page;
    }
};

// The one tipper predicts the table exactly as it stands, 1 for Verein 01 and 2 for Verein 02, so
// all points are 0. What remains to be checked is the layout with a single tipper column and two
// club rows, where a loop running to a fixed count would print too much.
TEST_F(TablePoolOutput, TheSmallestPoolPrintedAndAsAPage) {
    // Has to come before in_number_order, which goes by the club count of the season in use, and
    // has to live to the end of the test, because all three outputs are made from it.
    TableSeasonInUse season(files.season, table_pool(1, 2));
    in_number_order();
    // clang-format off
    EXPECT_EQ(printed(print_all),
              matrix_start +
              headings + "\xB3" " 1.  " + "\r\n" +
              headings + "\xB3" "T01  " + "\r\n" +
              headings + "\xB3" "  0  " + "\r\n" +
              rule(1) +
              row(" 1. Verein 01               ", cell(" 1", "  0")) +
              row(" 2. Verein 02               ", cell(" 2", "  0")));
    // The single line after the title has the same parts as the screen's: rank, name and points.
    // It starts further to the right, and it ends the output, with nothing after its CR LF.
    EXPECT_EQ(printed(print_standings), standings_start + "         1. Tipper 01              0\r\n");
    // Ranks and points of the tipper are written without padding in his heading cell, whereas the
    // club's rank and name keep the blanks of the tables. In a club cell the bold number is the
    // predicted place and the one in brackets the points for it.
    EXPECT_EQ(page(), with_page_frame({
        "<th align=center>1.<br>T01<br>0</th>",
        "</tr>",
        "<tr><td> 1.</td><td>Verein 01           </td><td><b>1</b> (0)</td></tr>",
        "<tr><td> 2.</td><td>Verein 02           </td><td><b>2</b> (0)</td></tr>",
    }));
    // clang-format on
}

// Checks the full width of 20 tipper columns and 20 club rows. To verify a cell, take tipper 2 and
// Verein 01: he has it on place 20, it stands on place 1, which makes 19 points. His other 19
// clubs are one place off each, so his column adds up to 19 + 19 = 38, the total in its heading.
TEST_F(TablePoolOutput, TheLargestPoolPrintedAndAsAPage) {
    TableSeasonInUse season(files.season, table_pool(20, 20));
    // With each club on the place of its number, the points in a row are simply the distance
    // between the predicted place and the row number. In the row of Verein 20, tipper 20 has the
    // club on place 1 and gets 19.
    in_number_order();
    // Standings order: tippers 1, 2, 20, 19, 3, 4, 18, 17 ... 12, 11.
    // clang-format off
    EXPECT_EQ(printed(print_all),
              matrix_start +
              headings + "\xB3" " 1.  " "\xB3" " 2.  " "      " "\xB3" " 4.  " "      " "\xB3" " 6.  " "      " "\xB3" " 8.  " "      " "\xB3" "10.  " "      " "\xB3" "12.  " "      " "\xB3" "14.  " "      " "\xB3" "16.  " "      " "\xB3" "18.  " "      " "\xB3" "20.  " + "\r\n" +
              headings + "\xB3" "T01  " "\xB3" "T02  " "\xB3" "T20  " "\xB3" "T19  " "\xB3" "T03  " "\xB3" "T04  " "\xB3" "T18  " "\xB3" "T17  " "\xB3" "T05  " "\xB3" "T06  " "\xB3" "T16  " "\xB3" "T15  " "\xB3" "T07  " "\xB3" "T08  " "\xB3" "T14  " "\xB3" "T13  " "\xB3" "T09  " "\xB3" "T10  " "\xB3" "T12  " "\xB3" "T11  " + "\r\n" +
              headings + "\xB3" "  0  " "\xB3" " 38  " "\xB3" " 38  " "\xB3" " 72  " "\xB3" " 72  " "\xB3" "102  " "\xB3" "102  " "\xB3" "128  " "\xB3" "128  " "\xB3" "150  " "\xB3" "150  " "\xB3" "168  " "\xB3" "168  " "\xB3" "182  " "\xB3" "182  " "\xB3" "192  " "\xB3" "192  " "\xB3" "198  " "\xB3" "198  " "\xB3" "200  " + "\r\n" +
              rule(20) +
              row(" 1. Verein 01               ", cell(" 1", "  0") + cell("20", " 19") + cell(" 2", "  1") + cell(" 3", "  2") + cell("19", " 18") + cell("18", " 17") + cell(" 4", "  3") + cell(" 5", "  4") + cell("17", " 16") + cell("16", " 15") + cell(" 6", "  5") + cell(" 7", "  6") + cell("15", " 14") + cell("14", " 13") + cell(" 8", "  7") + cell(" 9", "  8") + cell("13", " 12") + cell("12", " 11") + cell("10", "  9") + cell("11", " 10")) +
              row(" 2. Verein 02               ", cell(" 2", "  0") + cell(" 1", "  1") + cell(" 3", "  1") + cell(" 4", "  2") + cell("20", " 18") + cell("19", " 17") + cell(" 5", "  3") + cell(" 6", "  4") + cell("18", " 16") + cell("17", " 15") + cell(" 7", "  5") + cell(" 8", "  6") + cell("16", " 14") + cell("15", " 13") + cell(" 9", "  7") + cell("10", "  8") + cell("14", " 12") + cell("13", " 11") + cell("11", "  9") + cell("12", " 10")) +
              row(" 3. Verein 03               ", cell(" 3", "  0") + cell(" 2", "  1") + cell(" 4", "  1") + cell(" 5", "  2") + cell(" 1", "  2") + cell("20", " 17") + cell(" 6", "  3") + cell(" 7", "  4") + cell("19", " 16") + cell("18", " 15") + cell(" 8", "  5") + cell(" 9", "  6") + cell("17", " 14") + cell("16", " 13") + cell("10", "  7") + cell("11", "  8") + cell("15", " 12") + cell("14", " 11") + cell("12", "  9") + cell("13", " 10")) +
              row(" 4. Verein 04               ", cell(" 4", "  0") + cell(" 3", "  1") + cell(" 5", "  1") + cell(" 6", "  2") + cell(" 2", "  2") + cell(" 1", "  3") + cell(" 7", "  3") + cell(" 8", "  4") + cell("20", " 16") + cell("19", " 15") + cell(" 9", "  5") + cell("10", "  6") + cell("18", " 14") + cell("17", " 13") + cell("11", "  7") + cell("12", "  8") + cell("16", " 12") + cell("15", " 11") + cell("13", "  9") + cell("14", " 10")) +
              row(" 5. Verein 05               ", cell(" 5", "  0") + cell(" 4", "  1") + cell(" 6", "  1") + cell(" 7", "  2") + cell(" 3", "  2") + cell(" 2", "  3") + cell(" 8", "  3") + cell(" 9", "  4") + cell(" 1", "  4") + cell("20", " 15") + cell("10", "  5") + cell("11", "  6") + cell("19", " 14") + cell("18", " 13") + cell("12", "  7") + cell("13", "  8") + cell("17", " 12") + cell("16", " 11") + cell("14", "  9") + cell("15", " 10")) +
              row(" 6. Verein 06               ", cell(" 6", "  0") + cell(" 5", "  1") + cell(" 7", "  1") + cell(" 8", "  2") + cell(" 4", "  2") + cell(" 3", "  3") + cell(" 9", "  3") + cell("10", "  4") + cell(" 2", "  4") + cell(" 1", "  5") + cell("11", "  5") + cell("12", "  6") + cell("20", " 14") + cell("19", " 13") + cell("13", "  7") + cell("14", "  8") + cell("18", " 12") + cell("17", " 11") + cell("15", "  9") + cell("16", " 10")) +
              row(" 7. Verein 07               ", cell(" 7", "  0") + cell(" 6", "  1") + cell(" 8", "  1") + cell(" 9", "  2") + cell(" 5", "  2") + cell(" 4", "  3") + cell("10", "  3") + cell("11", "  4") + cell(" 3", "  4") + cell(" 2", "  5") + cell("12", "  5") + cell("13", "  6") + cell(" 1", "  6") + cell("20", " 13") + cell("14", "  7") + cell("15", "  8") + cell("19", " 12") + cell("18", " 11") + cell("16", "  9") + cell("17", " 10")) +
              row(" 8. Verein 08               ", cell(" 8", "  0") + cell(" 7", "  1") + cell(" 9", "  1") + cell("10", "  2") + cell(" 6", "  2") + cell(" 5", "  3") + cell("11", "  3") + cell("12", "  4") + cell(" 4", "  4") + cell(" 3", "  5") + cell("13", "  5") + cell("14", "  6") + cell(" 2", "  6") + cell(" 1", "  7") + cell("15", "  7") + cell("16", "  8") + cell("20", " 12") + cell("19", " 11") + cell("17", "  9") + cell("18", " 10")) +
              row(" 9. Verein 09               ", cell(" 9", "  0") + cell(" 8", "  1") + cell("10", "  1") + cell("11", "  2") + cell(" 7", "  2") + cell(" 6", "  3") + cell("12", "  3") + cell("13", "  4") + cell(" 5", "  4") + cell(" 4", "  5") + cell("14", "  5") + cell("15", "  6") + cell(" 3", "  6") + cell(" 2", "  7") + cell("16", "  7") + cell("17", "  8") + cell(" 1", "  8") + cell("20", " 11") + cell("18", "  9") + cell("19", " 10")) +
              row("10. Verein 10               ", cell("10", "  0") + cell(" 9", "  1") + cell("11", "  1") + cell("12", "  2") + cell(" 8", "  2") + cell(" 7", "  3") + cell("13", "  3") + cell("14", "  4") + cell(" 6", "  4") + cell(" 5", "  5") + cell("15", "  5") + cell("16", "  6") + cell(" 4", "  6") + cell(" 3", "  7") + cell("17", "  7") + cell("18", "  8") + cell(" 2", "  8") + cell(" 1", "  9") + cell("19", "  9") + cell("20", " 10")) +
              row("11. Verein 11               ", cell("11", "  0") + cell("10", "  1") + cell("12", "  1") + cell("13", "  2") + cell(" 9", "  2") + cell(" 8", "  3") + cell("14", "  3") + cell("15", "  4") + cell(" 7", "  4") + cell(" 6", "  5") + cell("16", "  5") + cell("17", "  6") + cell(" 5", "  6") + cell(" 4", "  7") + cell("18", "  7") + cell("19", "  8") + cell(" 3", "  8") + cell(" 2", "  9") + cell("20", "  9") + cell(" 1", " 10")) +
              row("12. Verein 12               ", cell("12", "  0") + cell("11", "  1") + cell("13", "  1") + cell("14", "  2") + cell("10", "  2") + cell(" 9", "  3") + cell("15", "  3") + cell("16", "  4") + cell(" 8", "  4") + cell(" 7", "  5") + cell("17", "  5") + cell("18", "  6") + cell(" 6", "  6") + cell(" 5", "  7") + cell("19", "  7") + cell("20", "  8") + cell(" 4", "  8") + cell(" 3", "  9") + cell(" 1", " 11") + cell(" 2", " 10")) +
              row("13. Verein 13               ", cell("13", "  0") + cell("12", "  1") + cell("14", "  1") + cell("15", "  2") + cell("11", "  2") + cell("10", "  3") + cell("16", "  3") + cell("17", "  4") + cell(" 9", "  4") + cell(" 8", "  5") + cell("18", "  5") + cell("19", "  6") + cell(" 7", "  6") + cell(" 6", "  7") + cell("20", "  7") + cell(" 1", " 12") + cell(" 5", "  8") + cell(" 4", "  9") + cell(" 2", " 11") + cell(" 3", " 10")) +
              row("14. Verein 14               ", cell("14", "  0") + cell("13", "  1") + cell("15", "  1") + cell("16", "  2") + cell("12", "  2") + cell("11", "  3") + cell("17", "  3") + cell("18", "  4") + cell("10", "  4") + cell(" 9", "  5") + cell("19", "  5") + cell("20", "  6") + cell(" 8", "  6") + cell(" 7", "  7") + cell(" 1", " 13") + cell(" 2", " 12") + cell(" 6", "  8") + cell(" 5", "  9") + cell(" 3", " 11") + cell(" 4", " 10")) +
              row("15. Verein 15               ", cell("15", "  0") + cell("14", "  1") + cell("16", "  1") + cell("17", "  2") + cell("13", "  2") + cell("12", "  3") + cell("18", "  3") + cell("19", "  4") + cell("11", "  4") + cell("10", "  5") + cell("20", "  5") + cell(" 1", " 14") + cell(" 9", "  6") + cell(" 8", "  7") + cell(" 2", " 13") + cell(" 3", " 12") + cell(" 7", "  8") + cell(" 6", "  9") + cell(" 4", " 11") + cell(" 5", " 10")) +
              row("16. Verein 16               ", cell("16", "  0") + cell("15", "  1") + cell("17", "  1") + cell("18", "  2") + cell("14", "  2") + cell("13", "  3") + cell("19", "  3") + cell("20", "  4") + cell("12", "  4") + cell("11", "  5") + cell(" 1", " 15") + cell(" 2", " 14") + cell("10", "  6") + cell(" 9", "  7") + cell(" 3", " 13") + cell(" 4", " 12") + cell(" 8", "  8") + cell(" 7", "  9") + cell(" 5", " 11") + cell(" 6", " 10")) +
              row("17. Verein 17               ", cell("17", "  0") + cell("16", "  1") + cell("18", "  1") + cell("19", "  2") + cell("15", "  2") + cell("14", "  3") + cell("20", "  3") + cell(" 1", " 16") + cell("13", "  4") + cell("12", "  5") + cell(" 2", " 15") + cell(" 3", " 14") + cell("11", "  6") + cell("10", "  7") + cell(" 4", " 13") + cell(" 5", " 12") + cell(" 9", "  8") + cell(" 8", "  9") + cell(" 6", " 11") + cell(" 7", " 10")) +
              row("18. Verein 18               ", cell("18", "  0") + cell("17", "  1") + cell("19", "  1") + cell("20", "  2") + cell("16", "  2") + cell("15", "  3") + cell(" 1", " 17") + cell(" 2", " 16") + cell("14", "  4") + cell("13", "  5") + cell(" 3", " 15") + cell(" 4", " 14") + cell("12", "  6") + cell("11", "  7") + cell(" 5", " 13") + cell(" 6", " 12") + cell("10", "  8") + cell(" 9", "  9") + cell(" 7", " 11") + cell(" 8", " 10")) +
              row("19. Verein 19               ", cell("19", "  0") + cell("18", "  1") + cell("20", "  1") + cell(" 1", " 18") + cell("17", "  2") + cell("16", "  3") + cell(" 2", " 17") + cell(" 3", " 16") + cell("15", "  4") + cell("14", "  5") + cell(" 4", " 15") + cell(" 5", " 14") + cell("13", "  6") + cell("12", "  7") + cell(" 6", " 13") + cell(" 7", " 12") + cell("11", "  8") + cell("10", "  9") + cell(" 8", " 11") + cell(" 9", " 10")) +
              row("20. Verein 20               ", cell("20", "  0") + cell("19", "  1") + cell(" 1", " 19") + cell(" 2", " 18") + cell("18", "  2") + cell("17", "  3") + cell(" 3", " 17") + cell(" 4", " 16") + cell("16", "  4") + cell("15", "  5") + cell(" 5", " 15") + cell(" 6", " 14") + cell("14", "  6") + cell("13", "  7") + cell(" 7", " 13") + cell(" 8", " 12") + cell("12", "  8") + cell("11", "  9") + cell(" 9", " 11") + cell("10", " 10")));
    // The tippers come in the same order as the matrix columns. Order within a tie is not by
    // number: 2 stands before 20, but 19 before 3, and it goes on alternating down to 10 before
    // 12. The lists on screen, paper and page all show it, so a change to the sorting shows up in
    // each of them.
    EXPECT_EQ(printed(print_standings), standings_start +
              "         1. Tipper 01              0\r\n" +
              "         2. Tipper 02             38\r\n" +
              "            Tipper 20             38\r\n" +
              "         4. Tipper 19             72\r\n" +
              "            Tipper 03             72\r\n" +
              "         6. Tipper 04            102\r\n" +
              "            Tipper 18            102\r\n" +
              "         8. Tipper 17            128\r\n" +
              "            Tipper 05            128\r\n" +
              "        10. Tipper 06            150\r\n" +
              "            Tipper 16            150\r\n" +
              "        12. Tipper 15            168\r\n" +
              "            Tipper 07            168\r\n" +
              "        14. Tipper 08            182\r\n" +
              "            Tipper 14            182\r\n" +
              "        16. Tipper 13            192\r\n" +
              "            Tipper 09            192\r\n" +
              "        18. Tipper 10            198\r\n" +
              "            Tipper 12            198\r\n" +
              "        20. Tipper 11            200\r\n");
    // A tied tipper's cell starts directly with the line break, his rank left out, so the short
    // names still line up: 2. for T02, nothing for T20, then 4. for T19. Each club is one long
    // line of 20 cells in the order of these headings, and its numbers must equal those of the
    // printed matrix above.
    EXPECT_EQ(page(), with_page_frame({
        "<th align=center>1.<br>T01<br>0</th>",
        "<th align=center>2.<br>T02<br>38</th>",
        "<th align=center><br>T20<br>38</th>",
        "<th align=center>4.<br>T19<br>72</th>",
        "<th align=center><br>T03<br>72</th>",
        "<th align=center>6.<br>T04<br>102</th>",
        "<th align=center><br>T18<br>102</th>",
        "<th align=center>8.<br>T17<br>128</th>",
        "<th align=center><br>T05<br>128</th>",
        "<th align=center>10.<br>T06<br>150</th>",
        "<th align=center><br>T16<br>150</th>",
        "<th align=center>12.<br>T15<br>168</th>",
        "<th align=center><br>T07<br>168</th>",
        "<th align=center>14.<br>T08<br>182</th>",
        "<th align=center><br>T14<br>182</th>",
        "<th align=center>16.<br>T13<br>192</th>",
        "<th align=center><br>T09<br>192</th>",
        "<th align=center>18.<br>T10<br>198</th>",
        "<th align=center><br>T12<br>198</th>",
        "<th align=center>20.<br>T11<br>200</th>",
        "</tr>",
        "<tr><td> 1.</td><td>Verein 01           </td><td><b>1</b> (0)</td><td><b>20</b> (19)</td><td><b>2</b> (1)</td><td><b>3</b> (2)</td><td><b>19</b> (18)</td><td><b>18</b> (17)</td><td><b>4</b> (3)</td><td><b>5</b> (4)</td><td><b>17</b> (16)</td><td><b>16</b> (15)</td><td><b>6</b> (5)</td><td><b>7</b> (6)</td><td><b>15</b> (14)</td><td><b>14</b> (13)</td><td><b>8</b> (7)</td><td><b>9</b> (8)</td><td><b>13</b> (12)</td><td><b>12</b> (11)</td><td><b>10</b> (9)</td><td><b>11</b> (10)</td></tr>",
        "<tr><td> 2.</td><td>Verein 02           </td><td><b>2</b> (0)</td><td><b>1</b> (1)</td><td><b>3</b> (1)</td><td><b>4</b> (2)</td><td><b>20</b> (18)</td><td><b>19</b> (17)</td><td><b>5</b> (3)</td><td><b>6</b> (4)</td><td><b>18</b> (16)</td><td><b>17</b> (15)</td><td><b>7</b> (5)</td><td><b>8</b> (6)</td><td><b>16</b> (14)</td><td><b>15</b> (13)</td><td><b>9</b> (7)</td><td><b>10</b> (8)</td><td><b>14</b> (12)</td><td><b>13</b> (11)</td><td><b>11</b> (9)</td><td><b>12</b> (10)</td></tr>",
        "<tr><td> 3.</td><td>Verein 03           </td><td><b>3</b> (0)</td><td><b>2</b> (1)</td><td><b>4</b> (1)</td><td><b>5</b> (2)</td><td><b>1</b> (2)</td><td><b>20</b> (17)</td><td><b>6</b> (3)</td><td><b>7</b> (4)</td><td><b>19</b> (16)</td><td><b>18</b> (15)</td><td><b>8</b> (5)</td><td><b>9</b> (6)</td><td><b>17</b> (14)</td><td><b>16</b> (13)</td><td><b>10</b> (7)</td><td><b>11</b> (8)</td><td><b>15</b> (12)</td><td><b>14</b> (11)</td><td><b>12</b> (9)</td><td><b>13</b> (10)</td></tr>",
        "<tr><td> 4.</td><td>Verein 04           </td><td><b>4</b> (0)</td><td><b>3</b> (1)</td><td><b>5</b> (1)</td><td><b>6</b> (2)</td><td><b>2</b> (2)</td><td><b>1</b> (3)</td><td><b>7</b> (3)</td><td><b>8</b> (4)</td><td><b>20</b> (16)</td><td><b>19</b> (15)</td><td><b>9</b> (5)</td><td><b>10</b> (6)</td><td><b>18</b> (14)</td><td><b>17</b> (13)</td><td><b>11</b> (7)</td><td><b>12</b> (8)</td><td><b>16</b> (12)</td><td><b>15</b> (11)</td><td><b>13</b> (9)</td><td><b>14</b> (10)</td></tr>",
        "<tr><td> 5.</td><td>Verein 05           </td><td><b>5</b> (0)</td><td><b>4</b> (1)</td><td><b>6</b> (1)</td><td><b>7</b> (2)</td><td><b>3</b> (2)</td><td><b>2</b> (3)</td><td><b>8</b> (3)</td><td><b>9</b> (4)</td><td><b>1</b> (4)</td><td><b>20</b> (15)</td><td><b>10</b> (5)</td><td><b>11</b> (6)</td><td><b>19</b> (14)</td><td><b>18</b> (13)</td><td><b>12</b> (7)</td><td><b>13</b> (8)</td><td><b>17</b> (12)</td><td><b>16</b> (11)</td><td><b>14</b> (9)</td><td><b>15</b> (10)</td></tr>",
        "<tr><td> 6.</td><td>Verein 06           </td><td><b>6</b> (0)</td><td><b>5</b> (1)</td><td><b>7</b> (1)</td><td><b>8</b> (2)</td><td><b>4</b> (2)</td><td><b>3</b> (3)</td><td><b>9</b> (3)</td><td><b>10</b> (4)</td><td><b>2</b> (4)</td><td><b>1</b> (5)</td><td><b>11</b> (5)</td><td><b>12</b> (6)</td><td><b>20</b> (14)</td><td><b>19</b> (13)</td><td><b>13</b> (7)</td><td><b>14</b> (8)</td><td><b>18</b> (12)</td><td><b>17</b> (11)</td><td><b>15</b> (9)</td><td><b>16</b> (10)</td></tr>",
        "<tr><td> 7.</td><td>Verein 07           </td><td><b>7</b> (0)</td><td><b>6</b> (1)</td><td><b>8</b> (1)</td><td><b>9</b> (2)</td><td><b>5</b> (2)</td><td><b>4</b> (3)</td><td><b>10</b> (3)</td><td><b>11</b> (4)</td><td><b>3</b> (4)</td><td><b>2</b> (5)</td><td><b>12</b> (5)</td><td><b>13</b> (6)</td><td><b>1</b> (6)</td><td><b>20</b> (13)</td><td><b>14</b> (7)</td><td><b>15</b> (8)</td><td><b>19</b> (12)</td><td><b>18</b> (11)</td><td><b>16</b> (9)</td><td><b>17</b> (10)</td></tr>",
        "<tr><td> 8.</td><td>Verein 08           </td><td><b>8</b> (0)</td><td><b>7</b> (1)</td><td><b>9</b> (1)</td><td><b>10</b> (2)</td><td><b>6</b> (2)</td><td><b>5</b> (3)</td><td><b>11</b> (3)</td><td><b>12</b> (4)</td><td><b>4</b> (4)</td><td><b>3</b> (5)</td><td><b>13</b> (5)</td><td><b>14</b> (6)</td><td><b>2</b> (6)</td><td><b>1</b> (7)</td><td><b>15</b> (7)</td><td><b>16</b> (8)</td><td><b>20</b> (12)</td><td><b>19</b> (11)</td><td><b>17</b> (9)</td><td><b>18</b> (10)</td></tr>",
        "<tr><td> 9.</td><td>Verein 09           </td><td><b>9</b> (0)</td><td><b>8</b> (1)</td><td><b>10</b> (1)</td><td><b>11</b> (2)</td><td><b>7</b> (2)</td><td><b>6</b> (3)</td><td><b>12</b> (3)</td><td><b>13</b> (4)</td><td><b>5</b> (4)</td><td><b>4</b> (5)</td><td><b>14</b> (5)</td><td><b>15</b> (6)</td><td><b>3</b> (6)</td><td><b>2</b> (7)</td><td><b>16</b> (7)</td><td><b>17</b> (8)</td><td><b>1</b> (8)</td><td><b>20</b> (11)</td><td><b>18</b> (9)</td><td><b>19</b> (10)</td></tr>",
        "<tr><td>10.</td><td>Verein 10           </td><td><b>10</b> (0)</td><td><b>9</b> (1)</td><td><b>11</b> (1)</td><td><b>12</b> (2)</td><td><b>8</b> (2)</td><td><b>7</b> (3)</td><td><b>13</b> (3)</td><td><b>14</b> (4)</td><td><b>6</b> (4)</td><td><b>5</b> (5)</td><td><b>15</b> (5)</td><td><b>16</b> (6)</td><td><b>4</b> (6)</td><td><b>3</b> (7)</td><td><b>17</b> (7)</td><td><b>18</b> (8)</td><td><b>2</b> (8)</td><td><b>1</b> (9)</td><td><b>19</b> (9)</td><td><b>20</b> (10)</td></tr>",
        "<tr><td>11.</td><td>Verein 11           </td><td><b>11</b> (0)</td><td><b>10</b> (1)</td><td><b>12</b> (1)</td><td><b>13</b> (2)</td><td><b>9</b> (2)</td><td><b>8</b> (3)</td><td><b>14</b> (3)</td><td><b>15</b> (4)</td><td><b>7</b> (4)</td><td><b>6</b> (5)</td><td><b>16</b> (5)</td><td><b>17</b> (6)</td><td><b>5</b> (6)</td><td><b>4</b> (7)</td><td><b>18</b> (7)</td><td><b>19</b> (8)</td><td><b>3</b> (8)</td><td><b>2</b> (9)</td><td><b>20</b> (9)</td><td><b>1</b> (10)</td></tr>",
        "<tr><td>12.</td><td>Verein 12           </td><td><b>12</b> (0)</td><td><b>11</b> (1)</td><td><b>13</b> (1)</td><td><b>14</b> (2)</td><td><b>10</b> (2)</td><td><b>9</b> (3)</td><td><b>15</b> (3)</td><td><b>16</b> (4)</td><td><b>8</b> (4)</td><td><b>7</b> (5)</td><td><b>17</b> (5)</td><td><b>18</b> (6)</td><td><b>6</b> (6)</td><td><b>5</b> (7)</td><td><b>19</b> (7)</td><td><b>20</b> (8)</td><td><b>4</b> (8)</td><td><b>3</b> (9)</td><td><b>1</b> (11)</td><td><b>2</b> (10)</td></tr>",
        "<tr><td>13.</td><td>Verein 13           </td><td><b>13</b> (0)</td><td><b>12</b> (1)</td><td><b>14</b> (1)</td><td><b>15</b> (2)</td><td><b>11</b> (2)</td><td><b>10</b> (3)</td><td><b>16</b> (3)</td><td><b>17</b> (4)</td><td><b>9</b> (4)</td><td><b>8</b> (5)</td><td><b>18</b> (5)</td><td><b>19</b> (6)</td><td><b>7</b> (6)</td><td><b>6</b> (7)</td><td><b>20</b> (7)</td><td><b>1</b> (12)</td><td><b>5</b> (8)</td><td><b>4</b> (9)</td><td><b>2</b> (11)</td><td><b>3</b> (10)</td></tr>",
        "<tr><td>14.</td><td>Verein 14           </td><td><b>14</b> (0)</td><td><b>13</b> (1)</td><td><b>15</b> (1)</td><td><b>16</b> (2)</td><td><b>12</b> (2)</td><td><b>11</b> (3)</td><td><b>17</b> (3)</td><td><b>18</b> (4)</td><td><b>10</b> (4)</td><td><b>9</b> (5)</td><td><b>19</b> (5)</td><td><b>20</b> (6)</td><td><b>8</b> (6)</td><td><b>7</b> (7)</td><td><b>1</b> (13)</td><td><b>2</b> (12)</td><td><b>6</b> (8)</td><td><b>5</b> (9)</td><td><b>3</b> (11)</td><td><b>4</b> (10)</td></tr>",
        "<tr><td>15.</td><td>Verein 15           </td><td><b>15</b> (0)</td><td><b>14</b> (1)</td><td><b>16</b> (1)</td><td><b>17</b> (2)</td><td><b>13</b> (2)</td><td><b>12</b> (3)</td><td><b>18</b> (3)</td><td><b>19</b> (4)</td><td><b>11</b> (4)</td><td><b>10</b> (5)</td><td><b>20</b> (5)</td><td><b>1</b> (14)</td><td><b>9</b> (6)</td><td><b>8</b> (7)</td><td><b>2</b> (13)</td><td><b>3</b> (12)</td><td><b>7</b> (8)</td><td><b>6</b> (9)</td><td><b>4</b> (11)</td><td><b>5</b> (10)</td></tr>",
        "<tr><td>16.</td><td>Verein 16           </td><td><b>16</b> (0)</td><td><b>15</b> (1)</td><td><b>17</b> (1)</td><td><b>18</b> (2)</td><td><b>14</b> (2)</td><td><b>13</b> (3)</td><td><b>19</b> (3)</td><td><b>20</b> (4)</td><td><b>12</b> (4)</td><td><b>11</b> (5)</td><td><b>1</b> (15)</td><td><b>2</b> (14)</td><td><b>10</b> (6)</td><td><b>9</b> (7)</td><td><b>3</b> (13)</td><td><b>4</b> (12)</td><td><b>8</b> (8)</td><td><b>7</b> (9)</td><td><b>5</b> (11)</td><td><b>6</b> (10)</td></tr>",
        "<tr><td>17.</td><td>Verein 17           </td><td><b>17</b> (0)</td><td><b>16</b> (1)</td><td><b>18</b> (1)</td><td><b>19</b> (2)</td><td><b>15</b> (2)</td><td><b>14</b> (3)</td><td><b>20</b> (3)</td><td><b>1</b> (16)</td><td><b>13</b> (4)</td><td><b>12</b> (5)</td><td><b>2</b> (15)</td><td><b>3</b> (14)</td><td><b>11</b> (6)</td><td><b>10</b> (7)</td><td><b>4</b> (13)</td><td><b>5</b> (12)</td><td><b>9</b> (8)</td><td><b>8</b> (9)</td><td><b>6</b> (11)</td><td><b>7</b> (10)</td></tr>",
        "<tr><td>18.</td><td>Verein 18           </td><td><b>18</b> (0)</td><td><b>17</b> (1)</td><td><b>19</b> (1)</td><td><b>20</b> (2)</td><td><b>16</b> (2)</td><td><b>15</b> (3)</td><td><b>1</b> (17)</td><td><b>2</b> (16)</td><td><b>14</b> (4)</td><td><b>13</b> (5)</td><td><b>3</b> (15)</td><td><b>4</b> (14)</td><td><b>12</b> (6)</td><td><b>11</b> (7)</td><td><b>5</b> (13)</td><td><b>6</b> (12)</td><td><b>10</b> (8)</td><td><b>9</b> (9)</td><td><b>7</b> (11)</td><td><b>8</b> (10)</td></tr>",
        "<tr><td>19.</td><td>Verein 19           </td><td><b>19</b> (0)</td><td><b>18</b> (1)</td><td><b>20</b> (1)</td><td><b>1</b> (18)</td><td><b>17</b> (2)</td><td><b>16</b> (3)</td><td><b>2</b> (17)</td><td><b>3</b> (16)</td><td><b>15</b> (4)</td><td><b>14</b> (5)</td><td><b>4</b> (15)</td><td><b>5</b> (14)</td><td><b>13</b> (6)</td><td><b>12</b> (7)</td><td><b>6</b> (13)</td><td><b>7</b> (12)</td><td><b>11</b> (8)</td><td><b>10</b> (9)</td><td><b>8</b> (11)</td><td><b>9</b> (10)</td></tr>",
        "<tr><td>20.</td><td>Verein 20           </td><td><b>20</b> (0)</td><td><b>19</b> (1)</td><td><b>1</b> (19)</td><td><b>2</b> (18)</td><td><b>18</b> (2)</td><td><b>17</b> (3)</td><td><b>3</b> (17)</td><td><b>4</b> (16)</td><td><b>16</b> (4)</td><td><b>15</b> (5)</td><td><b>5</b> (15)</td><td><b>6</b> (14)</td><td><b>14</b> (6)</td><td><b>13</b> (7)</td><td><b>7</b> (13)</td><td><b>8</b> (12)</td><td><b>12</b> (8)</td><td><b>11</b> (9)</td><td><b>9</b> (11)</td><td><b>10</b> (10)</td></tr>",
    }));
    // clang-format on
}

}  // namespace
