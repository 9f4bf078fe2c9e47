#pragma once

#include <string_view>

namespace scorertip {

// What VINDEL01 --help writes; its first line is the usage.
inline constexpr std::string_view help =
    "Aufruf: VINDEL01 [--help | --version]\n"
    "Das Torschützen-Tippspiel für ein Terminal von 80 × 25 Zeichen: Tore eingeben, Spielstand\n"
    "und Tips anzeigen und drucken, die HTML-Seiten erzeugen. Ohne Argumente startet es im\n"
    "aktuellen Verzeichnis, dem Verzeichnis des Tippspiels, mit der Saisondatei VINDEL01.toml.\n"
    "\n"
    "  --help     diese Hilfe zeigen\n"
    "  --version  die Version zeigen\n"
    "\n"
    "Mit Drucker und Veröffentlichen startet es \"tippspiel\"; mehr in \"man VINDEL01\".\n";

}  // namespace scorertip
