#pragma once

#include <string_view>

// The colour slot editor: a framed box with all 128 colour combinations and a blinking marker.
namespace toolkit {

// A rectangle of the given inside size whose outer top-left corner is (column, row); style 1
// is a single line, style 2 a double line.
void draw_frame(int column, int row, int width, int height, int style);

// Lets the user choose the colours of one slot in a box whose top-left corner is (column, row).
void edit_colour_slot(int column, int row, std::string_view title, int slot);

}  // namespace toolkit
