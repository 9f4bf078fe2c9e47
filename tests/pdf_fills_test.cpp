/*
 * Checks that pdf::joined merges touching fills without changing the area they cover. Rows of box
 * characters are turned into fills cell by cell, joined, and then compared in two ways: by the
 * number of pieces left and by sampling points over the drawing before and after.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "escp/box_drawing.h"
#include "pdf/fills.h"
#include "text/cp437.h"

namespace {

constexpr double cell_width = 36;
constexpr double row_height = 60;

// The fills of CP437 text rows as the interpreter makes them, a character to a cell.
std::vector<escp::Fill> drawn(const std::vector<std::string>& rows) {
    std::vector<escp::Fill> fills;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // CP437 has one byte for each character, so the byte's index is also its column.
        const std::string cp437 = platform::utf8_to_cp437(rows[r]);
        for (std::size_t c = 0; c < cp437.size(); ++c) {
            const double top = static_cast<double>(r) * row_height;
            // The last value is the middle of the row, 30 below the top for a row height of 60.
            const escp::GraphicsCell cell{static_cast<double>(c) * cell_width, cell_width, top,
                                          top + row_height, top + row_height / 2};
            escp::append_graphics_fills(static_cast<std::uint8_t>(cp437[c]), cell, fills);
        }
    }
    return fills;
}

// The right and lower edges do not belong to a fill, so a point on the border of two neighbours
// lies in one of them only.
bool covered(const std::vector<escp::Fill>& fills, double x, double y) {
    for (const escp::Fill& f : fills) {
        if (x >= f.x && x < f.x + f.width && y >= f.y && y < f.y + f.height) {
            return true;
        }
    }
    return false;
}

struct Case {
    const char* what;
    std::vector<std::string> rows;
    std::size_t pieces;
};

// A box line is one piece across its cells, a double line two; a gap or another darkness keeps
// pieces apart; every point is covered as before.
TEST(PdfFills, TheArmsOfABoxLineAreJoinedIntoOnePieceAcrossItsCells) {
    // The grid gives three rules and three columns, 6 pieces; the double box has four sides of two
    // lines each, 8 pieces.
    const Case cases[] = {
        {"a horizontal line", {"────────"}, 1},
        {"a vertical line", {"│", "│", "│", "│"}, 1},
        {"a grid of three rules and three columns",
         {"┌──┬──┐", "│  │  │", "├──┼──┤", "└──┴──┘"},
         6},
        {"a double line", {"╔════╗", "║    ║", "╚════╝"}, 8},
        {"two lines with a gap", {"── ──"}, 2},
        {"shades of three darknesses side by side", {"░░▒▒▓▓"}, 3},
        {"full blocks in a square", {"██", "██"}, 1},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        const std::vector<escp::Fill> fills = drawn(one.rows);
        const std::vector<escp::Fill> joined = pdf::joined(fills);
        EXPECT_EQ(joined.size(), one.pieces);
        // Sampling at 0.25, 0.75 and so on keeps the points off whole and half units, where the
        // cells' borders and middles lie.
        for (double y = 0.25; y < static_cast<double>(one.rows.size()) * row_height; y += 0.5) {
            // Eight cells is the widest row here; for narrower drawings the points beyond the end
            // must stay uncovered.
            for (double x = 0.25; x < 8 * cell_width; x += 0.5) {
                ASSERT_EQ(covered(joined, x, y), covered(fills, x, y)) << x << ", " << y;
            }
        }
    }
}

}  // namespace
