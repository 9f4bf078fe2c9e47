#pragma once

#include <string>

// What the launcher may use of the pool in the working directory, by the one trust check.
namespace werkzeug {

// Why the printer's entries (LPT1, Druck/, Druck/escp2pdf.log) may not be used, or nothing when
// they may: each the user's own, no link, and writable by nobody else; LPT1 as a link or not
// there is the program's to check. A FIFO LPT1 of the user's own that others may write to (from
// an older spooler) is closed to them instead.
std::string printer_distrust();

// Why the pool's veroeffentlichen may not be run, or nothing when it may: a plain executable
// file, no link, of the user or root and writable by nobody else, in a pool directory (named
// pool) of the user or root that nobody else may write to either.
std::string publisher_distrust(const std::string& pool);

}  // namespace werkzeug
