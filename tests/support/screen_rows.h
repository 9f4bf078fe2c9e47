#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "terminal/screen_buffer.h"

namespace testing_support {

// Text written at a column in one colour.
struct Segment {
    int column;
    std::string text;
    std::uint8_t colour;
};

// One screen row cell by cell: the segments' characters in their colours, every other cell a
// blank in the colour the screen was cleared in.
inline void expect_row(const platform::ScreenBuffer& frame, int row,
                       const std::vector<Segment>& segments, std::uint8_t cleared) {
    std::string text(80, ' ');
    std::vector<std::uint8_t> colours(80, cleared);
    for (const Segment& s : segments) {
        for (std::size_t i = 0; i < s.text.size(); ++i) {
            text[static_cast<std::size_t>(s.column - 1) + i] = s.text[i];
            colours[static_cast<std::size_t>(s.column - 1) + i] = s.colour;
        }
    }
    EXPECT_EQ(frame.row_text(row), text) << "row " << row;
    for (int column = 1; column <= 80; ++column) {
        EXPECT_EQ(frame.cell(column, row).attribute, colours[static_cast<std::size_t>(column - 1)])
            << "column " << column << ", row " << row;
    }
}

// A standings list of either program: the heading, a row per tipper from row 2, the help line
// right after the last, and blank rows down to the bottom.
inline void expect_standings_list(const platform::ScreenBuffer& frame,
                                  const std::vector<std::string>& tipper_rows,
                                  std::uint8_t emphasis, std::uint8_t normal) {
    expect_row(frame, 1, {{1, "Pl. Name               Punkte", emphasis}}, normal);
    int row = 2;
    for (const std::string& line : tipper_rows) {
        expect_row(frame, row++, {{1, line, normal}}, normal);
    }
    expect_row(frame, row++,
               {{1,
                 "Escape: Zur\x81"
                 "ck",
                 emphasis}},
               normal);
    while (row <= 25) {
        expect_row(frame, row++, {}, normal);
    }
}

}  // namespace testing_support
