#pragma once

#include <sys/types.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "escp/interpreter.h"

// What the command line asks for: one conversion, or the spooler on a printer FIFO.
namespace escp2pdf {

struct Options {
    // --help or --version: only the help or the version is written.
    bool help = false;
    bool version = false;
    escp::PaperSize paper = escp::PaperSize::a4;
    // Conversion: the input file ("-" or none for standard input) and the PDF.
    std::optional<std::string> input;
    std::optional<std::string> output;
    // Spooler: the FIFO, the directory of the PDFs, and the print queue when --print is given
    // (an empty queue for the default destination).
    std::optional<std::string> watch;
    std::optional<std::string> to;
    std::optional<std::string> print_queue;
    // The spooler's messages go to this file, made again when it is gone.
    std::optional<std::string> log;
    // The spooler ends (as on SIGTERM) when this process, its parent, has ended.
    std::optional<pid_t> parent;
    // The spooler writes a line to this descriptor and closes it once it reads the FIFO, so that
    // the program that started it need not guess when a writer finds a reader there.
    std::optional<int> ready_fd;
    // The job lines (messages.h) go to this descriptor, for the program that started it.
    std::optional<int> jobs_fd;
};

// A command line that makes no sense; the message is in German.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Options parse_options(const std::vector<std::string>& arguments);

// The two forms of the command line, for the usage message.
extern const char* const usage;

// What --help writes: the usage and what the options do.
extern const char* const help;

}  // namespace escp2pdf
