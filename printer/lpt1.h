#pragma once

#include <string_view>

// The line printer "LPT1": the directory entry LPT1 in the current directory, which is a link to
// the printer's device, a FIFO that a spooler reads, or a plain file collecting the raw bytes.
// Bytes go out unchanged and at once; nothing is held back in a buffer.
namespace platform {

inline constexpr const char* printer_name = "LPT1";

// Opens LPT1 for writing at program start. A missing entry, a FIFO that nobody reads or a device
// that refuses leaves the printer closed, as a printer that is not switched on. A link that another
// user planted is run-time error 5.
void open_printer();

// Sends the first line of a report. False when the printer does not take it: not open (one more
// attempt to open it is made first), not ready or failing. The printer is then closed again, so
// that the next report opens it afresh once it is switched on.
bool print_first_line(std::string_view bytes);

// Sends the rest of a report, waiting while the printer is busy. A printer that fails now is a
// run-time error.
void print(std::string_view bytes);

}  // namespace platform
