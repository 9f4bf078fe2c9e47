/*
 * Turns the words of the command line into Options in one pass from left to right, and throws
 * UsageError at the first word that does not fit. Which options go together is checked only after
 * the loop, since they may come in any order. The usage and help texts stand here as well, to be
 * written by main.
 */
#include "escp2pdf/options.h"

namespace escp2pdf {

// The extern declarations in the header make these two constants visible to other sources; a const
// at namespace scope would otherwise be local to this one.
const char* const usage =
    "Aufruf: escp2pdf [--paper a4|letter] [-o AUSGABE.pdf] [DATEI]\n"
    "        escp2pdf --watch LPT1 --to VERZEICHNIS [--print [WARTESCHLANGE]] [--log DATEI] "
    "[--parent PID] [--ready-fd N] [--jobs-fd N] [--paper a4|letter]\n";

const char* const help =
    "Aufruf: escp2pdf [--paper a4|letter] [-o AUSGABE.pdf] [DATEI]\n"
    "        escp2pdf --watch LPT1 --to VERZEICHNIS [--print [WARTESCHLANGE]] [--log DATEI] "
    "[--paper a4|letter]\n"
    "Setzt die Ausgabe für einen ESC/P-Nadeldrucker als PDF: einmal aus DATEI (ohne DATEI oder\n"
    "mit - von der Standardeingabe), oder als Drucker, der den FIFO LPT1 liest und jeden\n"
    "Druckauftrag als eigenes PDF ablegt.\n"
    "\n"
    "  --paper a4|letter        Papierformat (Standard: a4)\n"
    "  -o AUSGABE.pdf           das PDF (Standard: DATEI.pdf, von der Standardeingabe die\n"
    "                           Standardausgabe)\n"
    "  --watch LPT1             den FIFO LPT1 lesen, bis das Programm beendet wird\n"
    "  --to VERZEICHNIS         dorthin die PDFs der Druckaufträge\n"
    "  --print [WARTESCHLANGE]  jedes PDF auch mit lp drucken (Standard: der Standarddrucker)\n"
    "  --log DATEI              die Meldungen an DATEI anhängen\n"
    "  --ready-fd N             eine Zeile an den Deskriptor N, sobald LPT1 gelesen wird\n"
    "  --jobs-fd N              jedes PDF und jede Übergabe als Zeile an den Deskriptor N\n"
    "  --help                   diese Hilfe zeigen\n"
    "  --version                die Version zeigen\n"
    "\n"
    "Mehr in \"man escp2pdf\".\n";

namespace {

// The comparison is exact, so "A4" is refused.
escp::PaperSize paper_named(const std::string& name) {
    if (name == "a4") {
        return escp::PaperSize::a4;
    }
    if (name == "letter") {
        return escp::PaperSize::letter;
    }
    throw UsageError("unbekanntes Papierformat \"" + name + "\" (a4 oder letter)");
}

}  // namespace

Options parse_options(const std::vector<std::string>& arguments) {
    Options options;
    bool printing = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Takes the next word and moves i past it, so the loop does not see that word as an
        // option. It is taken as it stands, even with a leading hyphen: "-o --paper" names the
        // output "--paper". The reference argument still means the option itself after i has
        // moved, so messages can name it.
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size()) {
                throw UsageError("zu " + argument + " fehlt der Wert");
            }
            return arguments[++i];
        };
        if (argument == "--help" || argument == "--version") {
            // Answered alone, whatever else the line holds.
            Options answer;
            // Starts from fresh Options, so settings collected so far are dropped. Words further
            // on are not looked at, and a mistake there is not reported.
            answer.help = argument == "--help";
            answer.version = argument == "--version";
            return answer;
        }
        if (argument == "--paper") {
            options.paper = paper_named(value());
        } else if (argument == "-o") {
            options.output = value();
        } else if (argument == "--watch") {
            options.watch = value();
        } else if (argument == "--to") {
            options.to = value();
        } else if (argument == "--log") {
            options.log = value();
        } else if (argument == "--parent") {
            const std::string& pid = value();
            // The order of the tests matters: stoi is reached only with one to nine digits, at
            // most 999999999, which fits an int and cannot make it throw. Signs and blanks are
            // refused as non-digits, and so are the numbers 0 and 1.
            if (pid.empty() || pid.size() > 9 ||
                pid.find_first_not_of("0123456789") != std::string::npos || std::stoi(pid) < 2) {
                throw UsageError("--parent braucht die Nummer eines Prozesses, nicht \"" + pid +
                                 "\"");
            }
            options.parent = std::stoi(pid);
        } else if (argument == "--ready-fd" || argument == "--jobs-fd") {
            const std::string& fd = value();
            // Guarded like the process number, with at most four digits. 0 to 2 are refused
            // because they are the standard streams.
            if (fd.empty() || fd.size() > 4 ||
                fd.find_first_not_of("0123456789") != std::string::npos || std::stoi(fd) < 3) {
                std::string message = argument;
                message += " braucht die Nummer eines offenen Deskriptors ab 3, nicht \"";
                message += fd;
                message += '"';
                throw UsageError(message);
            }
            (argument == "--ready-fd" ? options.ready_fd : options.jobs_fd) = std::stoi(fd);
        } else if (argument == "--print") {
            printing = true;
            // The queue is optional: a following word that is no option names it.
            if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("-")) {
                // The word goes to the queue even if it looks like a file: in "--print brief.prn"
                // it does not become the input.
                options.print_queue = arguments[++i];
            } else {
                // Empty but set: an unset print_queue means that --print was not given at all.
                options.print_queue = "";
            }
        } else if (argument.size() > 1 && argument.starts_with("-")) {
            // A lone "-" is too short to get here and goes on to become the input, where it stands
            // for standard input.
            throw UsageError("unbekannte Option " + argument);
        } else if (options.input) {
            throw UsageError("nur eine Eingabedatei ist möglich");
        } else {
            options.input = argument;
        }
    }
    // One spooler option is enough to demand both --watch and --to, so "--log x" alone is refused.
    // This lets main choose the spooler by options.watch alone. --paper is missing from the list
    // because it suits both forms.
    if (options.watch || options.to || printing || options.log || options.parent ||
        options.ready_fd || options.jobs_fd) {
        if (!options.watch || !options.to) {
            throw UsageError("--watch und --to gehören zusammen");
        }
        if (options.input || options.output) {
            throw UsageError("--watch nimmt weder DATEI noch -o");
        }
    }
    return options;
}

}  // namespace escp2pdf
