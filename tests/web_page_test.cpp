/*
 * Runs the two commands that write the HTML standings pages and compares the result with the
 * expected text, line by line. A test sets up season data in global arrays, puts the menu's last
 * key into the toolkit's key state, queues the keystrokes for the date, calls the command and
 * reads the page back from D/HTML. Paths are relative, so a SiteDirectory has to exist before a
 * page is written or read. The conversion to entities and the date field are also tested on their
 * own, and behaviour common to both programs is tested once per program through a parameterized
 * suite.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "common/classic_page.h"
#include "runtime/run_time_error.h"
#include "scorertip/commands.h"
#include "scorertip/data.h"
#include "support/report_output.h"
#include "support/scripted_console.h"
#include "support/tied_scorer_pool.h"
#include "support/working_directory.h"
#include "tabletip/commands.h"
#include "tabletip/data.h"
#include "toolkit/screen.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing_support::attribute;
using testing_support::page_lines;
using testing_support::ScriptedConsole;
namespace keys = testing_support::keys;

// A fresh working directory, with the site's directory D/HTML in it unless told otherwise.
class SiteDirectory : public testing_support::WorkingDirectory {
public:
    // The base is constructed first, so the relative path D/HTML is created inside the fresh
    // working directory. Passing false leaves that directory empty, for the case where the site is
    // missing.
    explicit SiteDirectory(bool with_site = true) : WorkingDirectory("web-page") {
        if (with_site) {
            fs::create_directories("D/HTML");
        }
    }

    // Static and relative to the current directory, so both helpers depend on a living
    // SiteDirectory without taking one.
    static std::string page(const std::string& name) { return read("D/HTML/" + name); }
    static void put_page(const std::string& name, const std::string& bytes) {
        write("D/HTML/" + name, bytes);
    }
    // Every name in the working directory and below, relative to it.
    static std::set<std::string> entries() {
        // A set makes the comparison independent of the order in which the file system lists
        // names. Directories count as entries too, so a bare site already yields "D" and "D/HTML".
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(".")) {
            // The iterator starts at ".", so its paths begin with "./"; this strips that prefix,
            // and "./D/HTML" becomes "D/HTML".
            names.insert(entry.path().lexically_relative(".").string());
        }
        return names;
    }
};

// A wrong count is reported but does not stop the comparison, which runs to the end of the shorter
// list. A page that lacks a line therefore also shows the first place where it departs from the
// expected text.
void expect_lines(const std::vector<std::string>& actual,
                  const std::vector<std::string>& expected) {
    EXPECT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
        EXPECT_EQ(actual[i], expected[i]) << "line " << i + 1;
    }
}

// Adds the same line count times at the end; count must not be negative, as the cast would turn it
// into a huge size.
void append(std::vector<std::string>& lines, int count, const std::string& line) {
    lines.insert(lines.end(), static_cast<std::size_t>(count), line);
}

std::string repeated(const std::string& piece, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) {
        result += piece;
    }
    return result;
}

// As the main menu leaves the key state: Enter, or the hotkey letter that chose the item.
void chosen_with(char key) {
    // The page commands take no argument, so these globals are how a test hands them the menu's
    // key. The cast through an unsigned byte keeps a character above 127 from turning negative
    // where char is signed.
    toolkit::key_char = static_cast<std::uint8_t>(key);
    toolkit::key_code = toolkit::key_char;
}

TEST(WebPageEntities, MarkupAndEveryLetterAbove127BecomeEntitiesTheRestStays) {
    // The length cases work on the converted text: 42 times "&ouml;" is 252 characters and a 43rd
    // would make 258, over the limit of 255. Likewise 252 letters leave room for three more, too
    // few for the five of "&amp;". The literal with \xE1 is split because the b and a after it
    // would be read as further hex digits.
    const struct {
        std::string text;
        std::string html;
    } cases[] = {
        {"", ""},
        {"M\x84rz \x94l T\x81r", "M&auml;rz &ouml;l T&uuml;r"},
        {"\x8E\x99\x9A", "&Auml;&Ouml;&Uuml;"},
        {"Fu\xE1"
         "ball",
         "Fu&szlig;ball"},
        // Markup characters are escaped, every other byte above 127 becomes the number of its
        // Unicode character; the apostrophe and what is below 128 stay.
        {"A & B <C> \"D\" 'E'", "A &amp; B &lt;C&gt; &quot;D&quot; 'E'"},
        {"<!--", "&lt;!--"},
        {"Caf\x82 \x87\xA4\xFF\x80\xDB\xFE", "Caf&#233; &#231;&#241;&#160;&#199;&#9608;&#9632;"},
        {std::string(20, '\xE1'), repeated("&szlig;", 20)},
        {std::string(300, 'x'), std::string(255, 'x')},
        // At most 255 characters; an entity that does not fit is dropped whole.
        {std::string(43, '\x94'), repeated("&ouml;", 42)},
        {std::string(252, 'x') + "&", std::string(252, 'x')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(common::to_html_entities(c.text), c.html) << c.text;
    }
}

class WebPageDate : public ::testing::Test {
protected:
    // The console member already exists when this runs, since members are built with the fixture.
    // The flag is on for these tests, and the date field is still expected to open empty.
    void SetUp() override {
        toolkit::init_colours();
        toolkit::keep_value = true;
    }
    ScriptedConsole console_;
};

TEST_F(WebPageDate, TheFieldOpensEmptyBesideItsLabelOnACleanScreen) {
    // Puts text on the screen beforehand, so that the check for blank rows below fails if the
    // screen is not cleared.
    platform::write("left over from the menu");
    chosen_with('\r');
    // The keys have to be queued before the call, because the field reads them while it runs.
    console_.type(keys::enter);
    common::ask_page_date(toolkit::key_char);

    // Must be a fatal check: front() on an empty list is undefined.
    ASSERT_FALSE(console_.frames().empty());
    const platform::ScreenBuffer& shown = console_.frames().front();
    // The label has 16 characters, which with 64 blanks fill the 80 columns of the row; no old
    // date may appear in the field.
    EXPECT_EQ(shown.row_text(9), "Aktuelles Datum:" + std::string(64, ' '));
    EXPECT_EQ(shown.cell(1, 9).attribute, attribute(7, 0));
    EXPECT_EQ(shown.cell(18, 9).attribute, attribute(7, 0));
    // The field is the reversed stretch of twenty cells from column 19 to 38. The normal cells
    // checked at 18 and 39 fix both of its ends.
    for (int column = 19; column <= 38; ++column) {
        EXPECT_EQ(shown.cell(column, 9).attribute, attribute(0, 7)) << "column " << column;
    }
    EXPECT_EQ(shown.cell(39, 9).attribute, attribute(7, 0));
    for (int row = 1; row <= 25; ++row) {
        if (row != 9) {
            EXPECT_EQ(shown.row_text(row), std::string(80, ' ')) << "row " << row;
        }
    }
    // The cursor waits on the first cell of the field, so nothing has been entered from the Enter
    // that chose the menu item.
    EXPECT_EQ(shown.cursor_screen_column(), 19);
    EXPECT_EQ(shown.cursor_screen_row(), 9);
}

TEST_F(WebPageDate, KeyScripts) {
    // An accepted date comes back padded to twenty characters: "3.5.2001" has eight and gains
    // twelve blanks. Escape gives no value at all, which keeps it distinct from an empty date of
    // twenty blanks. In the overlong case a to s fill nineteen places and the twentieth ends up as
    // w, the last key typed, so a full field goes on replacing its last character.
    const struct {
        const char* name;
        char first_key;
        std::string keys;
        std::optional<std::string> date;
    } cases[] = {
        {"Enter at once", '\r', keys::enter, std::string(20, ' ')},
        {"eight characters", '\r', "3.5.2001" + keys::enter, "3.5.2001" + std::string(12, ' ')},
        {"an umlaut stays its byte", '\r', "3. M\x84rz" + keys::enter,
         "3. M\x84rz" + std::string(13, ' ')},
        {"the hotkey letter is typed first", 'H', "eute" + keys::enter,
         "Heute" + std::string(15, ' ')},
        {"a menu left by Escape hands on no key", '\x1b', "1" + keys::enter,
         "1" + std::string(19, ' ')},
        {"control characters and 255 are refused", '\r',
         "\x01"
         "1\xFF"
         "2\t" +
             keys::enter,
         "12" + std::string(18, ' ')},
        {"never more than twenty", '\r', "abcdefghijklmnopqrstuvw" + keys::enter,
         "abcdefghijklmnopqrsw"},
        {"Escape", '\r', "3.5." + keys::escape, std::nullopt},
        {"Escape with the hotkey letter typed", 'h', keys::escape, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The key state is set anew for each case, as the global still holds whatever the previous
        // case left in it.
        chosen_with(c.first_key);
        console_.type(c.keys);
        EXPECT_EQ(common::ask_page_date(toolkit::key_char), c.date);
        // The cases share one console, so a key left unread here would slip into the next case's
        // date.
        EXPECT_EQ(console_.keys_left(), 0u);
        // The field closes in the normal colours.
        EXPECT_EQ(platform::screen().cell(19, 9).attribute, attribute(7, 0));
    }
}

// The tied scorer pool (tests/support/tied_scorer_pool.h), with an ampersand in a scorer name,
// an umlaut in a club code and one in a short name.
class ScorerWebPage : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace scorertip;
        // The order matters: the season data comes first, the tied pool is arranged on top of it,
        // and the names and codes below overwrite parts of both.
        build_season_data();
        testing_support::arrange_tied_scorer_pool();
        scorers[1].name = "Kurz & Klein";
        const char* const codes[] = {"FCK", "BVB", "S04", "K\x94L", "HSV"};
        for (std::size_t k = 1; k <= 5; ++k) {
            // Clubs are numbered from 1 and the array from 0, so club 4 receives codes[3], the
            // code with the umlaut.
            clubs[k].code = codes[k - 1];
        }
    }

    // Declared before the console, the directory is created first and removed last, and it is in
    // place before SetUp fills the data.
    SiteDirectory directory_;
    ScriptedConsole console_;
};

// Builds one scorer's table row as the page holds it: the opening cells on one line, then a line
// per tipper, then the closing tag on a line of its own.
std::vector<std::string> scorer_row(const std::string& head,
                                    const std::vector<std::string>& cells) {
    std::vector<std::string> lines = {head};
    lines.insert(lines.end(), cells.begin(), cells.end());
    lines.emplace_back("</tr>");
    return lines;
}

TEST_F(ScorerWebPage, WritesTheMatrixLineForLine) {
    chosen_with('\r');
    console_.type("3.5.2001" + keys::enter);
    scorertip::write_web_page();
    EXPECT_EQ(console_.keys_left(), 0u);

    // The cell of a tipper who did not name the scorer.
    const std::string none = "<td></td>";
    // A tipper level with the one before gets no place number, and the next place skips ahead:
    // 1343, 1343 and 943 points give "1.", nothing and "3.". On this page such a heading also
    // lacks the centre alignment.
    std::vector<std::string> expected = {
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
        // Standings order: tippers 2, 5, 3, 4, 1, 6, 7 ... 11.
        "<th align=center>1.<br>Bernhard<br>1343</th>",
        "<th><br>EMI<br>1343</th>",
        "<th align=center>3.<br>CAR<br>943</th>",
        "<th align=center>4.<br>D&Ouml;R<br>938</th>",
        "<th><br>ANN<br>938</th>",
        "<th align=center>6.<br>FF<br>693</th>",
        "<th align=center>7.<br>GER<br>0</th>",
        "<th><br>HAN<br>0</th>",
        "<th><br>INE<br>0</th>",
        "<th><br>JAN<br>0</th>",
        "<th><br>KAI<br>0</th>",
        "</tr>",
    };
    // Rows run from most goals to fewest. The points in brackets fit goals times (51 minus rank):
    // 20 goals on rank 1 give 1000, 12 on rank 2 give 588 and 7 on rank 2 give 343. Tipper 6's
    // heading of 693 is 350 + 343, the sum for both ranks, although the cell shows just the later
    // rank.
    const std::vector<std::vector<std::string>> rows = {
        scorer_row("<tr><td>Dreistellig</td><td>K&ouml;L</td><td>100</td>",
                   std::vector<std::string>(11, none)),
        scorer_row("<tr><td>M&uuml;ller</td><td>S04</td><td>20</td>",
                   {"<td><b>1</b> (1000)</td>", "<td><b>1</b> (1000)</td>", none, none, none, none,
                    none, none, none, none, none}),
        scorer_row("<tr><td>Ein sehr langer Name</td><td>BVB</td><td>12</td>",
                   {none, none, "<td><b>1</b> (600)</td>", "<td><b>2</b> (588)</td>",
                    "<td><b>2</b> (588)</td>", none, none, none, none, none, none}),
        // Tipper 6 put this scorer on ranks 1 and 2: the later one counts.
        scorer_row("<tr><td>Kurz &amp; Klein</td><td>FCK</td><td>7</td>",
                   {"<td><b>2</b> (343)</td>", "<td><b>2</b> (343)</td>", "<td><b>2</b> (343)</td>",
                    "<td><b>1</b> (350)</td>", "<td><b>1</b> (350)</td>", "<td><b>2</b> (343)</td>",
                    none, none, none, none, none}),
    };
    for (const auto& row : rows) {
        expected.insert(expected.end(), row.begin(), row.end());
    }
    // Forty scorers without a name or goals still get a full row each. With the four rows above
    // and the substitute below, that makes 45 rows of 13 lines.
    for (int s = 5; s <= 44; ++s) {
        expected.emplace_back("<tr><td></td><td>FCK</td><td>0</td>");
        append(expected, 11, none);
        expected.emplace_back("</tr>");
    }
    expected.emplace_back("<tr><td>Ersatz</td><td>HSV</td><td>0</td>");
    // All eleven tippers have the substitute on rank 20, and with no goals the cell still appears,
    // showing 0 points instead of staying empty.
    append(expected, 11, "<td><b>20</b> (0)</td>");
    expected.emplace_back("</tr>");
    expected.emplace_back("</table>");
    expected.emplace_back("<div align=center><p>");
    expected.emplace_back("<a href=\"butips.htm\">Ergebnistip</a>");
    expected.emplace_back(" - <a href=\"tabtip.htm\">Tabellentip</a></p></div>");

    expect_lines(page_lines(SiteDirectory::page("tortip.htm")), expected);
}

TEST_F(ScorerWebPage, ASecondRunReplacesThePageAndLeavesNothingBesideIt) {
    // A page that this command does not write; it has to be among the entries at the end.
    SiteDirectory::put_page("butips.htm", "<html>");
    // Two runs with different dates, so the date line tells which run the remaining page came
    // from.
    for (const char* date : {"1.5.2001", "8.5.2001"}) {
        chosen_with('\r');
        console_.type(date + keys::enter);
        scorertip::write_web_page();
    }
    const auto lines = page_lines(SiteDirectory::page("tortip.htm"));
    // Fatal, because the tenth line is indexed next.
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[9], "<p>Stand vom: 8.5.2001            </p></div>");
    // Beside the classic page only the tippers' view and its history, no file left half-written.
    EXPECT_EQ(SiteDirectory::entries(),
              (std::set<std::string>{"D", "D/HTML", "D/HTML/butips.htm", "D/HTML/tortip.htm",
                                     "D/HTML/tortip.html", "D/HTML/tortip.txt",
                                     "D/HTML/tortip-verlauf.csv", "D/HTML/tortip.xml",
                                     "D/HTML/tortip-tippschein.html", "VINDEL01.sqlite"}));
}

TEST_F(ScorerWebPage, AFailedWriteIsARunTimeErrorAndKeepsTheOldPage) {
    const std::string old_page = "<html><head>\r\n<title>alt</title>\r\n";
    // Written before the limit is lowered, so the old page itself is complete.
    SiteDirectory::put_page("tortip.htm", old_page);
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // Exceeding the file size limit raises SIGXFSZ, whose default action ends the process. With
    // the signal ignored the write fails with an error instead, which the program can report.
    const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Lowers just the soft limit to 100 bytes, less than the page's opening lines need. The hard
    // limit stays as it was, so the soft one can be raised again afterwards.
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // Stays 0 if no run-time error arrives, so a write that wrongly succeeds fails the check on
    // the number.
    int number = 0;
    chosen_with('\r');
    console_.type(keys::enter);
    try {
        scorertip::write_web_page();
    } catch (const platform::RunTimeError& error) {
        number = error.number();
    }
    ::setrlimit(RLIMIT_FSIZE, &before);
    // Limit and handler are put back before the checks, so neither affects the files and output
    // that follow.
    std::signal(SIGXFSZ, previous_handler);

    EXPECT_EQ(number, platform::error_number::write_failed);
    EXPECT_EQ(SiteDirectory::page("tortip.htm"), old_page);
    // Neither a partly written file nor the other views of the page may remain; the old page is
    // the sole file.
    EXPECT_EQ(SiteDirectory::entries(),
              (std::set<std::string>{"D", "D/HTML", "D/HTML/tortip.htm"}));
}

// A table pool with a shared place in the table and among the tippers: a tipper one point from
// the table, one who predicted the table upside down, and eleven who predicted club k on place
// k; umlauts and an ampersand in club names and a short name.
class TableWebPage : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace tabletip;
        // Comes first, as the assignments below replace parts of the season data.
        build_season_data();
        const char* const short_names[] = {"ANN", "BEN", "CAR", "D\x99R", "EMI", "FF", "GER",
                                           "HAN", "INE", "JAN", "KAI",    "LEA", "MAX"};
        for (std::size_t t = 1; t <= tipper_count; ++t) {
            tippers[t].short_name = short_names[t - 1];
            for (std::size_t k = 1; k <= club_count; ++k) {
                // Tipper 3 predicts the reverse order: club 1 on place 18 and club 18 on place 1.
                // Tipper 2 gets its own places in the second loop.
                predicted_places[t][k] = static_cast<std::uint8_t>(t == 3 ? 19 - k : k);
            }
        }
        // The two lists differ at club 6 alone, predicted on 6 and standing on 5, which gives
        // tipper 2 a total of 1. In the table, place 5 occurs twice and place 6 is left out.
        const std::uint8_t second[] = {3, 1, 2, 5, 4, 6};
        const std::uint8_t table[] = {3, 1, 2, 5, 4, 5};
        for (std::size_t k = 1; k <= club_count; ++k) {
            predicted_places[2][k] = k <= 6 ? second[k - 1] : static_cast<std::uint8_t>(k);
            current_places[k] = k <= 6 ? table[k - 1] : static_cast<std::uint8_t>(k);
            // Names are padded to twenty characters, six for "Klub A" and fourteen blanks; the
            // expected page keeps that padding.
            clubs[k].name =
                "Klub " + std::string(1, static_cast<char>('A' + k - 1)) + std::string(14, ' ');
        }
        clubs[1].name = "SV Gr\x81nwald         ";
        clubs[2].name = "Rot & Wei\xE1          ";
        // Deliberately stale values: 5000 points for everyone and the tippers in reverse order.
        // The expected page shows other totals and another order, so it comes out right only if
        // the command works both out itself.
        for (std::size_t t = 1; t <= tipper_count; ++t) {
            tipper_points[t] = 5000;
            standings_order[t] = static_cast<std::uint8_t>(tipper_count + 1 - t);
        }
    }

    SiteDirectory directory_;
    ScriptedConsole console_;
};

TEST_F(TableWebPage, WritesTheMatrixLineForLine) {
    // The hotkey letter is the first character of the date: h and the typed "eute" make "heute".
    chosen_with('h');
    console_.type("eute" + keys::enter);
    tabletip::write_web_page();
    EXPECT_EQ(console_.keys_left(), 0u);

    // A tipper's total is the sum of the distances between predicted and actual places, and the
    // lowest leads. Predicting club k on place k costs 2 for club 1 and 1 each for clubs 2 to 6,
    // so 7. Eleven tippers share place 2, which puts the next one on 13. Here a shared heading
    // keeps its centre alignment, unlike on the scorers' page.
    std::vector<std::string> expected = {
        "<html><head>",
        "<title>Spielstand Tabellentips</title>",
        "<link rel=stylesheet type=\"text/css\" href=\"formate.css\">",
        "</HEAD>",
        "<BODY bgcolor=#000000 text=#FFFFFF link=#00D000 vlink=#00D000 alink=#00E000>",
        "<div align=center><p>",
        "<a href=\"butips.htm\">Ergebnistip</a>",
        " - <a href=\"tortip.htm\">Torsch&uuml;tzentip</a></p>",
        "<H2>Spielstand Tabellentip</H2>",
        "<p>Stand vom: heute               </p></div>",
        "<table>",
        "<tr><td colspan=2></td>",
        // Standings order: tippers 2, 1, 4 ... 13, 3.
        "<th align=center>1.<br>BEN<br>1</th>",
        "<th align=center>2.<br>ANN<br>7</th>",
        "<th align=center><br>D&Ouml;R<br>7</th>",
        "<th align=center><br>EMI<br>7</th>",
        "<th align=center><br>FF<br>7</th>",
        "<th align=center><br>GER<br>7</th>",
        "<th align=center><br>HAN<br>7</th>",
        "<th align=center><br>INE<br>7</th>",
        "<th align=center><br>JAN<br>7</th>",
        "<th align=center><br>KAI<br>7</th>",
        "<th align=center><br>LEA<br>7</th>",
        "<th align=center><br>MAX<br>7</th>",
        "<th align=center>13.<br>CAR<br>163</th>",
        "</tr>",
    };
    // Per club row in table order: the row's first cell, the club, then the cells of tipper 2,
    // of the eleven who predicted club k on place k, and of tipper 3.
    const struct {
        // Two characters and a full stop, or empty when the club shares the place of the row
        // above.
        const char* number;
        const char* club;
        // The cell texts start inside the bold tag and close it themselves: predicted place, then
        // distance. For the first row, club 2 on place 1, tipper 3 predicted 19 - 2 = 17, hence
        // "17</b> (16)".
        const char* second;
        const char* straight;
        const char* reversed;
    } rows[] = {
        {" 1.", "Rot &amp; Wei&szlig;          ", "1</b> (0)", "2</b> (1)", "17</b> (16)"},
        {" 2.", "Klub C              ", "2</b> (0)", "3</b> (1)", "16</b> (14)"},
        {" 3.", "SV Gr&uuml;nwald         ", "3</b> (0)", "1</b> (2)", "18</b> (15)"},
        {" 4.", "Klub E              ", "4</b> (0)", "5</b> (1)", "14</b> (10)"},
        {" 5.", "Klub D              ", "5</b> (0)", "4</b> (1)", "15</b> (10)"},
        // Klub F shares place 5 with Klub D.
        {"", "Klub F              ", "6</b> (1)", "6</b> (1)", "13</b> (8)"},
        {" 7.", "Klub G              ", "7</b> (0)", "7</b> (0)", "12</b> (5)"},
        {" 8.", "Klub H              ", "8</b> (0)", "8</b> (0)", "11</b> (3)"},
        {" 9.", "Klub I              ", "9</b> (0)", "9</b> (0)", "10</b> (1)"},
        {"10.", "Klub J              ", "10</b> (0)", "10</b> (0)", "9</b> (1)"},
        {"11.", "Klub K              ", "11</b> (0)", "11</b> (0)", "8</b> (3)"},
        {"12.", "Klub L              ", "12</b> (0)", "12</b> (0)", "7</b> (5)"},
        {"13.", "Klub M              ", "13</b> (0)", "13</b> (0)", "6</b> (7)"},
        {"14.", "Klub N              ", "14</b> (0)", "14</b> (0)", "5</b> (9)"},
        {"15.", "Klub O              ", "15</b> (0)", "15</b> (0)", "4</b> (11)"},
        {"16.", "Klub P              ", "16</b> (0)", "16</b> (0)", "3</b> (13)"},
        {"17.", "Klub Q              ", "17</b> (0)", "17</b> (0)", "2</b> (15)"},
        {"18.", "Klub R              ", "18</b> (0)", "18</b> (0)", "1</b> (17)"},
    };
    for (const auto& row : rows) {
        // This page puts a whole table row on one line, where the scorers' page uses a line per
        // cell. The s suffix makes the first operand a std::string, since two character pointers
        // cannot be added.
        std::string line = "<tr><td>"s + row.number + "</td><td>" + row.club + "</td>";
        line += "<td><b>"s + row.second + "</td>";
        for (int i = 0; i < 11; ++i) {
            line += "<td><b>"s + row.straight + "</td>";
        }
        line += "<td><b>"s + row.reversed + "</td></tr>";
        expected.push_back(line);
    }
    expected.emplace_back("</table>");
    expected.emplace_back("<div align=center><p>");
    expected.emplace_back("<a href=\"butips.htm\">Ergebnistip</a>");
    expected.emplace_back(" - <a href=\"tortip.htm\">Torsch&uuml;tzentip</a></p></div>");

    expect_lines(page_lines(SiteDirectory::page("tabtip.htm")), expected);
}

// What the shared tests need to know of a program: a name for the test, the file it writes and its
// two entry points under a common signature.
struct Program {
    const char* name;
    const char* page;
    std::function<void()> build_season_data;
    std::function<void()> write_web_page;
};

// Found by GoogleTest through the namespace of Program; without it a failure message would print
// the parameter as raw bytes.
void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

const Program programs[] = {
    {"Scorer", "tortip.htm", scorertip::build_season_data, scorertip::write_web_page},
    {"Table", "tabtip.htm", tabletip::build_season_data, tabletip::write_web_page},
};

// Holds no directory or console of its own: the tests create them, because one needs a directory
// without the site.
class WebPageCommand : public ::testing::TestWithParam<Program> {};

TEST_P(WebPageCommand, EscapeAtTheDateWritesNothingAndKeepsTheOldPage) {
    const Program& program = GetParam();
    SiteDirectory directory;
    ScriptedConsole console;
    program.build_season_data();
    const std::string old_page = "<html><head>\r\n<title>alt</title>\r\n";
    SiteDirectory::put_page(program.page, old_page);
    chosen_with('H');
    // A date is already typed when Escape comes, so leaving the field has to discard it and end
    // the command before anything is written.
    console.type("3.5.2001" + keys::escape);
    program.write_web_page();
    EXPECT_EQ(console.keys_left(), 0u);
    EXPECT_EQ(SiteDirectory::page(program.page), old_page);
    // The full listing also shows that no further view of the page was created.
    EXPECT_EQ(SiteDirectory::entries(),
              (std::set<std::string>{"D", "D/HTML", "D/HTML/"s + program.page}));
}

TEST_P(WebPageCommand, TheDateGoesThroughTheConversionAndThePageIsPlainAscii) {
    // The typed text has 17 characters, so the field adds three blanks to reach twenty. Those
    // three follow the entities in the expected line, which shows that the padding is counted
    // before the conversion lengthens the text.
    const Program& program = GetParam();
    SiteDirectory directory;
    ScriptedConsole console;
    program.build_season_data();
    chosen_with('\r');
    // Markup, an umlaut and a letter outside the seven German ones (0x82: e acute).
    console.type("<i>3. M\x84rz & Caf\x82" + keys::enter);
    program.write_web_page();
    const std::string page = SiteDirectory::page(program.page);
    EXPECT_EQ(page_lines(page)[9],
              "<p>Stand vom: &lt;i&gt;3. M&auml;rz &amp; Caf&#233;   </p></div>");
    for (const char byte : page) {
        // Where char is signed, a byte above 127 is negative and would pass the comparison without
        // the cast. The fatal check stops at the first such byte.
        ASSERT_LT(static_cast<unsigned char>(byte), 128u);
    }
}

TEST_P(WebPageCommand, AMissingSiteDirectoryIsARunTimeError) {
    const Program& program = GetParam();
    SiteDirectory directory(false);
    ScriptedConsole console;
    program.build_season_data();
    chosen_with('\r');
    console.type(keys::enter);
    int number = 0;
    // The error must also name the file that could not be created, so its path is kept for the
    // checks after the handler.
    std::string file;
    try {
        program.write_web_page();
    } catch (const platform::RunTimeError& error) {
        number = error.number();
        file = error.file();
    }
    EXPECT_EQ(number, platform::error_number::path_not_found);
    EXPECT_EQ(file, "D/HTML/"s + program.page);
    // The program makes no directory of its own.
    EXPECT_EQ(SiteDirectory::entries(), std::set<std::string>{});
}

// The generator turns the program's name into the test's suffix, such as "/Scorer". GoogleTest
// requires these suffixes to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(BothPrograms, WebPageCommand, ::testing::ValuesIn(programs),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
