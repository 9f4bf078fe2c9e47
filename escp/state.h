#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "escp/bit_image.h"
#include "escp/character_table.h"
#include "escp/interpreter.h"
#include "escp/line_buffer.h"
#include "escp/sheet.h"
#include "page/page_model.h"

// The printer as the stream drives it: its modes, where the head stands on the sheet, the line in
// progress and the finished pages. The command set (commands.cpp) changes the modes and moves the
// head; the methods here lay out what it prints.
namespace escp {

enum class Pitch { pica, elite, fifteen };

// The default line spacing in 1/360 inch.
inline constexpr double one_sixth_inch = 60;

// The modes: what ESC "@" sets back to how the printer starts on the sheet.
struct Modes {
    explicit Modes(const Sheet& sheet);

    Pitch pitch = Pitch::pica;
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
    Justification justification = Justification::left;
    CharacterTable table = CharacterTable::pc437;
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
    std::array<std::uint8_t, 4> klyz_densities{0, 1, 2, 3};
};

struct State : Modes {
    explicit State(PaperSize size);

    Sheet sheet;

    // The print position.
    double x = 0;
    double y = 0;

    // The marks: the line in progress, the page and the pages of the job.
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
    // CAN: the line in progress is dropped, the head goes back to the left margin.
    void cancel_line();
    void line_feed();
    void form_feed();
    void vertical_tab();
    void horizontal_tab();
    void move_horizontally_to(double new_x);
    bool doubled_height() const;
    void print(std::uint8_t byte);
    void print_bit_image(std::uint8_t density, std::string_view data, std::size_t columns);
    void print_dots(const BitImageDensity& density, std::string_view data, std::size_t columns);
    // Settings that leave no room for one line between top and bottom are ignored.
    bool holds_a_line(double top, double bottom) const;
    // ESC "C" and ESC "(" "C" cancel the bottom margins.
    void set_page_length(double length);
    void set_tab_stops(std::string_view values);
    void set_tab_increment(int columns);

    // The finished pages of a job that has put anything on paper.
    std::vector<Page> take_pages();
    // Ends the job: the line in progress and the page with marks are laid out and handed over.
    Document finish_job();
};

}  // namespace escp
