#include <signal.h>

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "escp2pdf/conversion.h"
#include "escp2pdf/messages.h"
#include "escp2pdf/options.h"
#include "escp2pdf/spooler.h"
#include "runtime/command_line.h"

// escp2pdf: printer streams of ESC/P as PDF, once or as the spooler on LPT1.
int main(int argc, char** argv) {
    // A reader that goes away (standard output, lp) is a write error, not the end.
    ::signal(SIGPIPE, SIG_IGN);
    escp2pdf::Options options;
    try {
        options = escp2pdf::parse_options({argv + 1, argv + argc});
    } catch (const escp2pdf::UsageError& error) {
        escp2pdf::report(error.what());
        std::cerr << escp2pdf::usage;
        return escp2pdf::exit_status::usage;
    }
    if (options.help || options.version) {
        std::cout << (options.help ? escp2pdf::help : platform::version_text("escp2pdf"))
                  << std::flush;
        return 0;
    }
    try {
        return options.watch ? escp2pdf::run_spooler(options) : escp2pdf::convert(options);
    } catch (const std::exception& error) {
        escp2pdf::report(std::string("interner Fehler: ") + error.what());
        return 1;
    }
}
