#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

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
constexpr double right = left + 8 * 360;
constexpr double top = 4.2 * mm;
constexpr double cell = 48;

Document convert(const std::string& bytes, PaperSize size = PaperSize::a4) {
    Interpreter interpreter(size);
    interpreter.feed(bytes);
    return interpreter.finish_job();
}

// The runs of a one-page document.
std::vector<TextRun> runs_of(const std::string& bytes) {
    const Document document = convert(bytes);
    EXPECT_EQ(document.pages.size(), 1u);
    return document.pages.empty() ? std::vector<TextRun>{} : document.pages[0].runs;
}

TEST(EscpInterpreter, PaperSizes) {
    EXPECT_NEAR(escp::paper_of(PaperSize::a4).width, 210 * mm, 1e-9);
    EXPECT_NEAR(escp::paper_of(PaperSize::a4).height, 297 * mm, 1e-9);
    EXPECT_DOUBLE_EQ(escp::paper_of(PaperSize::letter).width, 8.5 * 360);
    EXPECT_DOUBLE_EQ(escp::paper_of(PaperSize::letter).height, 11 * 360);
    EXPECT_NEAR(convert("x", PaperSize::letter).paper.height, 11 * 360, 1e-9);
}

TEST(EscpInterpreter, PitchOfACharacterCell) {
    struct Case {
        const char* name;
        std::string setup;
        double width;
    };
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
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].text, "AB");
        EXPECT_NEAR(runs[0].x, left, 1e-9);
        EXPECT_NEAR(runs[0].cell_width, c.width, 1e-9);
        EXPECT_NEAR(runs[0].top, top, 1e-9);
    }
}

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
    EXPECT_NEAR(fed[1].top, top + 30, 1e-9);
    EXPECT_NEAR(fed[1].x, left + 72, 1e-9);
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
    const Case cases[] = {
        {"normal", "", 0, cell, 36, Script::normal},
        {"double height grows upwards from the line", "\x1bw\x01", -cell, 2 * cell, 36,
         Script::normal},
        {"double height and width", "\x1bw\x01\x1bW\x01", -cell, 2 * cell, 72, Script::normal},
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
        EXPECT_NEAR(runs[0].top, top + 60 + c.top_offset, 1e-9);
        EXPECT_NEAR(runs[0].height, c.height, 1e-9);
        EXPECT_NEAR(runs[0].cell_width, c.width, 1e-9);
        EXPECT_EQ(runs[0].script, c.script);
    }
    // On the first line of a page the printer has no room above and prints single height.
    const auto first = runs_of("\x1bw\x01X");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NEAR(first[0].height, cell, 1e-9);
}

TEST(EscpInterpreter, Justification) {
    struct Case {
        const char* name;
        std::string setup;
        double x;
    };
    const double width = 4 * 36;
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
    const double spread = (right - left - 70 * 36) / 2;
    EXPECT_NEAR(runs[0].x, left, 1e-9);
    EXPECT_NEAR(runs[1].x, left + 31 * 36 + spread, 1e-9);
    EXPECT_NEAR(runs[2].x + 8 * 36, right, 1e-9);
}

TEST(EscpInterpreter, TextRunsOfACp437Line) {
    const auto runs = runs_of(
        "  Gr\x94\xe1"
        "e M\x81ller  \r\n");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "Größe Müller");
    EXPECT_NEAR(runs[0].x, left + 72, 1e-9);
}

}  // namespace
