#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/exchange_sort.h"
#include "common/text_format.h"
#include "runtime/one_based.h"
#include "text/cp437.h"

// The printer stream of both programs' reports: CP437 text with ESC/P control sequences, lines
// ending in CR LF, each piece sent to LPT1 before the next is built.
namespace common {

// Pica, not condensed, normal height and width, left justified; always sent as one piece.
inline const std::string mode_reset(
    "\x1bP\x12\x1bw\x00\x1bW\x00\x1b"
    "a\x00",
    12);

// The ESC/P commands the reports use.
namespace report_codes {
inline const std::string unidirectional_on("\x1bU\x01", 3);
inline const std::string line_spacing_55_360 = "\x1b+7";
inline const std::string line_spacing_one_sixth =
    "\x1b"
    "2";
inline const std::string pica = "\x1bP";
inline const std::string elite = "\x1bM";
inline const std::string condensed_on = "\x1b\x0f";
inline const std::string double_height_on("\x1bw\x01", 3);
inline const std::string double_width_on("\x1bW\x01", 3);
inline const std::string justify_left(
    "\x1b"
    "a\x00",
    3);
inline const std::string justify_centred(
    "\x1b"
    "a\x01",
    3);
inline const std::string subscript_on("\x1bS\x01", 3);
inline const std::string script_off = "\x1bT";
}  // namespace report_codes

inline const std::string line_end = "\r\n";
inline constexpr char vertical_line = platform::cp437_char(U'│');
inline constexpr char horizontal_line = platform::cp437_char(U'─');
inline constexpr char cross = platform::cp437_char(U'┼');

// A report's title: condensed, double height and width, with the given justification.
std::string title_line(std::string_view justification, std::string_view text);

// A cell of a matrix report: the vertical line, a number right-aligned in 2, then the points in
// subscript right-aligned in 3. Six printing columns, wider numbers in full.
std::string matrix_cell(long long number, long long points);

// How a program tells the organiser that the printer is not switched on: its text, and whether
// the screen is cleared again first and the text ended with a line end.
struct NotReadyNotice {
    std::string_view text;
    bool clear_and_end_line;
};

// The printer test that begins every report, on the screen just cleared by the command: sends
// the report's first line. When the printer does not take it, shows the notice at the top-left
// corner, waits for one key and returns false; nothing more may be sent. Otherwise writes
// "Es wird gedruckt..." there, shows it and returns true.
bool start_report(std::string_view first_line, const NotReadyNotice& notice);

// Sends the next piece of a report; a printer failing now is a run-time error.
void print(std::string_view bytes);

// Ends a report after its last piece (see platform::end_report): each report is a print job of
// its own.
void end_report();

// Sends the heading of a matrix report: after a row heading of heading_width blanks, per tipper
// in standings order a cell with his place (tied tippers share one cell under the first one's
// number), his short name and his points right-aligned in points_width; then the rule with a
// cross under every vertical line.
// A tipper for whom marked(tipper) holds has "*" after his points, where points_width leaves
// room for it.
template <std::size_t N, typename Points, typename Tipper>
void print_matrix_heading(int heading_width, int points_width,
                          const platform::OneBased<std::uint8_t, N>& order,
                          const platform::OneBased<Points, N>& points,
                          const platform::OneBased<Tipper, N>& tippers,
                          bool (*marked)(std::size_t tipper) = nullptr) {
    const auto places = place_numbers(order, points);
    const std::string heading(static_cast<std::size_t>(heading_width), ' ');
    const std::string points_gap(static_cast<std::size_t>(5 - points_width), ' ');
    std::string place_row = heading;
    std::string name_row = heading;
    std::string points_row = heading;
    std::string rule = std::string(8, ' ') +
                       std::string(static_cast<std::size_t>(heading_width - 8), horizontal_line);
    for (std::size_t p = 1; p <= order.size(); ++p) {
        const std::size_t t = order[p];
        place_row += places[p] != 0 ? vertical_line + right_aligned(places[p], 2) + ".  "
                                    : std::string(6, ' ');
        name_row += vertical_line + cut_to(tippers[t].short_name, 5);
        points_row +=
            vertical_line + right_aligned(points[t], points_width) +
            (marked != nullptr && marked(t) && !points_gap.empty() ? "*" + points_gap.substr(1)
                                                                   : points_gap);
        rule += cross + std::string(5, horizontal_line);
    }
    print(place_row + line_end);
    print(name_row + line_end);
    print(points_row + line_end);
    print(rule + line_end);
}

}  // namespace common
