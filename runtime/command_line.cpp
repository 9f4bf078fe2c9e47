/*
 * Decides from the first argument alone whether the program starts or only answers and ends. An
 * answer carries an exit status, so the 0 after help or version differs from the empty result that
 * means start.
 */
#include "runtime/command_line.h"

#include <iostream>

#include "tippspiel_version.h"

namespace platform {

std::string_view version() { return TIPPSPIEL_VERSION; }

std::string version_text(std::string_view program) {
    return std::string(program) + " (Tippspiel) " + std::string(version()) + "\n";
}

std::optional<int> answer_command_line(std::string_view program, int argc, const char* const* argv,
                                       std::string_view help) {
    if (argc <= 1) {
        return std::nullopt;
    }
    const std::string_view argument = argv[1];
    // As with the converter's options, an answer goes before whatever follows it.
    if (argument == "--help" || argument == "--version") {
        if (argument == "--help") {
            std::cout << help;
        } else {
            std::cout << version_text(program);
        }
        std::cout << std::flush;
        return 0;
    }
    std::cerr << program << ": ";
    if (argument.starts_with("-")) {
        std::cerr << "unbekannte Option " << argument;
    } else {
        // A directory, perhaps: the program works in the current one.
        std::cerr << "unerwartetes Argument " << argument
                  << " (das Programm arbeitet im aktuellen Verzeichnis)";
    }
    // The usage is the help up to and including its first line end. Without a line end, find gives
    // npos, npos + 1 wraps to 0 and no usage appears.
    std::cerr << '\n' << help.substr(0, help.find('\n') + 1) << std::flush;
    return 2;
}

}  // namespace platform
