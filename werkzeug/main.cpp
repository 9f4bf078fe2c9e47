// The tool behind the launcher's subcommands: what is done to a pool outside the full-screen
// program, with the program's own tables, files and rules.
//   tippspiel-werkzeug BEFEHL [VINDEL01|marost01] [-C VERZEICHNIS] [ARGUMENTE…]
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <exception>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "files/program_lock.h"
#include "runtime/command_line.h"
#include "runtime/run_time_error.h"
#include "werkzeug/help.h"
#include "werkzeug/launcher_trust.h"
#include "werkzeug/lines.h"
#include "werkzeug/new_pool.h"
#include "werkzeug/pool_setup.h"
#include "werkzeug/pools.h"
#include "werkzeug/printer_lines.h"
#include "werkzeug/subcommands.h"

namespace {

struct Subcommand {
    std::string_view name;
    int (*run)(const common::Pool& pool, const werkzeug::Arguments& arguments);
    // Holds the program's lock while it runs: a program running in the pool refuses it.
    bool takes_lock;
};

// Every subcommand, one line each.
constexpr std::array<Subcommand, 7> subcommands{{
    {"verlauf", werkzeug::verlauf, true},
    {"tippschein", werkzeug::tippschein, false},
    {"tipps", werkzeug::tipps, true},
    {"neue-saison", werkzeug::neue_saison_from_league, true},
    {"einstellungen", werkzeug::einstellungen, false},
    {"ergebnisse", werkzeug::ergebnisse, true},
    {"saisondatei", werkzeug::saisondatei, true},
}};

void usage(std::ostream& out) {
    out << "Aufruf: tippspiel BEFEHL [VINDEL01|marost01] [-C VERZEICHNIS] [ARGUMENTE…]\n"
           "Befehle:";
    for (const Subcommand& subcommand : subcommands) {
        out << ' ' << subcommand.name;
    }
    out << "\nWas ein Befehl tut: tippspiel BEFEHL --help\n";
}

const Subcommand* subcommand_named(std::string_view name) {
    for (const Subcommand& subcommand : subcommands) {
        if (subcommand.name == name) {
            return &subcommand;
        }
    }
    return nullptr;
}

// The pool's program and directory, in either order before the subcommand's own words.
struct Call {
    const common::Pool* pool = nullptr;
    std::optional<std::string> directory;
    werkzeug::Arguments arguments;
};

Call parse(int argc, char** argv) {
    Call call;
    int i = 2;
    for (; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "-C" && i + 1 < argc && !call.directory) {
            call.directory = argv[++i];
        } else if (const common::Pool* pool = werkzeug::pool_named(word);
                   pool != nullptr && call.pool == nullptr) {
            call.pool = pool;
        } else {
            break;
        }
    }
    for (; i < argc; ++i) {
        call.arguments.emplace_back(argv[i]);
    }
    if (call.pool == nullptr) {
        call.pool = werkzeug::pool_named("VINDEL01");
    }
    return call;
}

// What the launcher asks of the tool, beside the subcommands: whether a directory that is not
// there becomes a new pool, its closing lines broken for the terminal, what the converter did
// said in those lines, and which subcommands there are.
std::optional<int> launcher_question(int argc, char** argv) {
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (first == "neues-tippspiel") {
        const bool asked_for = argc == 4 && std::string_view(argv[2]) == "--neu";
        if (argc != 3 && !asked_for) {
            return 2;
        }
        std::vector<std::string_view> names = {"VINDEL01", "marost01", "veroeffentlichen"};
        for (const Subcommand& subcommand : subcommands) {
            names.push_back(subcommand.name);
        }
        return werkzeug::new_pool(names, argv[argc - 1], asked_for);
    }
    if (first == "umbrechen" && argc == 2) {
        const std::string text{std::istreambuf_iterator<char>(std::cin),
                               std::istreambuf_iterator<char>()};
        std::cout << werkzeug::wrapped(text, werkzeug::terminal_width());
        return 0;
    }
    // The pool directory made a pool where it is not one yet, its lines for the terminal.
    if (first == "einrichten" && argc == 4) {
        std::ostringstream said;
        const int status = werkzeug::set_up_pool(argv[2], argv[3], said, std::cerr);
        std::cout << werkzeug::wrapped(said.str(), werkzeug::terminal_width());
        return status;
    }
    // Why the printer's entries or the pool's veroeffentlichen are not to be used (status 1, the
    // reason on standard output), in the working directory, the pool argv[3].
    if (first == "vertrauen" && argc == 4) {
        const std::string_view what = argv[2];
        if (what != "drucker" && what != "veroeffentlichen") {
            return 2;
        }
        const std::string why = what == "drucker" ? werkzeug::printer_distrust()
                                                  : werkzeug::publisher_distrust(argv[3]);
        if (why.empty()) {
            return 0;
        }
        std::cout << why << '\n';
        return 1;
    }
    // The subcommands, for the launcher's usage and dispatch: one line, separated by '|'.
    if (first == "befehle" && argc == 2) {
        std::string_view separator;
        for (const Subcommand& subcommand : subcommands) {
            std::cout << separator << subcommand.name;
            separator = "|";
        }
        std::cout << '\n';
        return 0;
    }
    // The converter's job lines on standard input, for the pool in argv[2].
    if (first == "drucker-abschluss" && argc == 3) {
        const std::string jobs{std::istreambuf_iterator<char>(std::cin),
                               std::istreambuf_iterator<char>()};
        std::cout << werkzeug::wrapped(werkzeug::printer_lines(jobs, argv[2]),
                                       werkzeug::terminal_width());
        return 0;
    }
    return std::nullopt;
}

// The directory the tool was called in; the working directory itself until -C changes it.
int called_in_directory = AT_FDCWD;

}  // namespace

int werkzeug::called_in() { return called_in_directory; }

int main(int argc, char** argv) {
    if (const std::optional<int> status = launcher_question(argc, argv)) {
        return *status;
    }
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (first == "--help" || first == "-h") {
        usage(std::cout);
        return 0;
    }
    if (first == "--version") {
        std::cout << platform::version_text("tippspiel");
        return 0;
    }
    const Subcommand* subcommand = subcommand_named(first);
    if (subcommand == nullptr) {
        usage(std::cerr);
        return 2;
    }
    Call call = parse(argc, argv);
    if (const werkzeug::CommandHelp* help = werkzeug::help_of(subcommand->name)) {
        if (werkzeug::asks_for_help(call.arguments)) {
            werkzeug::write_help(*help, std::cout);
            return 0;
        }
        if (const std::string* option = werkzeug::unknown_option(*help, call.arguments)) {
            std::cerr << "tippspiel " << subcommand->name << ": unbekannte Option " << *option
                      << '\n';
            return werkzeug::usage_error(subcommand->name);
        }
        call.arguments = werkzeug::operands(call.arguments);
    }
    try {
        if (call.directory) {
            called_in_directory = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (called_in_directory < 0) {
                platform::fail_errno(errno, false, ".");
            }
        }
        if (call.directory && ::chdir(call.directory->c_str()) != 0) {
            platform::fail(errno == EACCES ? platform::error_number::access_denied
                                           : platform::error_number::path_not_found,
                           *call.directory);
        }
        std::optional<platform::ProgramLock> lock;
        if (subcommand->takes_lock) {
            lock.emplace(call.pool->files.lock);
        }
        return subcommand->run(*call.pool, call.arguments);
    } catch (const platform::RunTimeError& error) {
        std::cerr << error.lines() << std::flush;
        return error.number();
    } catch (const std::exception& error) {
        // A fault of the tool itself ends it with a report too, never with an abort.
        const platform::RunTimeError internal(platform::error_number::internal_error, error.what());
        std::cerr << internal.lines() << std::flush;
        return internal.number();
    }
}
