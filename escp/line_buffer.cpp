/*
 * Collects the cells and fills of one line, then lays them on a page as text runs and rectangles.
 * Flushing measures how far the visible marks reach, chooses a horizontal shift for the
 * justification, and joins neighbouring cells of like style into runs. A word to be carried over
 * has to be taken out before the flush, which empties the buffer.
 */
#include "escp/line_buffer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "text/cp437.h"

namespace escp {

namespace {

// Positions are sums of fractions of an inch; cells closer than this touch.
constexpr double tolerance = 1e-6;

// Full justification spreads a line only when it already fills most of the width.
constexpr double least_full_share = 0.75;

// A blank with a score line counts as visible, since the line is drawn through its cell.
bool shows(const Cell& cell) { return cell.code_point != U' ' || cell.style.scored(); }

TextRun start_run(const Cell& cell) {
    TextRun run;
    run.x = cell.x;
    run.top = cell.top;
    run.cell_width = cell.width;
    run.height = cell.height;
    run.bold = cell.style.bold;
    run.italic = cell.style.italic;
    run.underline = cell.style.underline != Score::none;
    run.under_score = cell.style.underline;
    run.strike_through = cell.style.strike_through;
    run.overscore = cell.style.overscore;
    run.double_strike = cell.style.double_strike;
    run.script = cell.style.script;
    return run;
}

// The cell must also stand where the run's next one is due: a run from x 72 with three cells of
// width 36 goes on only at 180.
bool continues(const TextRun& run, std::size_t cells_in_run, const Cell& cell) {
    return run.bold == cell.style.bold && run.italic == cell.style.italic &&
           run.under_score == cell.style.underline &&
           run.strike_through == cell.style.strike_through &&
           run.overscore == cell.style.overscore && run.double_strike == cell.style.double_strike &&
           run.script == cell.style.script && std::abs(run.top - cell.top) < tolerance &&
           std::abs(run.height - cell.height) < tolerance &&
           std::abs(run.cell_width - cell.width) < tolerance &&
           std::abs(run.x + static_cast<double>(cells_in_run) * run.cell_width - cell.x) <
               tolerance;
}

// Blanks at the end of a run without a score line print nothing.
void close_run(TextRun& run, std::size_t& trailing_blanks, std::vector<TextRun>& runs) {
    if (run.under_score == Score::none && run.strike_through == Score::none &&
        run.overscore == Score::none) {
        // A blank is one byte in UTF-8, so the count of blank cells is also the number of bytes to
        // cut.
        run.text.resize(run.text.size() - trailing_blanks);
    }
    if (!run.text.empty()) {
        runs.push_back(std::move(run));
    }
    trailing_blanks = 0;
}

}  // namespace

void LineBuffer::clear() {
    cells_.clear();
    fills_.clear();
}

std::vector<Cell> LineBuffer::take_last_word() {
    const auto is_blank = [](const Cell& cell) { return cell.code_point == U' '; };
    std::size_t start = cells_.size();  // the word's first cell
    while (start > 0 && !is_blank(cells_[start - 1])) {
        --start;
    }
    const auto blanks_end = cells_.begin() + static_cast<std::ptrdiff_t>(start);
    // The line stays whole when it has no blank, ends in one or is empty, or has only indentation
    // before the word. From "  ab cd" the word "cd" is taken and "  ab " stays; the cells taken
    // keep their old positions.
    if (start == 0 || start == cells_.size() || std::all_of(cells_.begin(), blanks_end, is_blank)) {
        return {};
    }
    std::vector<Cell> word(blanks_end, cells_.end());
    cells_.resize(start);
    return word;
}

bool LineBuffer::flush(Justification justification, double left_margin, double right_margin,
                       Page& page) {
    // Stays at the maximum when nothing is visible, which is how marked is decided below.
    double first = std::numeric_limits<double>::max();
    double end = left_margin;
    for (const Cell& cell : cells_) {
        if (shows(cell)) {
            first = std::min(first, cell.x);
            end = std::max(end, cell.x + cell.width);
        }
    }
    for (const Fill& fill : fills_) {
        first = std::min(first, fill.x);
        end = std::max(end, fill.x + fill.width);
    }
    const bool marked = first != std::numeric_limits<double>::max();

    // The line counts from the left margin, its leading blanks included, to its last mark.
    const double room = right_margin - end;
    std::function<double(double)> moved = [](double x) { return x; };
    std::vector<double> gaps;
    double spread = 0;
    // A line that already reaches or passes the right margin is not moved.
    if (marked && room > 0) {
        if (justification == Justification::centred) {
            moved = [room](double x) { return x + room / 2; };
        } else if (justification == Justification::right) {
            moved = [room](double x) { return x + room; };
        } else if (justification == Justification::full &&
                   end - left_margin > least_full_share * (right_margin - left_margin)) {
            // Only unscored blanks between the first and last mark stretch, so the indentation
            // keeps its width.
            for (const Cell& cell : cells_) {
                if (!shows(cell) && cell.x > first && cell.x < end) {
                    gaps.push_back(cell.x);
                }
            }
            // The binary search below needs ascending positions, and cells are stored in the order
            // they were added.
            std::sort(gaps.begin(), gaps.end());
            if (!gaps.empty()) {
                spread = room / static_cast<double>(gaps.size());
                // Each position moves by the gaps lying before it. With gaps at 100 and 200 and
                // room 30, spread is 15: a cell at 150 moves by 15, one at 250 by 30. Taking off
                // the tolerance keeps a blank from counting itself.
                moved = [&gaps, spread](double x) {
                    const auto before = std::upper_bound(gaps.begin(), gaps.end(), x - tolerance);
                    return x + spread * static_cast<double>(before - gaps.begin());
                };
            }
        }
    }

    TextRun run;
    std::size_t cells_in_run = 0;
    std::size_t trailing_blanks = 0;
    for (Cell cell : cells_) {
        cell.x = moved(cell.x);
        // After a stretched gap the next cell no longer lines up, so a new run starts there.
        if (cells_in_run > 0 && !continues(run, cells_in_run, cell)) {
            close_run(run, trailing_blanks, page.runs);
            cells_in_run = 0;
        }
        if (cells_in_run == 0) {
            // An invisible blank never opens a run; inside one it is kept until close_run decides
            // whether it trails.
            if (!shows(cell)) {
                continue;
            }
            run = start_run(cell);
        }
        platform::append_utf8(run.text, cell.code_point);
        ++cells_in_run;
        trailing_blanks = shows(cell) ? 0 : trailing_blanks + 1;
    }
    if (cells_in_run > 0) {
        close_run(run, trailing_blanks, page.runs);
    }
    // Fills are shifted by their left edge only and keep their width, even across a stretched gap.
    for (Fill fill : fills_) {
        fill.x = moved(fill.x);
        page.fills.push_back(fill);
    }
    clear();
    return marked;
}

}  // namespace escp
