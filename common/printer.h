#pragma once

#include <string>
#include <string_view>

// The printer stream of both programs' reports: CP437 text with ESC/P control sequences, lines
// ending in CR LF, each piece sent to LPT1 before the next is built.
namespace common {

// Pica, not condensed, normal height and width, left justified; always sent as one piece.
inline const std::string mode_reset(
    "\x1bP\x12\x1bw\x00\x1bW\x00\x1b"
    "a\x00",
    12);

// The ESC/P commands the reports use.
namespace escp {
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
}  // namespace escp

inline const std::string line_end = "\r\n";
inline constexpr char vertical_line = '\xB3';
inline constexpr char horizontal_line = '\xC4';
inline constexpr char cross = '\xC5';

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

}  // namespace common
