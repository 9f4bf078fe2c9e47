/*
 * Feeds byte streams of ESC/P printer commands to the interpreter and compares the resulting
 * document: its pages, the text runs and the filled rectangles on them, and the warnings. The
 * helpers convert, runs_of, boxes_of and placed each start from a new interpreter, so modes set by
 * one stream cannot reach the next. An interpreter takes its bytes through feed, in one piece or
 * many, and gives up the document at finish_job; the warnings are fetched separately. Positions
 * are in 1/360 inch from the sheet's corner, and the tests mostly state them relative to the left
 * margin and the top of form.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "escp/command_length.h"
#include "escp/commands.h"
#include "escp/interpreter.h"

namespace {

using namespace std::string_literals;
using escp::Document;
using escp::Fill;
using escp::Interpreter;
using escp::PaperSize;
using escp::Script;
using escp::TextRun;

// The sheet in 1/360 inch: single sheets keep 3 mm at the sides and 4.2 mm at top and bottom
// blank, and the carriage prints at most 8 inches wide.
constexpr double mm = 360 / 25.4;
constexpr double left = 3 * mm;
// 2880 units of line, which is exactly 80 pica cells of 36; the wrapping and justification tests
// count on that.
constexpr double right = left + 8 * 360;
constexpr double top = 4.2 * mm;
// Height of a normal character cell. At the default line pitch of 60 it leaves 12 units free below
// it.
constexpr double cell = 48;

// finish_job ends the last line and page as well, so a stream need not close with CR LF or FF to
// have its text in the document.
Document convert(const std::string& bytes, PaperSize size = PaperSize::a4) {
    Interpreter interpreter(size);
    interpreter.feed(bytes);
    return interpreter.finish_job();
}

// The runs of a one-page document.
std::vector<TextRun> runs_of(const std::string& bytes) {
    // EXPECT is used because ASSERT returns without a value and does not compile in a function
    // that returns one. The check for an empty page list therefore has to guard the index itself;
    // the caller then fails on its own count of runs.
    const Document document = convert(bytes);
    EXPECT_EQ(document.pages.size(), 1u);
    return document.pages.empty() ? std::vector<TextRun>{} : document.pages[0].runs;
}

TEST(EscpInterpreter, PaperSizes) {
    // The metric sizes are compared with a tolerance, since mm is a rounded quotient; the inch
    // sizes are exact in binary.
    EXPECT_NEAR(escp::paper_of(PaperSize::a4).width, 210 * mm, 1e-9);
    EXPECT_NEAR(escp::paper_of(PaperSize::a4).height, 297 * mm, 1e-9);
    EXPECT_DOUBLE_EQ(escp::paper_of(PaperSize::letter).width, 8.5 * 360);
    EXPECT_DOUBLE_EQ(escp::paper_of(PaperSize::letter).height, 11 * 360);
    // Shows that the size given to the constructor reaches the finished document.
    EXPECT_NEAR(convert("x", PaperSize::letter).paper.height, 11 * 360, 1e-9);
}

TEST(EscpInterpreter, PitchOfACharacterCell) {
    struct Case {
        const char* name;
        // A setup that contains \x00 needs the s suffix: as a plain C string it would end at the
        // first NUL and the command would lose its parameters. Literals are split where the letter
        // after an escape is a hex digit, as in ESC c, which would otherwise read as the single
        // escape \x1bc.
        std::string setup;
        // The advance of one character in 1/360 inch, thus 360 divided by the characters per inch:
        // 36 for 10, 30 for 12, 24 for 15 and 18 for 20.
        double width;
    };
    // Some widths combine several settings. ESC SP 5 adds 5/180 inch, or 10 units, to pica: 46.
    // Condensed pica is 21, doubled 42. ESC ! 5 sets bit 0 for elite and bit 2 for condensed,
    // which gives 18. The two bytes after ESC c are a little-endian count, 0x28 or 40 units.
    const Case cases[] = {
        {"pica by default", "", 36},
        {"ESC P", "\x1bM\x1bP", 36},
        {"ESC M elite", "\x1bM", 30},
        {"ESC g 15 cpi", "\x1bg", 24},
        {"SI from pica", "\x0f", 21},
        {"ESC SI from elite", "\x1bM\x1b\x0f", 18},
        {"SI kept by ESC M", "\x0f\x1bM", 18},
        {"DC2 ends condensed", "\x0f\x12", 36},
        {"ESC W 1 double width", "\x1bW\x01", 72},
        {"ESC W 0", "\x1bW\x01\x1bW\x00"s, 36},
        {"condensed double width", "\x1bP\x1b\x0f\x1bW\x01", 42},
        {"SO double width for the line", "\x0e", 72},
        {"DC4 ends SO", "\x0e\x14", 36},
        {"ESC ! elite condensed", "\x1b!\x05", 18},
        {"ESC ! double width", "\x1b!\x20", 72},
        {"ESC p proportional approximated by pica", "\x1bM\x1bp\x01", 36},
        {"ESC SP intercharacter space 1/180", "\x1b \x05", 46},
        {"ESC c fixed advance",
         "\x1b"
         "c\x28\x00"s,
         40},
        {"ESC X pitch 360/m", "\x1bX\x18\x00\x00"s, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto runs = runs_of(c.setup + "AB");
        // Two letters of the same style must come as one run; a second run here would mean that
        // the style changed between them.
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].text, "AB");
        EXPECT_NEAR(runs[0].x, left, 1e-9);
        EXPECT_NEAR(runs[0].cell_width, c.width, 1e-9);
        EXPECT_NEAR(runs[0].top, top, 1e-9);
    }
}

// Each run begins where the cells before it end: AB takes 2 × 36 = 72, CD in elite 2 × 30 = 60, so
// EF starts at 132, and its 2 × 18 = 36 put GH at 168. The last width shows that doubling acts on
// elite condensed, 2 × 18.
TEST(EscpInterpreter, PitchChangesInMidLine) {
    const auto runs = runs_of(
        "AB\x1bMCD\x0f"
        "EF\x1bW\x01GH");
    ASSERT_EQ(runs.size(), 4u);
    const double expected_x[] = {left, left + 72, left + 132, left + 168};
    const double expected_width[] = {36, 30, 18, 36};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_NEAR(runs[i].x, expected_x[i], 1e-9) << i;
        EXPECT_NEAR(runs[i].cell_width, expected_width[i], 1e-9) << i;
    }
}

TEST(EscpInterpreter, LineSpacing) {
    struct Case {
        const char* name;
        std::string setup;
        double spacing;
    };
    // The parameters are raw bytes. In ESC + 7 the digit is the character with code 55, so the
    // pitch is 55/360. ESC 3 with 10 gives 10/180, or 20 units, and ESC A with 12 gives 12/60, or
    // 72 units.
    const Case cases[] = {
        {"1/6 inch by default", "", 60},
        {"ESC + n/360", "\x1b+7", 55},
        {"ESC 3 n/180",
         "\x1b"
         "3\x0a",
         20},
        {"ESC A n/60",
         "\x1b"
         "A\x0c",
         72},
        {"ESC 0 1/8",
         "\x1b"
         "0",
         45},
        {"ESC 1 7/72",
         "\x1b"
         "1",
         35},
        {"ESC 2 back to 1/6",
         "\x1b+7\x1b"
         "2",
         60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto runs = runs_of(c.setup + "A\r\nB\nC");
        ASSERT_EQ(runs.size(), 3u);
        // The setup comes before the first letter, so both line feeds already use the new pitch,
        // and the third line lies two of them down.
        EXPECT_NEAR(runs[1].top, top + c.spacing, 1e-9);
        EXPECT_NEAR(runs[2].top, top + 2 * c.spacing, 1e-9);
        // LF returns the carriage too.
        EXPECT_NEAR(runs[2].x, left, 1e-9);
    }
    // ESC J feeds once, without a carriage return.
    const auto fed = runs_of(
        "AB\x1bJ\x0f"
        "C");
    ASSERT_EQ(fed.size(), 2u);
    // 15/180 inch is 30 units, and the C stands after the two cells of AB, at 72.
    EXPECT_NEAR(fed[1].top, top + 30, 1e-9);
    EXPECT_NEAR(fed[1].x, left + 72, 1e-9);
    // So does ESC f 1 n, by n lines.
    const auto skipped = runs_of(
        "AB\x1b"
        "f\x01\x02"
        "C");
    ASSERT_EQ(skipped.size(), 2u);
    // Two lines at the default pitch are 120 units, and the column is kept at 72.
    EXPECT_NEAR(skipped[1].top, top + 120, 1e-9);
    EXPECT_NEAR(skipped[1].x, left + 72, 1e-9);
}

TEST(EscpInterpreter, SizeAndScriptOfTheCell) {
    struct Case {
        const char* name;
        std::string setup;
        double top_offset;  // from the line's top pin
        double height;
        double width;
        Script script;
    };
    // With a baseline 40 below the top pin, a doubled cell has it 80 below its own top, so the top
    // moves to 40 - 80 = -40. A subscript takes the lower two thirds: 16 down and 32 high, ending
    // at 48 like the full cell. Doubled, it starts at -40 + 32 = -8 and is 64 high, ending at 56
    // as the doubled cell does.
    const Case cases[] = {
        {"normal", "", 0, cell, 36, Script::normal},
        // The baseline, 40/360 below the top pin, stays where it is.
        {"double height grows upwards from the baseline", "\x1bw\x01", -40, 2 * cell, 36,
         Script::normal},
        {"double height and width", "\x1bw\x01\x1bW\x01", -40, 2 * cell, 72, Script::normal},
        {"double height subscript", "\x1bw\x01\x1bS\x01", -40 + 2 * cell / 3, 2 * cell * 2 / 3, 36,
         Script::subscript},
        {"subscript: lower two thirds", "\x1bS\x01", cell / 3, cell * 2 / 3, 36, Script::subscript},
        {"superscript: upper two thirds", "\x1bS\x00"s, 0, cell * 2 / 3, 36, Script::superscript},
        {"ESC T ends it", "\x1bS\x01\x1bT", 0, cell, 36, Script::normal},
        {"subscript in elite condensed keeps the pitch", "\x1bM\x0f\x1bS\x01", cell / 3,
         cell * 2 / 3, 18, Script::subscript},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // On the second line, where double height has room above.
        const auto runs = runs_of("\r\n" + c.setup + "X");
        ASSERT_EQ(runs.size(), 1u);
        // The 60 is the empty first line, which gives no run of its own.
        EXPECT_NEAR(runs[0].top, top + 60 + c.top_offset, 1e-9);
        EXPECT_NEAR(runs[0].height, c.height, 1e-9);
        EXPECT_NEAR(runs[0].cell_width, c.width, 1e-9);
        EXPECT_EQ(runs[0].script, c.script);
    }
    // On the first line of a page the printer has no room above and prints single height.
    const auto first = runs_of("\x1bw\x01X");
    ASSERT_EQ(first.size(), 1u);
    // Grown from the baseline, the cell would begin 40 units above the top of form, in the edge
    // the printer leaves blank.
    EXPECT_NEAR(first[0].height, cell, 1e-9);
}

TEST(EscpInterpreter, Justification) {
    struct Case {
        const char* name;
        std::string setup;
        // Expected start of the first printed letter; leading blanks are not part of the run but
        // do count in the line's width.
        double x;
    };
    const double width = 4 * 36;
    // The line is 2880 wide and ABCD 144. Centred, it starts (2880 - 144) / 2 = 1368 from the left
    // margin; at the right, 2736. With two leading blanks the width is 216, so the line starts at
    // 1332 and the letters, 72 further on, at 1404.
    const Case cases[] = {
        {"left",
         "\x1b"
         "a\x00"s,
         left},
        {"centred",
         "\x1b"
         "a\x01",
         left + (right - left - width) / 2},
        {"right",
         "\x1b"
         "a\x02",
         right - width},
        {"full, a short line stays left",
         "\x1b"
         "a\x03",
         left},
        {"centred with its leading blanks",
         "\x1b"
         "a\x01  ",
         left + 72 + (right - left - width - 72) / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto runs = runs_of(c.setup + "ABCD\r\n");
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].text, "ABCD");
        EXPECT_NEAR(runs[0].x, c.x, 1e-9);
    }
}

TEST(EscpInterpreter, FullJustificationSpreadsTheBlanks) {
    // 70 of 80 columns: three words spread so that the last ends at the right margin.
    const std::string words =
        std::string(30, 'a') + " " + std::string(30, 'b') + " " + std::string(8, 'c');
    const auto runs = runs_of(
        "\x1b"
        "a\x03" +
        words + "\r\n");
    ASSERT_EQ(runs.size(), 3u);
    // The free 10 columns are 360 units, shared by two gaps: 180 each. The second word starts at
    // 31 × 36 + 180 = 1296, the third at 62 × 36 + 360 = 2592, and its 288 units end at 2880.
    const double spread = (right - left - 70 * 36) / 2;
    EXPECT_NEAR(runs[0].x, left, 1e-9);
    EXPECT_NEAR(runs[1].x, left + 31 * 36 + spread, 1e-9);
    EXPECT_NEAR(runs[2].x + 8 * 36, right, 1e-9);
}

// The two leading blanks only move the run, by 72 units. The trailing ones are dropped and the
// inner one stays. The code page bytes come out as UTF-8, so the size of a run's text in bytes may
// exceed its number of cells.
TEST(EscpInterpreter, TextRunsOfACp437Line) {
    const auto runs = runs_of(
        "  Gr\x94\xe1"
        "e M\x81ller  \r\n");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "Größe Müller");
    EXPECT_NEAR(runs[0].x, left + 72, 1e-9);
}

TEST(EscpInterpreter, Margins) {
    // ESC l and ESC Q count columns of the current pitch from the printable area's left edge.
    const auto runs = runs_of(
        "\x1bl\x0a\x1bQ\x14"
        "ABCDEFGHIJKL\r\n");
    ASSERT_EQ(runs.size(), 2u);
    // Both columns count from the same edge, not the right one from the left one: margins 10 and
    // 20 leave 360 to 720, ten cells. The wrapped line starts again at the left margin.
    EXPECT_NEAR(runs[0].x, left + 360, 1e-9);
    // Column 20 is the right margin: ten characters fit, the rest goes on the next line.
    EXPECT_EQ(runs[0].text, "ABCDEFGHIJ");
    EXPECT_EQ(runs[1].text, "KL");
    EXPECT_NEAR(runs[1].x, left + 360, 1e-9);
    EXPECT_NEAR(runs[1].top, top + 60, 1e-9);
    // An 81st pica character does not fit the eight inches.
    const auto wrapped = runs_of(std::string(81, 'x'));
    // 81 × 36 = 2916 exceeds the 2880 units of the line by one cell.
    ASSERT_EQ(wrapped.size(), 2u);
    EXPECT_EQ(wrapped[0].text.size(), 80u);
    EXPECT_EQ(wrapped[1].text, "x");
}

// A character that fits no line at all must be left out; wrapping it would feed line after line
// without ever finding room.
TEST(EscpInterpreter, ACharacterWiderThanTheLineIsNotPrinted) {
    struct Case {
        const char* name;
        std::string modes;
        std::string character;
    };
    // In the first case the advance is 0x0438 = 1080 and the extra space 255/180 inch = 510;
    // doubled, (1080 + 510) × 2 = 3180 exceeds the 2880 of the line. In the second, margins at
    // columns 10 and 11 leave 36 units for a box character 72 wide.
    const Case cases[] = {
        // Three inches of fixed advance and the widest extra space, doubled: past the sheet.
        {"wider than the sheet",
         "\x1b"
         "c\x38\x04\x1bW\x01\x1b \xff"s,
         "X"},
        {"box character between margins one column apart", "\x1bl\x0a\x1bQ\x0b\x1bW\x01"s, "\xc4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Interpreter interpreter(PaperSize::a4);
        // The character is sent twice, so the single warning expected below also shows that it is
        // not repeated. ESC @ then restores the normal margins and widths, so that b can print.
        interpreter.feed("a\r\n" + c.modes + c.character + c.character + "\x1b@b");
        const Document document = interpreter.finish_job();
        ASSERT_EQ(document.pages.size(), 1u);
        // A box character would show up as fills and not as a run, so both lists are checked.
        EXPECT_TRUE(document.pages[0].fills.empty());
        const auto& runs = document.pages[0].runs;
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[0].text, "a");
        // No line was fed for the characters left out.
        EXPECT_EQ(runs[1].text, "b");
        EXPECT_NEAR(runs[1].x, left, 1e-9);
        EXPECT_NEAR(runs[1].top, top + 60, 1e-9);
        EXPECT_EQ(interpreter.take_warnings(),
                  std::vector<std::string>{"Zeichen breiter als die Zeile nicht gedruckt"});
    }
}

TEST(EscpInterpreter, HorizontalPositions) {
    struct Case {
        const char* name;
        std::string bytes;
        double x;  // of the B
    };
    const Case cases[] = {
        {"HT to the default stop every eight characters", "A\tB", left + 8 * 36},
        {"HT in elite",
         "\x1bM"
         "A\tB",
         left + 8 * 30},
        {"ESC D sets the stops",
         "\x1b"
         "D\x05\x0a\x00"
         "A\t\tB"s,
         left + 10 * 36},
        {"ESC D NUL clears them",
         "\x1b"
         "D\x00"
         "A\tB"s,
         left + 36},
        {"ESC e every n columns",
         "\x1b"
         "e\x00\x03"
         "A\tB"s,
         left + 3 * 36},
        {"ESC $ in 1/60 inch from the left margin",
         "A\x1b$\x3c\x00"
         "B"s,
         left + 360},
        {"ESC \\ in 1/180 inch forward",
         "A\x1b\\\x5a\x00"
         "B"s,
         left + 36 + 180},
        {"ESC \\ backward",
         "AAAA\x1b\\\xb8\xff"
         "B"s,
         left + 144 - 144},
        {"ESC ( U sets the unit",
         "\x1b(U\x01\x00\x05\x1b$\x48\x00"
         "B"s,
         left + 36},
        {"BS steps back one cell",
         "AC\x08"
         "B",
         left + 36},
        {"ESC $ past the right margin is ignored",
         "A\x1b$\xff\x01"
         "B"s,
         left + 36},
        {"ESC f 0 prints blanks",
         "A\x1b"
         "f\x00\x03"
         "B"s,
         left + 4 * 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto runs = runs_of(c.bytes);
        ASSERT_FALSE(runs.empty());
        const TextRun& last = runs.back();
        ASSERT_FALSE(last.text.empty());
        EXPECT_EQ(last.text.back(), 'B');
        // B may share a run with the text before it, so its own position is taken from the run's
        // start. An ignored command, for example, leaves AB as one run at the margin, and B is 1 ×
        // 36 further on. Counting bytes as cells works because these texts are ASCII.
        EXPECT_NEAR(last.x + static_cast<double>(last.text.size() - 1) * last.cell_width, c.x,
                    1e-9);
    }
}

TEST(EscpInterpreter, PageBreaks) {
    // At 1/6 inch, 68 lines fit on A4 between the top-of-form and the bottom margin.
    const double bottom = 297 * mm - 4.2 * mm;
    // A line fits if its whole cell lies above the bottom margin: about (4149.9 - 48 - 59.5) / 60
    // = 67.4 steps down from the first line, so 67 more lines fit after it.
    const int lines_per_page = static_cast<int>((bottom - cell - top) / 60) + 1;
    ASSERT_EQ(lines_per_page, 68);
    std::string lines;
    for (int i = 0; i < lines_per_page + 1; ++i) {
        // The first ten lines have four bytes each and the later ones five, which the substr
        // lengths below rely on: 40 bytes are ten lines, 50 bytes are twelve.
        lines += "L" + std::to_string(i) + "\r\n";
    }
    struct Case {
        const char* name;
        std::string bytes;
        // One entry for each expected page, in order; 0 stands for a blank page and an empty list
        // for no page at all.
        std::vector<std::size_t> runs_per_page;
    };
    // The top of form at about 59.5 uses up part of a set page length. Five lines are 300 units:
    // the fourth line ends at 287.5, the fifth would end at 347.5, so four fit. One inch, 360, has
    // room for the fifth. With ten lines and ESC N 4, 600 - 240 leaves 360 again, so five fit.
    const Case cases[] = {
        {"a line past the bottom margin starts the next page",
         lines,
         {static_cast<std::size_t>(lines_per_page), 1}},
        {"FF starts a new page", "A\fB\r\n", {1, 1}},
        {"FF at the end gives no empty page", "A\r\n\f", {1}},
        {"two FF leave a blank page", "A\f\fB", {1, 0, 1}},
        {"a stream without marks has no page", "\r\n\x1b@\f", {}},
        // Page lengths count from the top edge of the sheet; ten lines are 40 bytes.
        {"ESC C n sets the page length in lines",
         "\x1b"
         "C\x05" +
             lines.substr(0, 40),
         {4, 4, 2}},
        {"ESC C 0 n in inches",
         "\x1b"
         "C\x00\x01"s +
             lines.substr(0, 40),
         {5, 5}},
        {"ESC ( C in 1/360 inch", "\x1b(C\x02\x00\x68\x01"s + lines.substr(0, 40), {5, 5}},
        {"ESC N skips lines at the bottom",
         "\x1b"
         "C\x0a\x1bN\x04" +
             lines.substr(0, 50),
         {5, 5, 2}},
        {"VT to the next vertical tab",
         "\x1b"
         "B\x03\x00"
         "A\x0b"
         "B\x0b"
         "C"s,
         {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Document document = convert(c.bytes);
        ASSERT_EQ(document.pages.size(), c.runs_per_page.size());
        for (std::size_t p = 0; p < document.pages.size(); ++p) {
            EXPECT_EQ(document.pages[p].runs.size(), c.runs_per_page[p]) << "page " << p;
            // A blank page has no first run to look at.
            if (!document.pages[p].runs.empty()) {
                EXPECT_NEAR(document.pages[p].runs[0].top, top, 1e-9) << "page " << p;
            }
        }
    }
    // With the top-of-form at 4.2 mm, a page of 5 lines of 1/6 inch holds four lines of text.
    const Document short_pages = convert(
        "\x1b"
        "C\x05" +
        lines.substr(0, 30));
    // The fourth run, index 3, lies three pitches below the top: 3 × 60 = 180.
    EXPECT_NEAR(short_pages.pages[0].runs[3].top, top + 180, 1e-9);
}

TEST(EscpInterpreter, CharacterTablesAndNationalSets) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
        bool italic;
    };
    // Germany to Legal replace some of the twelve ASCII characters in the USA row; the others must
    // come through unchanged, as ^ does in the German row. With ESC t 0 the byte 0xC1 is 0x41 plus
    // the high bit, an italic A. ESC = clears that bit and gives the same letter upright.
    const Case cases[] = {
        {"PC437 by default", "\x81\x84\x94\x8e\x99\x9a\xe1\x9c", "üäöÄÖÜß£", false},
        {"USA", "#$@[\\]^`{|}~", "#$@[\\]^`{|}~", false},
        {"Germany", "\x1bR\x02#$@[\\]^`{|}~", "#$§ÄÖÜ^`äöüß", false},
        {"France", "\x1bR\x01@[\\]{|}~", "à°ç§éùè¨", false},
        {"United Kingdom", "\x1bR\x03#", "£", false},
        {"Denmark I", "\x1bR\x04[\\]{|}", "ÆØÅæøå", false},
        {"Sweden", "\x1bR\x05$@[\\]^`{|}~", "¤ÉÄÖÅÜéäöåü", false},
        {"Spain I", "\x1bR\x07#[\\]", "₧¡Ñ¿", false},
        {"Japan", "\x1bR\x08\\", "¥", false},
        {"Latin America", "\x1bR\x0c@^`{|}~", "áéüíñóú", false},
        {"Legal", "\x1bR\x40@[\\]^{|}~", "§°'\"¶©®†™", false},
        {"an unknown set keeps the last", "\x1bR\x02\x1bR\x30[", "Ä", false},
        {"national sets leave the upper half", "\x1bR\x02\x81", "ü", false},
        {"ESC t 0 prints the upper half as italic", "\x1bt\x00\xc1\xe2"s, "Ab", true},
        {"ESC t 1 back to PC437", "\x1bt\x00\x1bt\x01\x82"s, "é", false},
        {"ESC = clears the eighth bit", "\x1b=\xc1\xe2", "Ab", false},
        {"ESC 7: the upper control codes print nothing",
         "\x1b"
         "7A\x81"
         "B\x1b"
         "6\x81",
         "ABü", false},
        {"ESC 4 italic",
         "\x1b"
         "4A",
         "A", true},
        {"ESC ( ^ prints control codes as characters", "\x1b(^\x02\x00\x03\x0d"s, "♥♪", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto runs = runs_of(c.bytes);
        // One run is expected because the style does not change within the printed text, even
        // where a command comes between the letters, as ESC 7 and ESC 6 do.
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].text, c.text);
        EXPECT_EQ(runs[0].italic, c.italic);
    }
}

TEST(EscpInterpreter, Attributes) {
    struct Case {
        const char* name;
        std::string bytes;
        bool bold, double_strike, underline;
    };
    // ESC ! takes its styles as bits: 0x98 is 0x80 underline, 0x10 double strike and 0x08 bold.
    // ESC - is given as a byte in one row and as the digits 1 and 0 in another, and both forms
    // must work.
    const Case cases[] = {
        {"ESC E bold",
         "\x1b"
         "EA",
         true, false, false},
        {"ESC F",
         "\x1b"
         "E\x1b"
         "FA",
         false, false, false},
        {"ESC G double strike", "\x1bGA", false, true, false},
        {"ESC H", "\x1bG\x1bHA", false, false, false},
        {"ESC - 1 underline",
         "\x1b-\x01"
         "A",
         false, false, true},
        {"ESC - 0", "\x1b-1\x1b-0A", false, false, false},
        {"ESC ! bold, double strike, underline",
         "\x1b!\x98"
         "A",
         true, true, true},
        {"ESC @ resets",
         "\x1b"
         "E\x1b-\x01\x1b@A",
         false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto runs = runs_of(c.bytes);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].bold, c.bold);
        EXPECT_EQ(runs[0].double_strike, c.double_strike);
        EXPECT_EQ(runs[0].underline, c.underline);
    }
    // Underlined blanks print: the run keeps them.
    const auto underlined = runs_of("\x1b-\x01  A  ");
    ASSERT_EQ(underlined.size(), 1u);
    // Without the underline only A would remain, since blanks at the ends of a line leave no mark.
    EXPECT_EQ(underlined[0].text, "  A  ");
    // Runs split where the style changes.
    const auto split = runs_of(
        "ab\x1b"
        "Ecd\x1b"
        "Fef");
    // Bold on and bold off each end a run, so the three pairs of letters come separately although
    // they adjoin.
    ASSERT_EQ(split.size(), 3u);
    EXPECT_EQ(split[1].text, "cd");
    EXPECT_TRUE(split[1].bold);
}

TEST(EscpInterpreter, UnknownAndCutOffCommandsLeaveTheTextIntact) {
    struct Case {
        const char* name;
        std::string command;
        std::string warning;  // empty: none
    };
    // Each command must be skipped with exactly its own length: one byte too few and its data
    // prints as text, one too many and the n of nach is lost. For ESC & that is three bytes for
    // each column, so 2 columns take abcdef and 1 takes ghi. The raster row of 16 dots needs two
    // bytes, and its counter 1 announces two literal ones, xy.
    const Case cases[] = {
        {"unknown ESC letter", "\x1bz", "unbekannter Befehl ESC z übersprungen"},
        {"unknown ESC ( with its length",
         "\x1b(z\x03\x00"
         "abc"s,
         "unbekannter Befehl ESC ( z übersprungen"},
        {"ESC ( G graphics mode", "\x1b(G\x01\x00\x01"s,
         "Befehl ESC ( G nicht unterstützt, übersprungen"},
        {"ESC ( i microweave", "\x1b(i\x01\x00\x01"s, ""},
        {"ESC X with its three bytes", "\x1bX\x00\x15\x00"s, ""},
        {"ESC k typeface", "\x1bk\x01", ""},
        {"ESC x quality", "\x1bx\x01", ""},
        {"ESC U direction", "\x1bU\x01", ""},
        {"ESC EM sheet feeder",
         "\x1b\x19"
         "1",
         ""},
        {"ESC r colour", "\x1br\x01", "Befehl ESC r nicht unterstützt, übersprungen"},
        {"ESC & user characters with their data",
         "\x1b&\x00"
         "AB\x00\x02\x00"
         "abcdef\x00\x01\x00"
         "ghi"s,
         "Befehl ESC & nicht unterstützt, übersprungen"},
        {"ESC . raster, run-length coded", "\x1b.\x01\x0a\x0a\x01\x10\x00\x01xy"s,
         "Befehl ESC . nicht unterstützt, übersprungen"},
        {"ESC * with an unknown density", "\x1b*\x05\x00\x00"s,
         "Befehl ESC * mit unbekannter Dichte übersprungen"},
        {"unknown control bytes", "\x01\x02\x1c\x1f\x10", ""},
        // ESC/P Reference Manual, ESC 8 and ESC 9: the paper-out detector, nothing on paper.
        {"ESC 8 paper-out detector off",
         "\x1b"
         "8",
         ""},
        {"ESC 9 paper-out detector on",
         "\x1b"
         "9",
         ""},
        {"ESC ^ with a density other than 0 or 1, skipped with its data",
         "\x1b^\x02\x01\x00\xff\x80"s, "Befehl ESC ^ mit unbekannter Dichte übersprungen"},
        {"ESC ( - with m other than 1", "\x1b(-\x03\x00\x02\x01\x01"s, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Interpreter interpreter(PaperSize::a4);
        // The command comes twice, with text between, to check both that the text goes on after it
        // and that its warning is given once.
        interpreter.feed("Vor" + c.command + "nach" + c.command + "\r\n");
        const Document document = interpreter.finish_job();
        ASSERT_EQ(document.pages.size(), 1u);
        std::string text;
        // The runs are joined because only the text matters here, not whether a command split it.
        for (const TextRun& run : document.pages[0].runs) {
            text += run.text;
        }
        EXPECT_EQ(text, "Vornach");
        const auto warnings = interpreter.take_warnings();
        if (c.warning.empty()) {
            EXPECT_TRUE(warnings.empty());
        } else {
            // Named once, however often it comes.
            EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
        }
        // take_warnings empties the list, so a second call finds nothing.
        EXPECT_TRUE(interpreter.take_warnings().empty());
    }
}

TEST(EscpInterpreter, CommandsSplitAcrossPiecesAndCutOffAtTheEnd) {
    const std::string stream =
        "A\x1b"
        "a\x01"
        "B\x1bK\x02\x00\x80\x01"
        "C\x1b(-\x03\x00\x01\x01\x01"
        "D\r\n"s;
    const Document whole = convert(stream);
    Interpreter interpreter(PaperSize::a4);
    // Fed byte by byte, each command is cut at every possible place, and the interpreter has to
    // keep its beginning until the rest arrives. The result must equal that of the stream fed
    // whole.
    for (const char byte : stream) {
        interpreter.feed(std::string(1, byte));
    }
    const Document pieces = interpreter.finish_job();
    ASSERT_EQ(whole.pages.size(), 1u);
    ASSERT_EQ(pieces.pages.size(), 1u);
    ASSERT_EQ(pieces.pages[0].runs.size(), whole.pages[0].runs.size());
    for (std::size_t i = 0; i < whole.pages[0].runs.size(); ++i) {
        EXPECT_EQ(pieces.pages[0].runs[i].text, whole.pages[0].runs[i].text);
        EXPECT_DOUBLE_EQ(pieces.pages[0].runs[i].x, whole.pages[0].runs[i].x);
    }
    // The image's two columns hold one dot each, at the top pin and at the bottom pin, which do
    // not touch and so stay two fills.
    EXPECT_EQ(pieces.pages[0].fills.size(), 2u);

    // Cut after ESC alone, before a parameter, inside image data, inside a counted parameter and
    // before the NUL that ends a tab list. The image announces 16 columns of three bytes, 48 in
    // all, but only three follow.
    const std::string cut_offs[] = {"\x1b", "\x1bW", "\x1b*\x27\x10\x00"s + "abc",
                                    "\x1b(c\x04\x00\x01"s, "\x1b"s + "D\x05\x0a"};
    for (const std::string& cut : cut_offs) {
        SCOPED_TRACE(cut);
        Interpreter cut_interpreter(PaperSize::a4);
        cut_interpreter.feed("Text" + cut);
        const Document document = cut_interpreter.finish_job();
        ASSERT_EQ(document.pages.size(), 1u);
        ASSERT_EQ(document.pages[0].runs.size(), 1u);
        EXPECT_EQ(document.pages[0].runs[0].text, "Text");
        const auto warnings = cut_interpreter.take_warnings();
        ASSERT_EQ(warnings.size(), 1u);
        // Only the common beginning is compared, as the rest depends on which command was cut off.
        EXPECT_NE(warnings[0].find("unvollständiger Befehl ESC"), std::string::npos);
        // The next job starts clean.
        cut_interpreter.feed("Neu");
        // The same interpreter is used again: bytes kept from the unfinished command would swallow
        // the start of Neu as its parameters.
        const Document next = cut_interpreter.finish_job();
        ASSERT_EQ(next.pages.size(), 1u);
        EXPECT_EQ(next.pages[0].runs[0].text, "Neu");
        EXPECT_NEAR(next.pages[0].runs[0].top, top, 1e-9);
    }
}

// The fills of one printed line, as (x, y, width, height) relative to its first cell.
struct Box {
    // The darkness goes from 0.25 for the light shade to 1 for solid ink.
    double x, y, width, height, darkness;
};

// Only the first line's origin is subtracted, so boxes on later lines keep growing in y by the
// line pitch.
std::vector<Box> boxes_of(const std::string& bytes) {
    const Document document = convert(bytes);
    EXPECT_EQ(document.pages.size(), 1u);
    std::vector<Box> boxes;
    if (!document.pages.empty()) {
        for (const Fill& fill : document.pages[0].fills) {
            boxes.push_back({fill.x - left, fill.y - top, fill.width, fill.height, fill.darkness});
        }
    }
    return boxes;
}

// A line character is drawn as arms from the cell's edges to its middle. The upper arm covers 0 to
// 25 and the lower one starts at 23, so they overlap by the stroke width of 2 and corners close
// without a notch. The lower arm ends at the line pitch, 23 + 37 = 60 or 23 + 32 = 55, but not
// above the cell's end at 48.
TEST(EscpInterpreter, BoxCharactersFillTheirWholeCell) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Box> boxes;
    };
    // Strokes are 2/360 inch; a pica cell is 36 wide, its middle at 18 across and 24 down, and
    // vertical strokes run the whole line pitch (60 at 1/6 inch).
    const Case cases[] = {
        {"vertical line", "\xb3", {{17, 0, 2, 25, 1}, {17, 23, 2, 37, 1}}},
        {"vertical line at 55/360", "\x1b+7\xb3", {{17, 0, 2, 25, 1}, {17, 23, 2, 32, 1}}},
        {"vertical line at 1/8 inch keeps the cell height",
         "\x1b"
         "0\xb3",
         {{17, 0, 2, 25, 1}, {17, 23, 2, 25, 1}}},
        {"horizontal line", "\xc4", {{0, 23, 19, 2, 1}, {17, 23, 19, 2, 1}}},
        {"cross",
         "\xc5",
         {{17, 0, 2, 25, 1}, {17, 23, 2, 37, 1}, {0, 23, 19, 2, 1}, {17, 23, 19, 2, 1}}},
        {"corner", "\xda", {{17, 23, 2, 37, 1}, {17, 23, 19, 2, 1}}},
        {"double horizontal line",
         "\xcd",
         {{0, 19, 19, 2, 1}, {0, 27, 19, 2, 1}, {17, 19, 19, 2, 1}, {17, 27, 19, 2, 1}}},
        {"in elite condensed", "\x1bM\x0f\xc4", {{0, 23, 10, 2, 1}, {8, 23, 10, 2, 1}}},
        {"light shade", "\xb0", {{0, 0, 36, 60, 0.25}}},
        {"medium shade", "\xb1", {{0, 0, 36, 60, 0.5}}},
        {"dark shade", "\xb2", {{0, 0, 36, 60, 0.75}}},
        {"full block", "\xdb", {{0, 0, 36, 60, 1}}},
        {"lower half block", "\xdc", {{0, 30, 36, 30, 1}}},
        {"left half block", "\xdd", {{0, 0, 18, 60, 1}}},
        {"right half block", "\xde", {{18, 0, 18, 60, 1}}},
        {"upper half block", "\xdf", {{0, 0, 36, 30, 1}}},
        {"subscript leaves graphics as they are", "\x1bS\x01\xdb", {{0, 0, 36, 60, 1}}},
        {"double width", "\x1bW\x01\xdb", {{0, 0, 72, 60, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto boxes = boxes_of(c.bytes);
        // The boxes are compared by index, so their order counts too: in the cross, the arms come
        // as up, down, left, right.
        ASSERT_EQ(boxes.size(), c.boxes.size());
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_NEAR(boxes[i].x, c.boxes[i].x, 1e-9) << i;
            EXPECT_NEAR(boxes[i].y, c.boxes[i].y, 1e-9) << i;
            EXPECT_NEAR(boxes[i].width, c.boxes[i].width, 1e-9) << i;
            EXPECT_NEAR(boxes[i].height, c.boxes[i].height, 1e-9) << i;
            EXPECT_DOUBLE_EQ(boxes[i].darkness, c.boxes[i].darkness) << i;
        }
    }
    // Box characters are no text: the letters around one are runs of their own.
    const auto runs = runs_of(
        "A\xb3"
        "B");
    ASSERT_EQ(runs.size(), 2u);
    // The box character takes up a cell like a letter, so B stands two cells in.
    EXPECT_NEAR(runs[1].x, left + 72, 1e-9);
}

TEST(EscpInterpreter, VerticalLinesJoinFromLineToLine) {
    const auto boxes = boxes_of("\x1b+7\xb3\r\n\xc5\r\n\xb3\r\n\xc3");
    double reached = 0;
    for (const Box& box : boxes) {
        // Vertical strokes are 2 wide and the horizontal arms here 19, so the width alone picks
        // out the vertical ones.
        if (box.width == 2) {
            // A stroke may begin no lower than the ones before it have reached; otherwise there is
            // a gap between lines. At the pitch of 55 the first line reaches 55, where the second
            // begins, and the four lines end at 220.
            EXPECT_LE(box.y, reached + 1e-9);
            reached = std::max(reached, box.y + box.height);
        }
    }
    EXPECT_NEAR(reached, 4 * 55, 1e-9);
}

TEST(EscpInterpreter, BitImagesAreTheirDots) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Box> boxes;
        double next_x;  // where the text after the image begins
    };
    // The high bit is the top pin. With eight pins a dot is 6 units high, so 0x01 lies at 7 × 6 =
    // 42, and 0x3C, bits 2 to 5 from the top, runs from 12 for 24 units. A column is 360 / dpi
    // wide: 6 at 60 dpi, 3 at 120. Fills come in the order in which their runs end: for 0x81 0x80
    // 0x81 the first bottom dot comes before the long top bar.
    const Case cases[] = {
        {"ESC K 60 dpi, top and bottom pin",
         "\x1bK\x02\x00\x80\x01"s,
         {{0, 0, 6, 6, 1}, {6, 42, 6, 6, 1}},
         12},
        {"ESC L 120 dpi, touching dots as one", "\x1bL\x01\x00\x3c"s, {{0, 12, 3, 24, 1}}, 3},
        {"ESC Y 120 dpi", "\x1bY\x01\x00\x01"s, {{0, 42, 3, 6, 1}}, 3},
        {"ESC Z 240 dpi, the same dots side by side as one",
         "\x1bZ\x02\x00\x80\x80"s,
         {{0, 0, 3, 6, 1}},
         3},
        {"a run that changes starts a fill of its own",
         "\x1bK\x03\x00\xc0\xc0\xe0"s,
         {{0, 0, 12, 12, 1}, {12, 0, 6, 18, 1}},
         18},
        {"runs that go on and end side by side",
         "\x1bK\x03\x00\x81\x80\x81"s,
         {{0, 42, 6, 6, 1}, {0, 0, 18, 6, 1}, {12, 42, 6, 6, 1}},
         18},
        {"ESC * 39: 180 dpi, 24 pins",
         "\x1b*\x27\x01\x00\xff\x00\x01"s,
         {{0, 0, 2, 16, 1}, {0, 46, 2, 2, 1}},
         2},
        {"ESC * 72: 360 dpi, 48 pins",
         "\x1b*\x48\x01\x00\xc0\x00\x00\x00\x00\x01"s,
         {{0, 0, 1, 2, 1}, {0, 47, 1, 1, 1}},
         1},
        {"ESC ? reassigns ESC K", "\x1b?K\x01\x1bK\x01\x00\x80"s, {{0, 0, 3, 6, 1}}, 3},
        // ESC/P Reference Manual, ESC ^: m 0 60 and m 1 120 dpi across, nine dots of 1/72 inch
        // down, the ninth the high bit of each column's second byte.
        {"ESC ^ nine-pin image, 60 dpi",
         "\x1b^\x00\x04\x00\xff\x80\xff\x80\xff\x80\xff\x80"s,
         // The four equal columns close up into one bar.
         {{0, 0, 24, 45, 1}},
         24},
        {"ESC ^ 120 dpi, the ninth dot alone, the second byte's low bits unused",
         "\x1b^\x01\x02\x00\x00\x80\x80\x7f"s,
         {{0, 40, 3, 5, 1}, {3, 0, 3, 5, 1}},
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The X marks where the print position stands after the image.
        const Document document = convert(c.bytes + "X");
        ASSERT_EQ(document.pages.size(), 1u);
        const auto& fills = document.pages[0].fills;
        ASSERT_EQ(fills.size(), c.boxes.size());
        for (std::size_t i = 0; i < fills.size(); ++i) {
            EXPECT_NEAR(fills[i].x - left, c.boxes[i].x, 1e-9) << i;
            EXPECT_NEAR(fills[i].y - top, c.boxes[i].y, 1e-9) << i;
            EXPECT_NEAR(fills[i].width, c.boxes[i].width, 1e-9) << i;
            EXPECT_NEAR(fills[i].height, c.boxes[i].height, 1e-9) << i;
        }
        ASSERT_EQ(document.pages[0].runs.size(), 1u);
        EXPECT_NEAR(document.pages[0].runs[0].x - left, c.next_x, 1e-9);
    }
    // Columns past the right margin are not printed.
    const Document clipped = convert("\x1bQ\x01\x1bK\x08\x00"s + std::string(8, '\xff'));
    ASSERT_EQ(clipped.pages.size(), 1u);
    ASSERT_EQ(clipped.pages[0].fills.size(), 1u);
    // The margin at column 1 leaves 36 units, so six of the eight columns of 6 are printed, and
    // being equal they close up into one fill.
    EXPECT_NEAR(clipped.pages[0].fills[0].width, 36, 1e-9);
}

// The text of each run with its x from the left edge of the printable area and its line.
struct Placed {
    std::string text;
    double x;
    int line;
};

std::vector<Placed> placed(const std::string& bytes) {
    std::vector<Placed> out;
    for (const TextRun& run : runs_of(bytes)) {
        out.push_back(
            {run.text, run.x - left, static_cast<int>(std::lround((run.top - top) / 60))});
    }
    return out;
}

void expect_placed(const std::vector<Placed>& got, const std::vector<Placed>& expected) {
    // This ASSERT leaves only the helper, so after a wrong count the caller still goes on to its
    // next case.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].text, expected[i].text) << i;
        EXPECT_NEAR(got[i].x, expected[i].x, 1e-9) << i;
        EXPECT_EQ(got[i].line, expected[i].line) << i;
    }
}

// A table of streams, each with its runs where they are placed.
struct PlacedCase {
    const char* name;
    std::string bytes;
    std::vector<Placed> runs;
};

void check_placed(const std::vector<PlacedCase>& cases) {
    for (const PlacedCase& c : cases) {
        SCOPED_TRACE(c.name);
        expect_placed(placed(c.bytes), c.runs);
    }
}

TEST(EscpInterpreter, MarginsStartTheLineAtTheNewMargin) {
    // ESC/P Reference Manual, ESC l and ESC Q: set at the beginning of a line; data before the
    // command on the same line is dropped, and printing goes on from the left margin.
    const std::vector<PlacedCase> cases = {
        {"ESC l back to column 0",
         "\x1bl\x0a"
         "col 10\r\n\x1bl\x00"
         "col 0"s,
         {{"col 10", 360, 0}, {"col 0", 0, 1}}},
        {"ESC l forward in mid-line drops the text before it",
         "weg\x1bl\x05"
         "da"s,
         {{"da", 5 * 36, 0}}},
        {"ESC Q in mid-line drops the text before it",
         "weg\x1bQ\x28"
         "da"s,
         {{"da", 0, 0}}},
        {"ESC Q moves the right margin in: the line wraps at it",
         "\x1bQ\x03"
         "abcd"s,
         {{"abc", 0, 0}, {"d", 0, 1}}},
        {"ESC l past the right margin is ignored, the text kept",
         "ab\x1bQ\x0a\x1bl\x0a"
         "cd"s,
         {{"cd", 0, 0}}},
        {"ESC l in elite counts elite columns",
         "\x1bM\x1bl\x06"
         "x"s,
         {{"x", 6 * 30, 0}}},
    };
    // ESC l 10 with a right margin of 10 would leave no column to print in, hence it is ignored;
    // the ab in that stream has already been dropped by the ESC Q before it.
    check_placed(cases);
}

TEST(EscpInterpreter, HorizontalTabAtTheRightMargin) {
    // ESC/P Reference Manual, HT: ignored when the next tab lies to the right of the right
    // margin; the score lines are not drawn over the space a tab skips.
    const std::vector<PlacedCase> cases = {
        {"a tab at the right margin is taken: the next character goes on the next line",
         "\x1bQ\x10"
         "a\tb\tc"s,
         {{"a", 0, 0}, {"b", 8 * 36, 0}, {"c", 0, 1}}},
        {"a tab past the right margin is ignored",
         "\x1bQ\x0c"
         "a\tb\tc"s,
         {{"a", 0, 0}, {"bc", 8 * 36, 0}}},
        {"ESC D stops past the right margin are ignored",
         "\x1bQ\x0c\x1b"
         "D\x04\x0e\x00"
         "a\tb\tc"s,
         {{"a", 0, 0}, {"bc", 4 * 36, 0}}},
    };
    // The default stops are at columns 8, 16 and so on. With the margin at 16 the second tab lands
    // on it and c wraps; with the margin at 12 that tab does nothing, and c joins b in one run.
    check_placed(cases);
    const auto underlined = runs_of(
        "\x1b-\x01"
        "a\tb");
    // The skipped space belongs to neither run, and so it carries no underline.
    ASSERT_EQ(underlined.size(), 2u);
    EXPECT_EQ(underlined[0].text, "a");
    EXPECT_TRUE(underlined[0].underline);
    EXPECT_NEAR(underlined[1].x, left + 8 * 36, 1e-9);
}

TEST(EscpInterpreter, ScoreLines) {
    // ESC/P Reference Manual, ESC ( -: ESC ( - 3 0 1 d1 d2, d1 1 under, 2 through, 3 over the
    // characters; d2 0 none, 1 single, 2 double, 5 and 6 broken single and double. Each place
    // keeps its own line; ESC - and ESC ! set the single underline.
    using escp::Score;
    struct Case {
        const char* name;
        std::string bytes;
        Score under, through, over;
    };
    // The NUL of the length needs the s suffix, and d1 and d2 are appended as single characters
    // because d2 may itself be 0.
    const auto select = [](char d1, char d2) {
        std::string command = "\x1b(-\x03\x00\x01"s;
        command.push_back(d1);
        command.push_back(d2);
        return command;
    };
    const Case cases[] = {
        {"strike-through", select(2, 1), Score::none, Score::single, Score::none},
        {"overscore", select(3, 1), Score::none, Score::none, Score::single},
        {"double underline", select(1, 2), Score::double_line, Score::none, Score::none},
        {"broken single and double", select(1, 5) + select(3, 6), Score::single_broken, Score::none,
         Score::double_broken},
        {"all three at once", select(1, 1) + select(2, 2) + select(3, 1), Score::single,
         Score::double_line, Score::single},
        {"d2 0 cancels its place only", select(1, 1) + select(2, 1) + select(1, 0), Score::none,
         Score::single, Score::none},
        {"an unknown d2 leaves the line as it is", select(2, 2) + select(2, 3), Score::none,
         Score::double_line, Score::none},
        {"ESC - 1 after a double underline", select(1, 2) + "\x1b-\x01", Score::single, Score::none,
         Score::none},
        {"ESC - 0 ends the underline, not the others", select(1, 1) + select(3, 1) + "\x1b-0",
         Score::none, Score::none, Score::single},
        {"ESC @ ends them all", select(1, 1) + select(2, 1) + "\x1b@", Score::none, Score::none,
         Score::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto runs = runs_of(c.bytes + "a b ");
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].under_score, c.under);
        // The plain underline flag must agree with under_score, whichever command set the line.
        EXPECT_EQ(runs[0].underline, c.under != Score::none);
        EXPECT_EQ(runs[0].strike_through, c.through);
        EXPECT_EQ(runs[0].overscore, c.over);
        // A line runs over the blanks too, the last one included.
        const bool scored =
            c.under != Score::none || c.through != Score::none || c.over != Score::none;
        // The trailing blank of the input stays only if some line is drawn across it; otherwise it
        // is dropped like other trailing blanks.
        EXPECT_EQ(runs[0].text, scored ? "a b " : "a b");
    }
    // Runs split where a line begins.
    const auto split = runs_of("ab" + select(2, 1) + "cd");
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[1].text, "cd");
    EXPECT_EQ(split[1].strike_through, Score::single);
}

TEST(EscpInterpreter, FullJustificationBreaksAtTheLastBlank) {
    // ESC/P Reference Manual, ESC a: with full justification a line that fills up is broken at
    // its last blank, the word begun after it goes on the next line, and the words of the full
    // line are spread to both margins.
    const std::string a(30, 'a');
    const std::string b(30, 'b');
    const std::string c(30, 'c');
    const double width = right - left;
    const std::string full =
        "\x1b"
        "a\x03";
    // Three words of 30 with two blanks need 92 columns of the 80. Broken at the last blank, the
    // first two words remain, and the second ends at the right margin, so it starts at 2880 - 1080
    // = 1800. Without a blank to break at, the line is cut after 80 cells; left-justified, it is
    // cut there too: 62 columns before the third word leave 18 of its letters.
    const std::vector<PlacedCase> cases = {
        {"the third word goes on the next line whole",
         full + a + " " + b + " " + c + "\r\n",
         {{a, 0, 0}, {b, width - 30 * 36, 0}, {c, 0, 1}}},
        {"two blanks between the words: both spread",
         full + a + "  " + b + " " + c + "\r\n",
         {{a, 0, 0}, {b, width - 30 * 36, 0}, {c, 0, 1}}},
        {"a word as wide as the line breaks where the line ends",
         full + std::string(81, 'x'),
         {{std::string(80, 'x'), 0, 0}, {"x", 0, 1}}},
        {"left justification breaks inside the word",
         a + " " + b + " " + c,
         {{a + " " + b + " " + std::string(18, 'c'), 0, 0}, {std::string(12, 'c'), 0, 1}}},
    };
    check_placed(cases);
}

TEST(EscpCommandSet, EachRowIsFoundByItsCodeNamedAfterItAndTakesItWhole) {
    for (const escp::Command& command : escp::command_set()) {
        SCOPED_TRACE(command.name);
        // Comparing addresses shows that the lookup returns this very row; two rows with the same
        // code would fail here.
        EXPECT_EQ(escp::find_command(command.code), &command);
        // Codes of a single byte are not held to this naming rule.
        if (command.code.size() > 1) {
            const std::string named = escp::command_name(command.code) + " ";
            EXPECT_EQ(command.name.substr(0, named.size()), named);
        }
        // With parameters and counts of zero, a command takes its code at least.
        const std::string stream = std::string(command.code) + std::string(64, '\0');
        // The 64 zero bytes give every parameter and count something to read, and a length beyond
        // them would mean that the command asks for more than its zero counts call for.
        const escp::CommandLength length = command.length(stream);
        EXPECT_GE(length.bytes, command.code.size());
        EXPECT_LE(length.bytes, stream.size());
    }
}

TEST(EscpInterpreter, RandomBytesInPiecesGiveADocumentOnTheSheet) {
    // The fixed seed makes a failure repeatable with the same standard library; the distributions
    // may yield other values in another one.
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> piece(1, 70000);
    std::string stream(std::size_t{10} * 1024 * 1024, '\0');
    for (char& c : stream) {
        c = static_cast<char>(byte(random));
    }
    Interpreter interpreter(PaperSize::a4);
    for (std::size_t at = 0; at < stream.size();) {
        // A piece is at least one byte, so the loop ends, and the last one is cut to what is left
        // of the stream.
        const std::size_t length = std::min(piece(random), stream.size() - at);
        interpreter.feed(std::string_view(stream).substr(at, length));
        at += length;
    }
    const Document document = interpreter.finish_job();
    EXPECT_FALSE(document.pages.empty());
    // Among ten million random bytes there are sure to be commands that the interpreter has to
    // warn about.
    EXPECT_FALSE(interpreter.take_warnings().empty());
    for (const escp::Page& page : document.pages) {
        for (const TextRun& run : page.runs) {
            // Whatever the bytes ask for, marks must begin on the sheet and may not run off its
            // bottom. ASSERT stops at the first stray one, as a broken rule could otherwise report
            // thousands.
            ASSERT_GE(run.x, 0);
            ASSERT_LT(run.x, document.paper.width);
            ASSERT_GE(run.top, 0);
            ASSERT_LE(run.top + run.height, document.paper.height);
        }
        for (const Fill& fill : page.fills) {
            ASSERT_GE(fill.x, 0);
            ASSERT_LT(fill.x, document.paper.width);
            ASSERT_GE(fill.y, 0);
            ASSERT_LE(fill.y + fill.height, document.paper.height);
        }
    }
}

}  // namespace
