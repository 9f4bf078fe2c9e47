#include "escp/box_drawing.h"

#include <array>

namespace escp {

namespace {

// The arms of a box-drawing character from the middle of its cell: 0 none, 1 single, 2 double.
struct Arms {
    std::uint8_t up, down, left, right;
};

// 0xB3 to 0xDA in order.
constexpr std::array<Arms, 40> box_arms = {{
    {1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {2, 2, 1, 0}, {0, 2, 1, 0},  // B3 │ ┤ ╡ ╢ ╖
    {0, 1, 2, 0}, {2, 2, 2, 0}, {2, 2, 0, 0}, {0, 2, 2, 0}, {2, 0, 2, 0},  // B8 ╕ ╣ ║ ╗ ╝
    {2, 0, 1, 0}, {1, 0, 2, 0}, {0, 1, 1, 0}, {1, 0, 0, 1}, {1, 0, 1, 1},  // BD ╜ ╛ ┐ └ ┴
    {0, 1, 1, 1}, {1, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {1, 1, 0, 2},  // C2 ┬ ├ ─ ┼ ╞
    {2, 2, 0, 1}, {2, 0, 0, 2}, {0, 2, 0, 2}, {2, 0, 2, 2}, {0, 2, 2, 2},  // C7 ╟ ╚ ╔ ╩ ╦
    {2, 2, 0, 2}, {0, 0, 2, 2}, {2, 2, 2, 2}, {1, 0, 2, 2}, {2, 0, 1, 1},  // CC ╠ ═ ╬ ╧ ╨
    {0, 1, 2, 2}, {0, 2, 1, 1}, {2, 0, 0, 1}, {1, 0, 0, 2}, {0, 1, 0, 2},  // D1 ╤ ╥ ╙ ╘ ╒
    {0, 2, 0, 1}, {2, 2, 1, 1}, {1, 1, 2, 2}, {1, 0, 1, 0}, {0, 1, 0, 1},  // D6 ╓ ╫ ╪ ┘ ┌
}};

void add(std::vector<Fill>& fills, double x, double y, double width, double height,
         double darkness = 1) {
    if (width > 0 && height > 0) {
        fills.push_back({x, y, width, height, darkness});
    }
}

// The offsets from the middle of the strokes of an arm.
std::vector<double> stroke_offsets(std::uint8_t weight) {
    if (weight == 1) {
        return {0};
    }
    if (weight == 2) {
        return {-double_stroke_offset, double_stroke_offset};
    }
    return {};
}

void append_box(const Arms& arms, const GraphicsCell& cell, std::vector<Fill>& fills) {
    const double middle_x = cell.x + cell.width / 2;
    const double half = stroke / 2;
    // Each arm runs from the far side of the middle stroke to the cell's edge, so that the arms
    // of one character join and those of neighbours meet edge to edge.
    for (const double offset : stroke_offsets(arms.up)) {
        add(fills, middle_x + offset - half, cell.top, stroke, cell.middle_y + half - cell.top);
    }
    for (const double offset : stroke_offsets(arms.down)) {
        add(fills, middle_x + offset - half, cell.middle_y - half, stroke,
            cell.bottom - (cell.middle_y - half));
    }
    for (const double offset : stroke_offsets(arms.left)) {
        add(fills, cell.x, cell.middle_y + offset - half, middle_x + half - cell.x, stroke);
    }
    for (const double offset : stroke_offsets(arms.right)) {
        add(fills, middle_x - half, cell.middle_y + offset - half,
            cell.x + cell.width - (middle_x - half), stroke);
    }
}

}  // namespace

void append_graphics_fills(std::uint8_t byte, const GraphicsCell& cell, std::vector<Fill>& fills) {
    const double height = cell.bottom - cell.top;
    const double half_height = height / 2;
    const double half_width = cell.width / 2;
    switch (byte) {
        case 0xB0:
            add(fills, cell.x, cell.top, cell.width, height, 0.25);
            return;
        case 0xB1:
            add(fills, cell.x, cell.top, cell.width, height, 0.5);
            return;
        case 0xB2:
            add(fills, cell.x, cell.top, cell.width, height, 0.75);
            return;
        case 0xDB:
            add(fills, cell.x, cell.top, cell.width, height);
            return;
        case 0xDC:
            add(fills, cell.x, cell.top + half_height, cell.width, half_height);
            return;
        case 0xDD:
            add(fills, cell.x, cell.top, half_width, height);
            return;
        case 0xDE:
            add(fills, cell.x + half_width, cell.top, half_width, height);
            return;
        case 0xDF:
            add(fills, cell.x, cell.top, cell.width, half_height);
            return;
        default:
            if (byte >= 0xB3 && byte <= 0xDA) {
                append_box(box_arms[byte - 0xB3], cell, fills);
            }
    }
}

}  // namespace escp
