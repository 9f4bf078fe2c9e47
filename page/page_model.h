#pragma once

#include <string>
#include <vector>

// What a printed stream looks like on paper, independent of how it is rendered. Lengths are in
// 1/360 inch (the finest vertical unit of the printer) from the top-left corner of the sheet; y
// grows downwards.
namespace escp {

enum class Script { normal, superscript, subscript };

// A line drawn along characters and the blanks between them: under, through or over them. A
// broken line is dashed, a gap between the dashes of neighbouring cells.
enum class Score { none, single, double_line, single_broken, double_broken };

inline int lines_of(Score score) {
    return score == Score::none                                      ? 0
           : score == Score::single || score == Score::single_broken ? 1
                                                                     : 2;
}
inline bool broken(Score score) {
    return score == Score::single_broken || score == Score::double_broken;
}

// Characters printed side by side in one style: each takes exactly one cell of cell_width.
struct TextRun {
    double x = 0;           // left edge of the first cell
    double top = 0;         // top of the character cell (the print head's top pin); the
                            // baseline lies 5/6 of the height below it
    double cell_width = 0;  // advance of one character, double width included
    double height = 0;      // height of the character cell, double height included
    std::string text;       // UTF-8, one code point per cell
    bool bold = false;
    bool italic = false;
    bool underline = false;  // a line under the characters: under_score, single if none
    Score under_score = Score::none;
    Score strike_through = Score::none;
    Score overscore = Score::none;
    bool double_strike = false;
    Script script = Script::normal;  // the cell is already reduced and shifted; kept for the record
};

// A filled rectangle: a rule or block of a box-drawing character, a shade, a bit-image dot.
struct Fill {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double darkness = 1;  // 1 black, 0.25 / 0.5 / 0.75 for the shade characters
};

struct Page {
    std::vector<TextRun> runs;
    std::vector<Fill> fills;
};

struct Paper {
    double width = 0;  // of the sheet
    double height = 0;
};

struct Document {
    Paper paper;
    std::vector<Page> pages;
};

}  // namespace escp
