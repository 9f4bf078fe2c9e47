#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "escp/interpreter.h"
#include "printer/lpt1.h"
#include "scorertip/commands.h"
#include "scorertip/data.h"
#include "support/printer_directory.h"
#include "support/scripted_console.h"
#include "tabletip/commands.h"
#include "tabletip/data.h"

namespace {

using escp::Document;
using escp::Fill;
using escp::Script;
using escp::TextRun;
using testing_support::PrinterDirectory;
using testing_support::ScriptedConsole;

constexpr double mm = 360 / 25.4;
constexpr double left = 3 * mm;
constexpr double line_width = 8 * 360;
constexpr double top = 4.2 * mm;
constexpr double elite_condensed = 18;

// The four reports as the programs send them, converted.
class EscpReports : public ::testing::Test {
protected:
    static Document converted(void (*command)()) {
        PrinterDirectory::plain_file();
        platform::open_printer();
        command();
        escp::Interpreter interpreter(escp::PaperSize::a4);
        interpreter.feed(PrinterDirectory::printed());
        EXPECT_TRUE(interpreter.take_warnings().empty());
        return interpreter.finish_job();
    }

    static void arrange_scorers() {
        scorertip::build_season_data();
        for (std::size_t s = 1; s <= scorertip::scorer_count; ++s) {
            scorertip::scorers[s].goals = static_cast<std::uint8_t>(s % 19);
        }
    }

    static void arrange_table() {
        tabletip::build_season_data();
        for (std::size_t k = 1; k <= tabletip::club_count; ++k) {
            tabletip::current_places[k] = static_cast<std::uint8_t>(tabletip::club_count + 1 - k);
        }
    }

    static const TextRun& run_with(const Document& document, const std::string& text) {
        const auto& runs = document.pages.at(0).runs;
        const auto found = std::find_if(runs.begin(), runs.end(), [&](const TextRun& run) {
            return run.text.find(text) != std::string::npos;
        });
        EXPECT_NE(found, runs.end()) << text;
        return found != runs.end() ? *found : runs.at(0);
    }

    // The vertical strokes through the middle of printing column `column` in elite condensed,
    // joined where they touch: the extents from top to bottom.
    static std::vector<std::pair<double, double>> vertical_line(const Document& document,
                                                                int column) {
        const double middle = left + (column + 0.5) * elite_condensed;
        std::vector<Fill> strokes;
        for (const Fill& fill : document.pages.at(0).fills) {
            if (fill.x < middle && fill.x + fill.width > middle && fill.height > fill.width) {
                strokes.push_back(fill);
            }
        }
        std::sort(strokes.begin(), strokes.end(),
                  [](const Fill& a, const Fill& b) { return a.y < b.y; });
        std::vector<std::pair<double, double>> extents;
        for (const Fill& fill : strokes) {
            if (!extents.empty() && fill.y <= extents.back().second + 1e-9) {
                extents.back().second = std::max(extents.back().second, fill.y + fill.height);
            } else {
                extents.emplace_back(fill.y, fill.y + fill.height);
            }
        }
        return extents;
    }

    PrinterDirectory directory_;
    ScriptedConsole console_;
};

TEST_F(EscpReports, ScorerMatrix) {
    arrange_scorers();
    const Document document = converted(scorertip::print_all);
    ASSERT_EQ(document.pages.size(), 1u);

    // The title: condensed pica doubled (8.57 cpi), twice the cell height, centred on its line
    // (the second, 55/360 inch down), growing upwards from its baseline 40/360 below the line.
    const TextRun& title = run_with(document, "Spielstand Torschützen");
    EXPECT_EQ(title.text, "Spielstand Torschützen");
    EXPECT_DOUBLE_EQ(title.cell_width, 42);
    EXPECT_DOUBLE_EQ(title.height, 96);
    EXPECT_NEAR(title.x, left + (line_width - 22 * 42) / 2, 1e-9);
    EXPECT_NEAR(title.top, top + 55 + 40 - 80, 1e-9);

    // The matrix in elite condensed: heading rows from the fourth line on, 55/360 apart.
    const double place_row = top + 3 * 55;
    // The first place cell: the line, a blank, then the place number.
    const TextRun& place = run_with(document, "1.");
    EXPECT_EQ(place.text.rfind("1.", 0), 0u);
    EXPECT_DOUBLE_EQ(place.cell_width, elite_condensed);
    EXPECT_NEAR(place.top, place_row, 1e-9);
    EXPECT_NEAR(place.x, left + 26 * elite_condensed, 1e-9);

    // Points are subscript: two thirds of the cell, at its foot, in the same pitch.
    const auto& runs = document.pages[0].runs;
    const auto points = std::find_if(runs.begin(), runs.end(), [](const TextRun& run) {
        return run.script == Script::subscript;
    });
    ASSERT_NE(points, runs.end());
    EXPECT_DOUBLE_EQ(points->height, 32);
    EXPECT_DOUBLE_EQ(points->cell_width, elite_condensed);
    const double row_top = points->top - 16;
    EXPECT_NEAR(std::fmod(row_top - top, 55), 0, 1e-6);
    // Beside it on the same line, the rank in full height.
    const auto rank = std::find_if(runs.begin(), runs.end(), [&](const TextRun& run) {
        return run.script == Script::normal && std::abs(run.top - row_top) < 1e-9 &&
               std::abs(run.x + static_cast<double>(run.text.size()) * run.cell_width - points->x) <
                   1e-9;
    });
    EXPECT_NE(rank, runs.end());

    // Every tipper's vertical line runs unbroken from the short-name row to the foot of the last
    // scorer row; the first from the place row.
    const double last_row_end = top + (7 + scorertip::scorer_count) * 55;
    for (int p = 0; p < 11; ++p) {
        SCOPED_TRACE(p);
        const auto extents = vertical_line(document, 24 + 6 * p);
        ASSERT_EQ(extents.size(), 1u);
        EXPECT_LE(extents[0].first, place_row + 55);
        EXPECT_NEAR(extents[0].second, last_row_end, 1e-9);
    }
    EXPECT_NEAR(vertical_line(document, 24)[0].first, place_row, 1e-9);
}

TEST_F(EscpReports, TableMatrix) {
    arrange_table();
    const Document document = converted(tabletip::print_all);
    ASSERT_EQ(document.pages.size(), 1u);
    const TextRun& title = run_with(document, "Spielstand Tabellentip");
    EXPECT_DOUBLE_EQ(title.height, 96);
    EXPECT_NEAR(title.x, left + (line_width - 22 * 42) / 2, 1e-9);
    EXPECT_NEAR(title.top, top + 60 + 40 - 80, 1e-9);
    // The place row follows on the line after the title, then the other rows at 1/6 inch.
    const double place_row = top + 2 * 60;
    const double last_row_end = top + (6 + tabletip::club_count) * 60;
    for (int p = 0; p < 13; ++p) {
        SCOPED_TRACE(p);
        const auto extents = vertical_line(document, 36 + 6 * p);
        ASSERT_EQ(extents.size(), 1u);
        EXPECT_LE(extents[0].first, place_row + 60);
        EXPECT_NEAR(extents[0].second, last_row_end, 1e-9);
    }
}

TEST_F(EscpReports, StandingsLists) {
    struct Case {
        const char* name;
        void (*arrange)();
        void (*command)();
        std::string title;
        double title_x;
        double first_line_x;  // of the place number after the blanks, in pica
    };
    const Case cases[] = {
        {"scorer program", arrange_scorers, scorertip::print_standings, "Spielstand Torschützen",
         left + 40 * 42, left + 46 * 36},
        {"table program", arrange_table, tabletip::print_standings, "Spielstand Tabellentip",
         left + 9 * 42, left + 9 * 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        const Document document = converted(c.command);
        ASSERT_EQ(document.pages.size(), 1u);
        const TextRun& title = run_with(document, c.title);
        EXPECT_DOUBLE_EQ(title.height, 96);
        EXPECT_NEAR(title.x, c.title_x, 1e-9);
        // The first standings line is pica on the line under the title.
        const TextRun& first = run_with(document, "1.");
        EXPECT_DOUBLE_EQ(first.cell_width, 36);
        EXPECT_DOUBLE_EQ(first.height, 48);
        EXPECT_NEAR(first.top, top + 120, 1e-9);
        EXPECT_NEAR(first.x, c.first_line_x, 1e-9);
    }
}

}  // namespace
