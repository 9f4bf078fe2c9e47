#pragma once

#include <string_view>

// The line printer "LPT1": the directory entry LPT1 in the current directory, which is a link to
// the printer's device, a FIFO that a spooler reads, or a plain file collecting the raw bytes.
// Bytes go out unchanged and at once; nothing is held back in a buffer.
namespace platform {

inline constexpr const char* printer_name = "LPT1";

// Looks for LPT1 at program start: a link that another user planted is run-time error 5. The
// printer is held open only while a report prints (print_first_line to end_report), so that a
// spooler reading a FIFO sees each report end at once, also while another program shares it.
void open_printer();

// Sends the first line of a report. False when the printer does not take it: not open (one more
// attempt to open it is made first), not ready or failing. The printer is then closed again, so
// that the next report opens it afresh once it is switched on.
bool print_first_line(std::string_view bytes);

// Ends a report: LPT1 is closed, so that a spooler reading the FIFO sees the report's end at once;
// the next report opens it again with its first line.
void end_report();

// Sends the rest of a report, waiting while the printer is busy. A printer that fails now is a
// run-time error.
void print(std::string_view bytes);

}  // namespace platform
