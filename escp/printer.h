#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "escp/character_table.h"
#include "escp/interpreter.h"
#include "escp/line_buffer.h"
#include "escp/page_model.h"
#include "escp/sheet.h"

// The printer as the stream drives it: its modes, where the head stands on the sheet, the line in
// progress and the finished pages. The command set (commands.cpp) sets the modes and moves the
// head.
namespace escp {

enum class Pitch { pica, elite, fifteen };

// The default line spacing in 1/360 inch.
inline constexpr double one_sixth_inch = 60;

struct Printer {
    explicit Printer(PaperSize size);

    Sheet sheet;

    // What ESC "@" sets back.
    Pitch pitch{};
    bool condensed = false;
    bool proportional = false;
    bool double_width = false;
    bool double_width_line = false;  // SO: until the line ends
    bool double_height = false;
    Style style;
    double intercharacter_space = 0;
    std::optional<double> motion_index;  // ESC "c" or ESC "X": a fixed advance
    double line_spacing = one_sixth_inch;
    double left_margin = 0;
    double right_margin = 0;
    Justification justification{};
    CharacterTable table{};
    int national_set = 0;
    bool default_tabs = true;           // every eight characters
    std::vector<double> tab_stops;      // from the left margin
    std::vector<double> vertical_tabs;  // from the top of the sheet
    double page_length = 0;
    double bottom_skip = 0;  // ESC "N"
    double top_of_form = 0;
    std::optional<double> bottom_margin;  // ESC "(" "c"
    std::optional<double> defined_unit;   // ESC "(" "U"
    bool upper_controls_print = true;     // ESC "6" / ESC "7"
    int most_significant_bit = -1;        // ESC "=" / ESC ">", -1 as sent
    std::array<std::uint8_t, 4> klyz_densities{};

    double x = 0;
    double y = 0;
    LineBuffer line;
    Page page;
    bool page_marked = false;
    std::vector<Page> pages;
    bool job_marked = false;
    // Against streams without end: the marks of the page so far, whether some were left out,
    // and the job's pages so far, how many of them had marks left out and how many were not
    // printed at all.
    std::size_t page_marks = 0;
    bool page_cut = false;
    std::size_t pages_in_job = 0;
    std::size_t cut_pages = 0;
    std::size_t dropped_pages = 0;

    // What was skipped, each text once per run.
    std::vector<std::string> warnings;
    std::set<std::string> named;

    bool wide() const { return double_width || double_width_line; }

    double advance() const { return (pitch_width() + intercharacter_space) * (wide() ? 2 : 1); }

    void reset_modes();
    void warn(const std::string& text);
    // The width of a character in the current pitch, as margins and tabs count it.
    double pitch_width() const;
    double bottom_limit() const;
    void flush_line();
    // Whether one more mark fits on the page; false, and the page counts as cut, when not.
    bool room_for_mark();
    void next_page();
    // Moves the paper; a line whose cell would pass the bottom margin goes on the next page.
    void move_to(double new_y);
    void carriage_return();
    void line_feed();
    void form_feed();
    void vertical_tab();
    void horizontal_tab();
    void move_horizontally_to(double new_x);
    bool doubled_height() const;
    void print(std::uint8_t byte);
    void print_bit_image(std::uint8_t density, std::string_view data, std::size_t columns);
    // Settings that leave no room for one line between top and bottom are ignored.
    bool holds_a_line(double top, double bottom) const;
    // ESC "C" and ESC "(" "C" cancel the bottom margins.
    void set_page_length(double length);
    void set_tab_stops(std::string_view values);
    void set_tab_increment(int columns);

    // The stream: control codes, characters and whole ESC commands.
    void control(std::uint8_t byte);
    void data_byte(std::uint8_t byte);
    // c is a whole command, as command_length measured it.
    void execute(std::string_view c);
    // The commands ESC "(" letter nL nH data.
    void execute_extended(char letter, std::string_view data);

    // The finished pages of a job that has put anything on paper.
    std::vector<Page> take_pages();
    // Ends the job: the line in progress and the page with marks are laid out and handed over.
    Document finish_job();
};

}  // namespace escp
