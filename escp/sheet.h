#pragma once

#include "escp/interpreter.h"
#include "page/page_model.h"

// The sheet as the printer sees it: where the print head can reach on a single sheet.
namespace escp {

inline constexpr double units_per_inch = 360;
inline constexpr double units_per_mm = units_per_inch / 25.4;

// Height of a character cell: the 24 pins of the head at 1/180 inch. Characters stand on a
// baseline 20/180 inch below the top pin.
inline constexpr double cell_height = 48;
inline constexpr double baseline = 40;

struct Sheet {
    Paper paper;
    double printable_left = 0;    // the default left margin
    double printable_right = 0;   // the default right margin
    double printable_top = 0;     // the top-of-form position: the head's top pin on the first line
    double printable_bottom = 0;  // no character cell reaches below this
};

Sheet sheet_of(PaperSize size);

}  // namespace escp
