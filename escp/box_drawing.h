#pragma once

#include <cstdint>
#include <vector>

#include "page/page_model.h"

// The box-drawing, block and shade characters of PC437 (0xB0 to 0xDF) as fills.
namespace escp {

// Thickness of a drawn stroke: one dot of the head (1/180 inch).
inline constexpr double stroke = 2;
// Distance of each stroke of a double line from the middle of the cell.
inline constexpr double double_stroke_offset = 4;

// Where a graphics character is drawn. Horizontal strokes run at middle_y and span the whole width;
// vertical strokes span top to bottom, which reaches the next line so that rules meet.
struct GraphicsCell {
    double x = 0;
    double width = 0;
    double top = 0;
    double bottom = 0;
    double middle_y = 0;
};

void append_graphics_fills(std::uint8_t byte, const GraphicsCell& cell, std::vector<Fill>& fills);

}  // namespace escp
