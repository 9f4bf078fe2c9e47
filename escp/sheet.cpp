#include "escp/sheet.h"

#include <algorithm>

namespace escp {

namespace {

// Single sheets: 3 mm at either side and 4.2 mm at top and bottom stay blank, and an 80-column
// carriage prints at most 8 inches wide.
constexpr double side_clearance = 3 * units_per_mm;
constexpr double top_and_bottom_clearance = 4.2 * units_per_mm;
constexpr double widest_line = 8 * units_per_inch;

}  // namespace

Paper paper_of(PaperSize size) {
    if (size == PaperSize::letter) {
        return {8.5 * units_per_inch, 11 * units_per_inch};
    }
    return {210 * units_per_mm, 297 * units_per_mm};
}

Sheet sheet_of(PaperSize size) {
    Sheet sheet;
    sheet.paper = paper_of(size);
    sheet.printable_left = side_clearance;
    sheet.printable_right =
        std::min(sheet.paper.width - side_clearance, sheet.printable_left + widest_line);
    sheet.printable_top = top_and_bottom_clearance;
    sheet.printable_bottom = sheet.paper.height - top_and_bottom_clearance;
    return sheet;
}

}  // namespace escp
