#pragma once

#include "escp2pdf/options.h"

// The printer on LPT1 for today's printers: every print job that the programs send into the FIFO
// becomes a PDF of its own, and with --print goes on to the print queue.
namespace escp2pdf {

// Runs until SIGTERM or SIGINT; the exit status.
int run_spooler(const Options& options);

}  // namespace escp2pdf
