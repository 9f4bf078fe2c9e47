#pragma once

#include <vector>

#include "page/page_model.h"

// The line being printed: kept until the line ends, then justified and laid on the page.
namespace escp {

enum class Justification { left, centred, right, full };

struct Style {
    bool bold = false;
    bool italic = false;
    Score underline = Score::none;
    Score strike_through = Score::none;
    Score overscore = Score::none;
    bool double_strike = false;
    Script script = Script::normal;

    bool operator==(const Style&) const = default;
    bool scored() const {
        return underline != Score::none || strike_through != Score::none ||
               overscore != Score::none;
    }
};

// One printed character.
struct Cell {
    double x = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    char32_t code_point = U' ';
    Style style;
};

class LineBuffer {
public:
    void add(const Cell& cell) { cells_.push_back(cell); }
    void add(const Fill& fill) { fills_.push_back(fill); }
    void clear();
    // The characters and fills of the line so far.
    std::size_t size() const { return cells_.size() + fills_.size(); }

    // Takes the cells after the line's last blank out of it, the word that full justification
    // carries to the next line; none when the line has no blank between its characters.
    std::vector<Cell> take_last_word();

    // Moves the line into place between the margins and appends its runs and fills to the page;
    // returns whether anything shows on paper. The buffer is empty afterwards.
    bool flush(Justification justification, double left_margin, double right_margin, Page& page);

private:
    std::vector<Cell> cells_;
    std::vector<Fill> fills_;
};

}  // namespace escp
