/*
 * Turns printed bytes and bit images into marks on pages. print and print_dots add cells and fills
 * to the line in progress, flush_line lays that line on the page, and next_page moves the page
 * into pages, from where take_pages or finish_job hands it out. Positions are in 1/360 inch with y
 * growing downwards from the top of the sheet. move_to and next_page flush the line before they
 * change y or the page, so its marks land on the page they were printed for.
 */
#include "escp/state.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "escp/bit_image.h"
#include "escp/box_drawing.h"

namespace escp {

namespace {

// Positions are sums of inexact fractions, so comparisons allow for this much. Eighty pica
// characters of 36 make 2880, exactly the widest line; without the tolerance, rounding could push
// the last one onto the next line.
constexpr double tolerance = 1e-6;

// Widths of one character in 1/360 inch.
constexpr double pica_width = 36;             // 10 cpi
constexpr double elite_width = 30;            // 12 cpi
constexpr double fifteen_width = 24;          // 15 cpi
constexpr double condensed_pica_width = 21;   // 17.14 cpi
constexpr double condensed_elite_width = 18;  // 20 cpi

}  // namespace

Modes::Modes(const Sheet& sheet)
    : left_margin(sheet.printable_left),
      right_margin(sheet.printable_right),
      page_length(sheet.paper.height),
      top_of_form(sheet.printable_top) {}

// The base is built before the member sheet, so it gets a sheet of its own instead of the member,
// which is not set yet.
State::State(PaperSize size) : Modes(sheet_of(size)), sheet(sheet_of(size)) {
    y = top_of_form;
    x = left_margin;
}

// Assigns the Modes part alone: the print position, the line in progress, the pages and the job's
// counts stay.
void State::reset_modes() { static_cast<Modes&>(*this) = Modes(sheet); }

void State::warn(const std::string& text) {
    if (named.insert(text).second) {
        warnings.push_back(text);
    }
}

// A fixed advance overrides pitch and condensed. Fifteen ignores condensed, and proportional
// counts as pica: proportional elite with condensed gives 21, not 18.
double State::pitch_width() const {
    if (motion_index) {
        return *motion_index;
    }
    if (pitch == Pitch::fifteen && !proportional) {
        return fifteen_width;
    }
    const bool elite = pitch == Pitch::elite && !proportional;
    if (condensed) {
        return elite ? condensed_elite_width : condensed_pica_width;
    }
    return elite ? elite_width : pica_width;
}

double State::bottom_limit() const {
    double limit = std::min(page_length - bottom_skip, sheet.printable_bottom);
    if (bottom_margin) {
        limit = std::min(limit, *bottom_margin);
    }
    return limit;
}

bool State::room_for_mark() {
    // page_marks covers only flushed lines, so the marks still waiting in the line are added to
    // it.
    if (page_marks + line.size() < most_marks_per_page) {
        return true;
    }
    page_cut = true;
    return false;
}

void State::flush_line() {
    page_marks += line.size();
    if (line.flush(justification, left_margin, right_margin, page)) {
        page_marked = job_marked = true;
    }
}

void State::next_page() {
    flush_line();
    // Pages past the limit are discarded but still counted, for the message in finish_job. Pages
    // already handed out by take_pages count towards the limit too.
    if (pages_in_job < most_pages_per_job) {
        pages.push_back(std::move(page));
    } else {
        ++dropped_pages;
    }
    ++pages_in_job;
    cut_pages += page_cut ? 1 : 0;
    page = {};
    page_marks = 0;
    page_cut = false;
    page_marked = false;
    y = top_of_form;
}

void State::move_to(double new_y) {
    flush_line();
    y = std::max(new_y, top_of_form);
    // The whole cell must fit, not just its top. On A4 with the default spacing the 68th line
    // starts at 4079.5 and ends at 4127.5, within the limit of 4149.9; the 69th opens a new page
    // at top_of_form, whatever new_y was.
    if (y + cell_height > bottom_limit() + tolerance) {
        next_page();
    }
}

void State::carriage_return() {
    flush_line();
    x = left_margin;
}

void State::cancel_line() {
    // The dropped marks never reached page_marks, so there is no count to take back.
    line.clear();
    x = left_margin;
}

void State::line_feed() {
    carriage_return();
    double_width_line = false;
    move_to(y + line_spacing);
}

void State::form_feed() {
    carriage_return();
    double_width_line = false;
    next_page();
}

void State::vertical_tab() {
    // Takes the first stop in list order that lies below the head. Without stops the tab is a line
    // feed; with all stops passed it is a form feed.
    for (const double stop : vertical_tabs) {
        if (stop > y + tolerance) {
            carriage_return();
            move_to(stop);
            return;
        }
    }
    if (vertical_tabs.empty()) {
        line_feed();
    } else {
        form_feed();
    }
}

void State::horizontal_tab() {
    double target = 0;
    if (default_tabs) {
        const double step = 8 * pitch_width();
        // Rounding down and adding one moves on even from a stop. In pica the step is 288: from
        // 360 past the margin the head goes to 576, and from exactly 288 also to 576.
        target = left_margin + (std::floor((x - left_margin) / step + tolerance) + 1) * step;
    } else {
        const auto stop = std::find_if(tab_stops.begin(), tab_stops.end(),
                                       [&](double s) { return left_margin + s > x + tolerance; });
        if (stop == tab_stops.end()) {
            return;
        }
        target = left_margin + *stop;
    }
    if (target <= right_margin + tolerance) {
        x = target;
    }
}

void State::move_horizontally_to(double new_x) {
    if (new_x >= left_margin - tolerance && new_x <= right_margin + tolerance) {
        x = new_x;
    }
}

bool State::doubled_height() const {
    // Double height grows upwards from the baseline; on the first line of a page there is no
    // room above, and the printer prints it single.
    return double_height && y - baseline >= top_of_form - tolerance;
}

void State::print(std::uint8_t byte) {
    const double width = advance();
    // A character wider than the line between the margins fits on no line.
    if (width > right_margin - left_margin + tolerance) {
        warn("Zeichen breiter als die Zeile nicht gedruckt");
        return;
    }
    if (x + width > right_margin + tolerance) {
        // Full justification breaks the line at its last blank and carries the word begun after
        // it to the next line.
        std::vector<Cell> word;
        if (justification == Justification::full) {
            // Taken out before line_feed, which would otherwise flush the word with the old line.
            word = line.take_last_word();
        }
        const double old_y = y;
        line_feed();
        if (!word.empty()) {
            // Backspaces and position commands may have put the word's cells out of order.
            double start = word.front().x;
            double end = start;
            for (const Cell& cell : word) {
                start = std::min(start, cell.x);
                end = std::max(end, cell.x + cell.width);
            }
            const double shift = x - start;
            for (Cell cell : word) {
                cell.x += shift;
                // Shifting by the difference keeps each cell's offset from the line, such as that
                // of a subscript. The difference is negative when line_feed went to a new page.
                cell.top += y - old_y;
                line.add(cell);
            }
            x = end + shift;
            // If the carried word leaves no room, it keeps this line and the new character starts
            // another.
            if (x + width > right_margin + tolerance) {
                line_feed();
            }
        }
    }
    // Asked only after the wrap, which may have moved the head to the first line of a page, where
    // double height is refused.
    const double scale = doubled_height() ? 2 : 1;
    const double height = scale * cell_height;
    // Keeps the baseline at y + 40 for both heights: a doubled cell starts at y - 40 and is 96
    // high.
    const double top = y + baseline - scale * baseline;
    if (is_graphics_character(byte, table)) {
        // Vertical strokes reach down to the next line, but not past the bottom margin.
        const double bottom = std::max(top + height, std::min(y + line_spacing, bottom_limit()));
        // At the default spacing of 60, a cell of single height ends at y + 48 while its strokes
        // may go on to y + 60. The last value uses the unstretched height, so the line spacing
        // does not shift it.
        const GraphicsCell cell{x, width, top, bottom, top + height / 2};
        std::vector<Fill> fills;
        append_graphics_fills(byte, cell, fills);
        for (const Fill& fill : fills) {
            if (room_for_mark()) {
                line.add(fill);
            }
        }
    } else {
        Cell cell{x, top, width, height, code_point(byte, table, national_set), style};
        // The upper half of this table is italic for this cell only; the current style stays as it
        // is.
        if (table == CharacterTable::italic && byte >= 0x80) {
            cell.style.italic = true;
        }
        if (style.script != Script::normal) {
            // Sub- and superscript are two thirds of the cell, at its foot or its head.
            cell.height = height * 2 / 3;
            // A cell of 48 shrinks to 32; a subscript moves down by 16, a superscript keeps its
            // top.
            if (style.script == Script::subscript) {
                cell.top += height - cell.height;
            }
        }
        if (room_for_mark()) {
            line.add(cell);
        }
    }
    // The head advances even when the mark was left out, so line and page breaks fall where they
    // would have.
    x += width;
}

void State::print_bit_image(std::uint8_t density, std::string_view data, std::size_t columns) {
    print_dots(bit_image_density(density), data, columns);
}

void State::print_dots(const BitImageDensity& d, std::string_view data, std::size_t columns) {
    const double dot_width = units_per_inch / d.horizontal;
    // Bit images do not wrap: columns past the right margin are cut off. With 30 units left and
    // dots 6 wide, 5 of 8 columns are used and the head stops at the margin.
    const std::size_t usable = static_cast<std::size_t>(
        std::max(0.0, std::floor((right_margin - x) / dot_width + tolerance)));
    append_bit_image(d, data, std::min(columns, usable), x, y, [this](const Fill& fill) {
        if (room_for_mark()) {
            line.add(fill);
        }
    });
    x = std::min(x + static_cast<double>(columns) * dot_width, right_margin);
}

bool State::holds_a_line(double top, double bottom) const {
    return top + cell_height <= std::min(bottom, sheet.printable_bottom) + tolerance;
}

void State::set_page_length(double length) {
    // A refused length also leaves the bottom skip and bottom margin in force.
    if (holds_a_line(top_of_form, length)) {
        page_length = length;
        bottom_skip = 0;
        bottom_margin.reset();
    }
}

void State::set_tab_stops(std::string_view values) {
    default_tabs = false;
    tab_stops.clear();
    for (const char value : values) {
        const double stop = static_cast<std::uint8_t>(value) * pitch_width();
        // A zero or a value not above the last one ends the list, so 8, 16, 12 sets two stops.
        // This keeps the stops ascending, as the search in horizontal_tab needs. They are stored
        // as distances, so a later change of pitch does not move them.
        if (value == 0 || (!tab_stops.empty() && stop <= tab_stops.back())) {
            break;
        }
        tab_stops.push_back(stop);
    }
}

void State::set_tab_increment(int columns) {
    default_tabs = false;
    tab_stops.clear();
    const double step = columns * pitch_width();
    for (double stop = step; left_margin + stop <= right_margin + tolerance; stop += step) {
        tab_stops.push_back(stop);
    }
}

std::vector<Page> State::take_pages() {
    // Blank pages before the first mark are held back: they go out once something is printed, or
    // are discarded by finish_job if nothing is.
    if (!job_marked) {
        return {};
    }
    return std::exchange(pages, {});
}

Document State::finish_job() {
    carriage_return();
    double_width_line = false;
    // Checked after carriage_return, whose flush may have just marked the page. An unmarked page
    // is not added, so a form feed at the end of a job yields no extra blank sheet.
    if (page_marked) {
        next_page();
    }
    // Said for every job that was cut, not only once.
    if (cut_pages > 0) {
        warnings.push_back("mehr als " + std::to_string(most_marks_per_page) +
                           " Zeichen und Flächen auf einer Seite: der Rest von " +
                           std::to_string(cut_pages) + (cut_pages == 1 ? " Seite" : " Seiten") +
                           " nicht gedruckt");
    }
    if (dropped_pages > 0) {
        warnings.push_back("mehr als " + std::to_string(most_pages_per_job) +
                           " Seiten in einem Druckauftrag: " + std::to_string(dropped_pages) +
                           (dropped_pages == 1 ? " Seite" : " Seiten") + " nicht gedruckt");
    }
    // Cleared only now, since the messages above need the counts; the next job starts again from
    // zero.
    pages_in_job = cut_pages = dropped_pages = 0;
    Document document{sheet.paper, {}};
    if (job_marked) {
        document.pages = std::move(pages);
    }
    pages.clear();
    page = {};
    page_marks = 0;
    page_cut = false;
    page_marked = job_marked = false;
    y = top_of_form;
    return document;
}

}  // namespace escp
