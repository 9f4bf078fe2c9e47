#pragma once

#include <string>
#include <string_view>

// What the launcher says after a run about the converter's work.
namespace werkzeug {

// The closing lines of the converter's job lines (escp2pdf --jobs-fd, one line per event:
// "pdf PATH", "gedruckt PATH QUEUE ANSWER", "nicht-gedruckt PATH WHY", "meldung TEXT", the
// fields separated by tabs), in German, one per line, not yet broken for the terminal: each
// hand-over and message as it came, then the PDFs written into pool's Druck/. Lines of a kind
// not known are passed over; nothing in them may steer the terminal.
std::string printer_lines(std::string_view job_lines, const std::string& pool);

}  // namespace werkzeug
