/*
 * Puts errno values into German words and writes messages to standard error. Common causes have a
 * text of their own; others show the number with the system's description, so that no failure goes
 * unexplained.
 */
#include "escp2pdf/messages.h"

#include <cerrno>
#include <cstring>
#include <iostream>

namespace escp2pdf {

std::string describe_error(int errno_value) {
    switch (errno_value) {
        case ENOSPC:
        case EDQUOT:
            return "Datenträger voll";
        case EACCES:
        case EPERM:
            return "Zugriff verweigert";
        case EROFS:
            return "Datenträger schreibgeschützt";
        case ENOENT:
            return "Datei oder Verzeichnis nicht gefunden";
        case ENOTDIR:
            return "ein Teil des Pfades ist kein Verzeichnis";
        case EISDIR:
            return "ist ein Verzeichnis";
        case EIO:
            return "Ein-/Ausgabefehler";
        case EPIPE:
            return "der Empfänger hat die Ausgabe geschlossen";
        default:
            return "Systemfehler " + std::to_string(errno_value) + " (" +
                   std::strerror(errno_value) + ")";
    }
}

std::string describe_error(const platform::WriteError& error) {
    // An error without an errno value carries 0, which strerror would describe as success; it is
    // told as denied access instead.
    return describe_error(error.errno_value() != 0 ? error.errno_value() : EACCES);
}

void report(const std::string& text) { std::cerr << "escp2pdf: " << text << '\n' << std::flush; }

}  // namespace escp2pdf
