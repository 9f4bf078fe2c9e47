#pragma once

#include <string_view>

namespace scorertip {

// What VINDEL01 --help writes; its first line is the usage.
inline constexpr std::string_view help =
    "Aufruf: VINDEL01 [--help | --version]\n"
    "Das Torschützen-Tippspiel für ein Terminal von 80 × 25 Zeichen: Tore eingeben, Spielstand\n"
    "und Tips anzeigen und drucken, HTML-Seiten erzeugen. Ohne Argumente arbeitet es im\n"
    "aktuellen Verzeichnis, mit der Saisondatei VINDEL01.toml (siehe man tippspiel-saison).\n"
    "\n"
    "  --help     diese Hilfe zeigen\n"
    "  --version  die Version zeigen\n"
    "\n"
    "Mit PDF-Drucker und Veröffentlichen startet es \"tippspiel\";\n"
    "mehr in \"man VINDEL01\".\n";

}  // namespace scorertip
