#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/renderer.h"
#include "support/working_directory.h"

// The renderer's PDF read back with poppler's tools, as a viewer or printer reads it.
namespace {

using testing_support::WorkingDirectory;

constexpr double a4_width = 210 / 25.4 * 360;
constexpr double a4_height = 297 / 25.4 * 360;

std::string output_of(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe.get())) > 0) {
        out.append(chunk, got);
    }
    return out;
}

escp::TextRun run(double x, double top, std::string text, double cell_width = 36,
                  double height = 60) {
    escp::TextRun r;
    r.x = x;
    r.top = top;
    r.cell_width = cell_width;
    r.height = height;
    r.text = std::move(text);
    return r;
}

struct Word {
    std::string text;
    double x_min, y_min, x_max, y_max;  // points
};

// The value of attribute name="..." in text, searched from at.
double attribute(const std::string& text, const std::string& name, std::size_t at) {
    const std::size_t start = text.find(name + "=\"", at) + name.size() + 2;
    return std::stod(text.substr(start, text.find('"', start) - start));
}

// The words of one page as pdftotext -bbox places them.
std::vector<Word> words_of(const escp::Document& document, int page = 1) {
    WorkingDirectory::write("out.pdf", pdf::render(document));
    const std::string html = output_of("pdftotext -bbox -f " + std::to_string(page) + " -l " +
                                       std::to_string(page) + " out.pdf -");
    std::vector<Word> words;
    for (std::size_t at = html.find("<word "); at != std::string::npos;
         at = html.find("<word ", at + 1)) {
        const std::size_t text = html.find('>', at) + 1;
        words.push_back({html.substr(text, html.find("</word>", text) - text),
                         attribute(html, "xMin", at), attribute(html, "yMin", at),
                         attribute(html, "xMax", at), attribute(html, "yMax", at)});
    }
    return words;
}

class PdfRenderer : public testing::Test {
protected:
    WorkingDirectory directory_{"pdf"};
};

TEST_F(PdfRenderer, OnePdfPageOfThePaperSizePerPage) {
    struct Case {
        const char* what;
        escp::Paper paper;
        std::size_t pages;
        std::size_t pdf_pages;  // a PDF has at least one page
        const char* size;       // as pdfinfo shows it
    };
    const Case cases[] = {
        {"A4, three pages, one of them blank", {a4_width, a4_height}, 3, 3, "595.276 x 841.89"},
        {"letter", {3060, 3960}, 1, 1, "612 x 792"},
        {"no page at all", {a4_width, a4_height}, 0, 1, "595.276 x 841.89"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        escp::Document document{c.paper, {}};
        for (std::size_t p = 0; p < c.pages; ++p) {
            document.pages.emplace_back();
            if (p != 1) {
                document.pages.back().runs.push_back(run(360, 360, "Seite"));
            }
        }
        WorkingDirectory::write("out.pdf", pdf::render(document));
        const std::string info = output_of("pdfinfo -f 1 -l 99 out.pdf");
        // pdfinfo aligns its columns with runs of blanks.
        std::string compact;
        std::unique_copy(info.begin(), info.end(), std::back_inserter(compact),
                         [](char a, char b) { return a == ' ' && b == ' '; });
        EXPECT_NE(compact.find("Pages: " + std::to_string(c.pdf_pages) + "\n"), std::string::npos)
            << info;
        for (std::size_t p = 1; p <= c.pdf_pages; ++p) {
            const std::string line = "Page " + std::to_string(p) + " size: " + c.size + " pts";
            EXPECT_NE(compact.find(line), std::string::npos) << line << "\n" << info;
        }
    }
}

TEST_F(PdfRenderer, EveryCharacterTakesOneCellAndTheTextIsExtractable) {
    escp::Document document{{a4_width, a4_height}, {{}}};
    auto& runs = document.pages[0].runs;
    // Pica at 1 inch from the left and top; condensed elite; double width; a character the face
    // lacks and one that needs two bytes of UTF-8 in between.
    runs.push_back(run(360, 360, "Müller    12"));
    runs.push_back(run(360, 600, "a\u4e2db 1000", 18, 60));
    runs.push_back(run(720, 900, "Titel", 72, 120));
    const std::vector<Word> words = words_of(document);
    ASSERT_EQ(words.size(), 5u);
    struct Expected {
        const char* text;
        double x_min, x_max, y_min, y_max;  // in points
    };
    // The glyphs' ascent fills the cell above the baseline, 5/6 of its height; their descent
    // goes below it (DejaVu Sans Mono: ascent 928, descent 235 per 1000 of the em).
    const double box = 5.0 / 6 * (928 + 235) / 928;
    const Expected expected[] = {
        {"Müller", 72, 72 + 6 * 7.2, 72, 72 + 12 * box},
        {"12", 72 + 10 * 7.2, 72 + 12 * 7.2, 72, 72 + 12 * box},
        {"a\u4e2db", 72, 72 + 3 * 3.6, 120, 120 + 12 * box},
        {"1000", 72 + 4 * 3.6, 72 + 8 * 3.6, 120, 120 + 12 * box},
        {"Titel", 144, 144 + 5 * 14.4, 180, 180 + 24 * box},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(words[i].text, expected[i].text);
        EXPECT_NEAR(words[i].x_min, expected[i].x_min, 0.05);
        EXPECT_NEAR(words[i].x_max, expected[i].x_max, 0.05);
        EXPECT_NEAR(words[i].y_min, expected[i].y_min, 0.05);
        EXPECT_NEAR(words[i].y_max, expected[i].y_max, 0.05);
    }
}

// The grey levels of the first page at 180 dots per inch (2 units a dot), row by row.
std::vector<std::string> pixels_of(const escp::Document& document) {
    WorkingDirectory::write("out.pdf", pdf::render(document));
    std::system("pdftoppm -gray -r 180 -f 1 -l 1 out.pdf page");
    const std::string pgm = WorkingDirectory::read("page-1.pgm");
    // P5, width, height, maxval, each followed by one white-space character.
    std::size_t at = 2;
    int fields[3];
    for (int& field : fields) {
        at = pgm.find_first_of("0123456789", at);
        std::size_t length;
        field = std::stoi(pgm.substr(at), &length);
        at += length;
    }
    std::vector<std::string> rows;
    rows.reserve(static_cast<std::size_t>(fields[1]));
    for (int y = 0; y < fields[1]; ++y) {
        rows.push_back(pgm.substr(at + 1 + static_cast<std::size_t>(y * fields[0]),
                                  static_cast<std::size_t>(fields[0])));
    }
    return rows;
}

int grey(const std::vector<std::string>& rows, double x, double y) {
    return static_cast<unsigned char>(
        rows.at(static_cast<std::size_t>(y / 2)).at(static_cast<std::size_t>(x / 2)));
}

TEST_F(PdfRenderer, FillsInTheirGreyAndTheStylesOfText) {
    escp::Document document{{a4_width, a4_height}, {{}}};
    auto& page = document.pages[0];
    page.fills.push_back({360, 360, 200, 200, 1});
    page.fills.push_back({720, 360, 200, 200, 0.5});
    page.fills.push_back({1080, 360, 200, 200, 0.25});
    escp::TextRun bold = run(360, 1000, "fett");
    bold.bold = true;
    escp::TextRun strike = run(360, 1100, "doppelt");
    strike.double_strike = true;
    escp::TextRun italic = run(360, 1200, "kursiv");
    italic.italic = true;
    escp::TextRun underline = run(360, 1300, "_unter_strichen", 36, 120);
    underline.underline = true;
    page.runs = {run(360, 900, "normal"), bold, strike, italic, underline};

    const std::vector<std::string> rows = pixels_of(document);
    EXPECT_EQ(grey(rows, 460, 460), 0);
    EXPECT_NEAR(grey(rows, 820, 460), 128, 2);
    EXPECT_NEAR(grey(rows, 1180, 460), 191, 2);
    EXPECT_EQ(grey(rows, 1400, 460), 255);
    // The underline runs under the whole run, blanks included, half the descent below the
    // baseline (5/6 of the cell down).
    const double under = 1300 + 100 + 0.5 * 0.236 * 100 / 0.928;
    for (int x = 370; x < 360 + 15 * 36; x += 10) {
        EXPECT_LT(grey(rows, x, under + 3), 128) << x;
    }
    EXPECT_EQ(grey(rows, 450, under + 10), 255);

    const std::string fonts = output_of("pdffonts out.pdf");
    EXPECT_NE(fonts.find("DejaVuSansMono "), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("DejaVuSansMono-Bold "), std::string::npos) << fonts;
    // Slanted, not another face; bold and double strike in the bold face: nothing else.
    EXPECT_EQ(std::count(fonts.begin(), fonts.end(), '\n'), 2 + 2) << fonts;
    std::vector<std::string> texts;
    for (const Word& word : words_of(document)) {
        texts.push_back(word.text);
    }
    EXPECT_EQ(texts,
              (std::vector<std::string>{"normal", "fett", "doppelt", "kursiv", "_unter_strichen"}));
}

TEST_F(PdfRenderer, ScoreLinesUnderThroughAndOverTheCells) {
    // Cells of 36 by 120: the baseline 100 below the top, an em of 100 / 0.928 (the face's
    // ascent), lines 0.06 em thick. Blanks only, so that no glyph shows where a line is looked for.
    const double em = 100 / 0.928;
    const double thickness = 0.06 * em;
    struct Case {
        const char* name;
        escp::Score escp::TextRun::*where;
        escp::Score score;
        double first;                     // top of the first line below the cell's top
        std::vector<double> dark, light;  // offsets from the first line's top
        bool broken;
    };
    const double second = 2 * thickness;
    const Case cases[] = {
        {"double underline",
         &escp::TextRun::under_score,
         escp::Score::double_line,
         100 + 0.5 * 0.236 * em,
         {thickness / 2, second + thickness / 2},
         {thickness * 1.5, second + thickness * 2.5},
         false},
        {"strike-through",
         &escp::TextRun::strike_through,
         escp::Score::single,
         100 - 0.35 * 100,
         {thickness / 2},
         {-thickness * 1.5, thickness * 2.5},
         false},
        {"double overscore",
         &escp::TextRun::overscore,
         escp::Score::double_line,
         100 - 0.9 * 100 - thickness,
         {thickness / 2, -second + thickness / 2},
         {thickness * 2.5, -second - thickness * 1.5},
         false},
        {"broken underline",
         &escp::TextRun::under_score,
         escp::Score::single_broken,
         100 + 0.5 * 0.236 * em,
         {thickness / 2},
         {thickness * 2.5},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        escp::Document document{{a4_width, a4_height}, {{}}};
        escp::TextRun blanks = run(360, 1000, "      ", 36, 120);
        blanks.*c.where = c.score;
        document.pages[0].runs = {blanks};
        const std::vector<std::string> rows = pixels_of(document);
        const double y = 1000 + c.first;
        for (int x = 370; x < 360 + 6 * 36; x += 36) {
            for (const double dark : c.dark) {
                EXPECT_LT(grey(rows, x, y + dark), 128) << x << " " << dark;
            }
            for (const double light : c.light) {
                EXPECT_GT(grey(rows, x, y + light), 128) << x << " " << light;
            }
            // A broken line is dashed: each cell's dash ends a third of a cell before the next.
            EXPECT_EQ(grey(rows, x + 22, y + thickness / 2) > 128, c.broken) << x;
        }
    }
}

TEST_F(PdfRenderer, APdfMadePageByPageIsWrittenAsItGoesAndStopsAtAFailedWrite) {
    // A page of many fills, the kind that made whole documents large in memory.
    escp::Page page;
    for (int row = 0; row < 50; ++row) {
        for (int column = 0; column < 40; ++column) {
            page.fills.push_back({360.0 + column * 60, 360.0 + row * 60, 30, 30, 1});
        }
    }
    page.runs = {run(360, 4000, "Seite")};
    std::string written;
    pdf::Writer writer(escp::Paper{a4_width, a4_height},
                       [&written](std::string_view bytes) { written.append(bytes); });
    writer.add(page);
    const std::size_t after_one = written.size();
    writer.add(page);
    const std::size_t after_two = written.size();
    writer.finish();
    // Each page's content is out in the file once the page is added, not kept to the end.
    // (A page's 2000 fills take some 10 bytes each, compressed.)
    EXPECT_GT(after_one, 2000u * 5);
    EXPECT_GT(after_two - after_one, 2000u * 5);
    WorkingDirectory::write("out.pdf", written);
    const std::string info = output_of("pdfinfo out.pdf");
    const std::size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    EXPECT_EQ(std::stoi(info.substr(pages + 6)), 2) << info;

    // The sink's own error comes out of the writer, and nothing more is written after it.
    struct Full : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    std::size_t calls_after_failure = 0;
    bool failed = false;
    pdf::Writer failing(escp::Paper{a4_width, a4_height}, [&](std::string_view) {
        if (failed) {
            ++calls_after_failure;
        }
        failed = true;
        throw Full("disk full");
    });
    EXPECT_THROW(
        {
            failing.add(page);
            failing.finish();
        },
        Full);
    EXPECT_EQ(calls_after_failure, 0u);
}

}  // namespace
